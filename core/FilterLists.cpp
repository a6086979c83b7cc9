#include "FilterLists.h"

#include <cwchar>

#include "Logging.h"

const wchar_t* const gszVideoSrcFileList =
    L"rm;rmvb;3gp;3g2;mpg;mpeg;mod;ts;dvr-ms;dv;dav;m2t;m2ts;mts;mov;qt;qsv;kux;dv;dif;wmv;asf;vfw;"
    L"avi;avs;amv;av;mkv;webm;mp4;flv;fli;gif;dat;vob;xv;yuv;cpk;trp;bik;ogg;ogv;ogm;ifv;h264;x264;"
    L"264;h265;x265;265;m4v;f4v;m3u8";
const wchar_t* const gszMediaSrcFileList =
    L"ape;amr;aix;flac;mp3;mpc;ncm;ogg;mka;wma;wav;wv;aac;ac3;aif;asf;mmf;musx;pcm;tta;voc;vox;m4a;"
    L"m4r;mpa;ra;gsm;rm;rmvb;3gp;3g2;mpg;mpeg;mod;ts;dvr-ms;m2t;m2ts;mts;mov;qt;dv;dif;wmv;asf;vfw;"
    L"avi;avs;amv;av;mkv;mp4;flv;fli;dat;vob;yuv;cpk;ogm";
const wchar_t* const gszAudioSrcFileList =
    L"ape;amr;aix;flac;mp3;mpc;ncm;ogg;mka;wma;wav;wv;aac;ac3;aif;asf;mmf;musx;pcm;tta;voc;vox;m4a;"
    L"m4r;mpa;ra;gsm";
const wchar_t* const gszPictureSrcFileList =
    L"gfd;GTimage;GTpage;bmp;dib;rle;gif;ico;heic;cur;jbg;jfif;jp2;j2k;jpc;j2c;jpg;jpe;jpeg;mng;"
    L"jng;png;pcx;pgx;pnm;pgm;ppm;psd;ras;nef;crw;cr2;mrw;raf;erf;3fr;dcr;raw;rw2;dng;pef;x3f;arw;"
    L"sr2;svg;dxf;mef;orf;ska;tga;tif;tiff;wbm;wbmp;webp;wmf;emf";
const wchar_t* const gszTextSrcFileList = L"txt";
// The rows that the audio and the audio-plus-video filters share, to the end of the filter.
#define JX_AUDIO_FILTER_ROWS                 \
  L"AAC Files (*.aac)|*.aac|"                \
  L"AC3 Files (*.ac3)|*.ac3|"                \
  L"AIF Files (*.aif)|*.aif|"                \
  L"AMR Files (*.amr)|*.amr|"                \
  L"AIX Files (*.aix)|*.aix|"                \
  L"APE Files (*.ape)|*.ape|"                \
  L"ASF Files (*.asf)|*.asf|"                \
  L"FLAC Files (*.flac)|*.flac|"             \
  L"M4A Files (*.m4a)|*.m4a|"                \
  L"M4R Files (*.m4r)|*.m4r|"                \
  L"MKA Files (*.mka)|*.mka|"                \
  L"MIDI Files (*.mid)|*.mid|"               \
  L"MMF Files (*.mmf)|*.mmf|"                \
  L"MUSX Files (*.musx)|*.musx|"             \
  L"MP3 Files (*.mp3)|*.mp3|"                \
  L"MPA Files (*.mpa)|*.mpa|"                \
  L"MPC Files (*.mpc)|*.mpc|"                \
  L"Netease CloudMusic Files (*.ncm)|*.ncm|" \
  L"OGG Files (*.ogg)|*.ogg|"                \
  L"PCM Files (*.pcm)|*.pcm|"                \
  L"RA Files (*.ra)|*.ra|"                   \
  L"TTA Files (*.tta)|*.tta|"                \
  L"VOC Files (*.voc)|*.voc|"                \
  L"VOX Files (*.vox)|*.vox|"                \
  L"WAV Files (*.wav)|*.wav|"                \
  L"WavPack Files (*.wv)|*.wv|"              \
  L"WMA Files (*.wma)|*.wma|"                \
  L"All Files (*.*)|*.*|"                    \
  L"|"

const wchar_t* const gszVideoSrcFileFilter =
    L"All Supported Video "
    L"Files|*.rm;*.rmvb;*.3gp;*.3g2;*.mpg;*.mpeg;*.mod;*.ts;*.dvr-ms;*.dv;*.dav;*.m2t;*.m2ts;*.mts;"
    L"*.mov;*.qt;*.qsv;*.kux;*.dv;*.dif;*.wmv;*.asf;*.vfw;*.avi;*.avs;*.amv;*.av;*.mkv;*.webm;*."
    L"mp4;*.flv;*.fli;*.gif;*.dat;*.vob;*.xv;*.yuv;*.cpk;*.trp;*.bik;*.ogg;*.ogv;*.ogm;*.ifv;*."
    L"h264;*.x264;*.264;*.h265;*.x265;*.265;*.m4v;*.f4v;*.m3u8|"
    L"MP4 Files (*.mp4)|*.mp4|"
    L"MKV Files (*.mkv)|*.mkv|"
    L"WebM Files (*.webm)|*.webm|"
    L"GIF Files (*.gif)|*.gif|"
    L"Real Media Files (*.rm;*.rmvb)|*.rm;*.rmvb|"
    L"3GPP Files (*.3gp;*.3g2)|*.3gp;*.3g2|"
    L"MPEG Files (*.mpg;*.mpeg)|*.mpg;*.mpeg|"
    L"MTS Files (*.m2t;*.m2ts;*.mts)|*.m2t;*.m2ts;*.mts|"
    L"JVC MPEG Mod Files (*.mod)|*.mod|"
    L"DVR-MS Files (*.dvr-ms;*.dv)|*.dvr-ms;*.dv|"
    L"DHAV Files (*.dav)|*.dav|"
    L"Quick Time Files (*.mov;*.qt)|*.mov;*.qt|"
    L"Digital Video Files (*.dv;*.dif)|*.dv;*.dif|"
    L"Windows Media Files (*.wmv;*.asf;*.vfw)|*.wmv;*.asf;*.vfw|"
    L"TS Files (*.ts)|*.ts|"
    L"Raw H264 Stream (*.h264;*.x264;*.264)|*.h264;*.x264;*.264|"
    L"Raw H265 Stream (*.h265;*.x265;*.265)|*.h265;*.x265;*.265|"
    L"AVI Files (*.avi)|*.avi|"
    L"AMV Files (*.amv)|*.amv|"
    L"AV Files (*.av)|*.av|"
    L"DAT Files (*.dat)|*.dat|"
    L"FLV Files (*.flv)|*.flv|"
    L"FLI Files (*.fli)|*.fli|"
    L"M4V Files (*.m4v)|*.m4v|"
    L"F4V Files (*.f4v)|*.f4v|"
    L"OGM Files (*.ogm)|*.ogm|"
    L"OGG Files (*.ogg;*.ogv)|*.ogg;*.ogv|"
    L"IFV CCTV DVR Files (*.ifv)|*.ifv|"
    L"QSV Files (*.qsv)|*.qsv|"
    L"Youku Files (*.kux)|*.kux|"
    L"SEGA Film Files (*.cpk)|*.cpk|"
    L"TRP Video Files (*.trp)|*.trp|"
    L"Bink Video Files (*.bik)|*.bik|"
    L"VOB Files (*.vob)|*.vob|"
    L"XV Files (*.xv)|*.xv|"
    L"YUV Files (*.yuv)|*.yuv|"
    L"AviSynth Files (*.avs)|*.avs|"
    L"M3u8 Files (*.m3u8)|*.m3u8|"
    L"All Files (*.*)|*.*|"
    L"|";
const wchar_t* const gszMediaSrcFileFilter =
    L"All Supported Audio&Video "
    L"Files|*.ape;*.amr;*.aix;*.flac;*.mp3;*.mpc;*.ncm;*.ogg;*.mka;*.wma;*.wav;*.wv;*.aac;*.ac3;*."
    L"aif;*.asf;*.mmf;*.musx;*.pcm;*.tta;*.voc;*.vox;*.m4a;*.m4r;*.mpa;*.ra;*.gsm;*.mid;*.rm;*."
    L"rmvb;*.3gp;*.3g2;*.mpg;*.mpeg;*.mod;*.ts;*.dvr-ms;*.m2ts;*.mts;*.mov;*.qt;*.dv;*.dif;*.wmv;*."
    L"asf;*.vfw;*.avi;*.avs;*.amv;*.av;*.mkv;*.mp4;*.flv;*.fli;*.dat;*.vob;*.yuv;*.cpk;*.trp;*.ogm|"
    L"All Supported Audio Files "
    L"(*.ape;*.amr;*.aix;*.flac;*.mp3;*.mpc;*.ncm;*.ogg;*.mka;*.wma;*.wav;*.wv;*.aac;*.ac3;*.aif;*."
    L"asf;*.mmf;*.musx;*.pcm;*.tta;*.voc;*.vox;*.m4a;*.m4r;*.mpa;*.ra;*.gsm;*.mid)|*.ape;*.amr;*."
    L"aix;*.flac;*.mp3;*.mpc;*.ncm;*.ogg;*.mka;*.wma;*.wav;*.wv;*.aac;*.ac3;*.aif;*.asf;*.mmf;*."
    L"musx;*.pcm;*.tta;*.voc;*.vox;*.m4a;*.m4r;*.mpa;*.ra;*.gsm;*.mid|"
    L"All Supported Video Files "
    L"(*.rm;*.rmvb;*.3gp;*.3g2;*.mpg;*.mpeg;*.mod;*.ts;*.dvr-ms;*.m2ts;*.mts;*.mov;*.qt;*.dv;*.dif;"
    L"*.wmv;*.asf;*.vfw;*.avi;*.avs;*.amv;*.mkv;*.mp4;*.flv;*.fli;*.dat;*.vob;*.yuv;*.cpk;*.trp;*."
    L"ogm)|*.rm;*.rmvb;*.3gp;*.3g2;*.mpg;*.mpeg;*.mod;*.ts;*.dvr-ms;*.m2ts;*.mts;*.mov;*.qt;*.dv;*."
    L"dif;*.wmv;*.asf;*.vfw;*.avi;*.avs;*.amv;*.mkv;*.mp4;*.flv;*.fli;*.dat;*.vob;*.yuv;*.cpk;*."
    L"trp;*.ogm|" JX_AUDIO_FILTER_ROWS;
const wchar_t* const gszAudioSrcFileFilter =
    L"All Supported Audio "
    L"Files|*.ape;*.amr;*.aix;*.flac;*.mp3;*.mpc;*.ncm;*.ogg;*.mka;*.wma;*.wav;*.wv;*.aac;*.ac3;*."
    L"aif;*.asf;*.mmf;*.musx;*.pcm;*.tta;*.voc;*.vox;*.m4a;*.m4r;*.mpa;*.ra;*.gsm;*."
    L"mid|" JX_AUDIO_FILTER_ROWS;
#undef JX_AUDIO_FILTER_ROWS
const wchar_t* const gszPictureSrcFileFilter =
    L"All Supported Picture "
    L"Files|*.gfd;*.GTimage;*.GTpage;*.bmp;*.dib;*.rle;*.gif;*.ico;*.heic;*.cur;*.jbg;*.jfif;*.jp2;"
    L"*.j2k;*.jpc;*.j2c;*.jpg;*.jpe;*.jpeg;*.mng;*.jng;*.png;*.pcx;*.pgx;*.pnm;*.pgm;*.ppm;*.psd;*."
    L"ras;*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.rw2;*.dng;*.pef;*.x3f;*.arw;*."
    L"sr2;*.mef;*.orf;*.ska;*.svg;*.dxf;*.tga;*.tif;*.tiff;*.wbm;*.wbmp;*.webp;*.wmf;*.emf|"
    L"Glimmora Files (*.GTimage;*.GTpage)|*.GTimage;*.GTpage|"
    L"GFD Files (*.gfd)|*.gfd|"
    L"WebP Files (*.webp)|*.webp|"
    L"BMP Files (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle|"
    L"GIF Files (*.gif)|*.gif|"
    L"HEIC Files (*.heic)|*.heic|"
    L"ICO Files (*.ico;*.cur)|*.ico;*.cur|"
    L"JBG Files (*.jbg)|*.jbg|"
    L"JFIF Files (*.jfif)|*.jfif|"
    L"JP2 Files (*.jp2;*.j2k)|*.jp2;*.j2k|"
    L"JPC Files (*.jpc;*.j2c)|*.jpc;*.j2c|"
    L"JPG Files (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|"
    L"MNG Files (*.mng;*.jng;*.png)|*.mng;*.jng;*.png|"
    L"PCX Files (*.pcx)|*.pcx|"
    L"PGX Files (*.pgx)|*.pgx|"
    L"PNM Files (*.pnm;*.pgm;*.ppm)|*.pnm;*.pgm;*.ppm|"
    L"PSD Files (*.psd)|*.psd|"
    L"RAS Files (*.ras)|*.ras|"
    L"RAW Files "
    L"(*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;*.x3f;*.arw;*.sr2;*.mef;*."
    L"orf)|*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;*.x3f;*.arw;*.sr2;*."
    L"mef;*.orf|"
    L"SKA Files (*.ska)|*.ska|"
    L"TGA Files (*.tga)|*.tga|"
    L"TIF Files (*.tif;*.tiff)|*.tif;*.tiff|"
    L"WBM Files (*.wbm;*.wbmp)|*.wbm;*.wbmp|"
    L"WMF EMF files (*.wmf;*.emf)|*.wmf;*.emf|"
    L"All Files (*.*)|*.*|"
    L"|";

const char* const kVideoFilters[] = {
    "All Supported Video Files (*.rm *.rmvb *.3gp *.3g2 *.mpg *.mpeg *.mod *.ts *.dvr-ms *.dv "
    "*.dav *.m2t *.m2ts *.mts *.mov *.qt *.qsv *.kux *.dv *.dif *.wmv *.asf *.vfw *.avi *.avs "
    "*.amv *.mkv *.webm *.mp4 *.flv *.fli *.gif *.dat *.vob *.xv *.yuv *.cpk *.trp *.bik *.ogg "
    "*.ogv *.ogm *.ifv *.h264 *.x264 *.264 *.h265 *.x265 *.265 *.m4v *.f4v *.m3u8)",
    "MP4 Files (*.mp4)",
    "MKV Files (*.mkv)",
    "WebM Files (*.webm)",
    "GIF Files (*.gif)",
    "Real Media Files (*.rm *.rmvb)",
    "3GPP Files (*.3gp *.3g2)",
    "MPEG Files (*.mpg *.mpeg)",
    "MTS Files (*.m2t *.m2ts *.mts)",
    "JVC MPEG Mod Files (*.mod)",
    "DVR-MS Files (*.dvr-ms *.dv)",
    "DHAV Files (*.dav)",
    "Quick Time Files (*.mov *.qt)",
    "Digital Video Files (*.dv *.dif)",
    "Windows Media Files (*.wmv *.asf *.vfw)",
    "TS Files (*.ts)",
    "Raw H264 Stream (*.h264 *.x264 *.264)",
    "Raw H265 Stream (*.h265 *.x265 *.265)",
    "AVI Files (*.avi)",
    "AMV Files (*.amv)",
    "AMV Files (*.av)",
    "DAT Files (*.dat)",
    "FLV Files (*.flv)",
    "FLI Files (*.fli)",
    "M4V Files (*.m4v)",
    "F4V Files (*.f4v)",
    "OGM Files (*.ogm)",
    "OGG Files (*.ogg *.ogv)",
    "IFV CCTV DVR Files (*.ifv)",
    "QSV Files (*.qsv)",
    "Youku Files (*.kux)",
    "SEGA Film Files (*.cpk)",
    "TRP Video Files (*.trp)",
    "Bink Video Files (*.bik)",
    "VOB Files (*.vob)",
    "XV Files (*.xv)",
    "YUV Files (*.yuv)",
    "AviSynth Files (*.avs)",
    "M3u8 Files (*.m3u8)",
    "All Files (*.*)",
};
const char* const kAudioFilters[] = {
    "All Supported Audio Files (*.ape *.amr *.aix *.flac *.mp3 *.mpc *.ncm *.ogg *.mka *.wma *.wav "
    "*.wv *.aac *.ac3 *.aif *.asf *.mmf *.musx *.pcm *.tta *.voc *.vox *.m4a *.m4r *.mpa *.ra "
    "*.gsm *.mid)",
    "AAC Files (*.aac)",
    "AC3 Files (*.ac3)",
    "AIF Files (*.aif)",
    "AMR Files (*.amr)",
    "AIX Files (*.aix)",
    "APE Files (*.ape)",
    "ASF Files (*.asf)",
    "FLAC Files (*.flac)",
    "M4A Files (*.m4a)",
    "M4R Files (*.m4r)",
    "MKA Files (*.mka)",
    "MIDI Files (*.mid)",
    "MMF Files (*.mmf)",
    "MUSX Files (*.musx)",
    "MP3 Files (*.mp3)",
    "MPA Files (*.mpa)",
    "MPC Files (*.mpc)",
    "Netease CloudMusic Files (*.ncm)",
    "OGG Files (*.ogg)",
    "PCM Files (*.pcm)",
    "RA Files (*.ra)",
    "TTA Files (*.tta)",
    "VOC Files (*.voc)",
    "VOX Files (*.vox)",
    "WAV Files (*.wav)",
    "WavPack Files (*.wv)",
    "WMA Files (*.wma)",
    "All Files (*.*)",
};
// The three "All Supported" rows of the audio-plus-video list; the audio rows after the first
// one follow them.
const char* const kMediaFirstRows[] = {
    "All Supported Audio&Video Files (*.ape *.amr *.aix *.flac *.mp3 *.mpc *.ncm *.ogg *.mka *.wma "
    "*.wav *.wv *.aac *.ac3 *.aif *.asf *.mmf *.musx *.pcm *.tta *.voc *.vox *.m4a *.m4r *.mpa "
    "*.ra *.gsm *.mid *.rm *.rmvb *.3gp *.3g2 *.mpg *.mpeg *.mod *.ts *.dvr-ms *.m2ts *.mts *.mov "
    "*.qt *.dv *.dif *.wmv *.asf *.vfw *.avi *.avs *.amv *.mkv *.mp4 *.flv *.fli *.dat *.vob *.yuv "
    "*.cpk *.trp *.ogm)",
    "All Supported Audio Files (*.ape *.amr *.aix *.flac *.mp3 *.mpc *.ncm *.ogg *.mka *.wma *.wav "
    "*.wv *.aac *.ac3 *.aif *.asf *.mmf *.musx *.pcm *.tta *.voc *.vox *.m4a *.m4r *.mpa *.ra "
    "*.gsm *.mid)",
    "All Supported Video Files (*.rm *.rmvb *.3gp *.3g2 *.mpg *.mpeg *.mod *.ts *.dvr-ms *.m2ts "
    "*.mts *.mov *.qt *.dv *.dif *.wmv *.asf *.vfw *.avi *.avs *.amv *.mkv *.mp4 *.flv *.fli *.dat "
    "*.vob *.yuv *.cpk *.trp *.ogm)",
};
const char* const kPictureFilters[] = {
    "All Supported Picture Files (*.gfd *.GTimage *.GTpage *.bmp *.dib *.rle *.gif *.ico *.heic "
    "*.cur *.jbg *.jfif *.jp2 *.j2k *.jpc *.j2c *.jpg *.jpe *.jpeg *.mng *.jng *.png *.pcx *.pgx "
    "*.pnm *.pgm *.ppm *.psd *.ras *.nef *.crw *.cr2 *.mrw *.raf *.erf *.3fr *.dcr *.raw *.rw2 "
    "*.dng *.pef *.x3f *.arw *.sr2 *.mef *.orf *.ska *.svg *.dxf *.tga *.tif *.tiff *.wbm *.wbmp "
    "*.webp *.wmf *.emf)",
    "GFD Files (*.gfd)",
    "WebP Files (*.webp)",
    "BMP Files (*.bmp *.dib *.rle)",
    "GIF Files (*.gif)",
    "HEIC Files (*.heic)",
    "ICO Files (*.ico *.cur)",
    "JBG Files (*.jbg)",
    "JFIF Files (*.jfif)",
    "JP2 Files (*.jp2 *.j2k)",
    "JPC Files (*.jpc *.j2c)",
    "JPG Files (*.jpg *.jpe *.jpeg)",
    "MNG Files (*.mng *.jng *.png)",
    "PCX Files (*.pcx)",
    "PGX Files (*.pgx)",
    "PNM Files (*.pnm *.pgm *.ppm)",
    "PSD Files (*.psd)",
    "RAS Files (*.ras)",
    "RAW Files (*.nef *.crw *.cr2 *.mrw *.raf *.erf *.3fr *.dcr *.raw *.dng *.pef *.x3f *.arw "
    "*.sr2 *.mef *.orf)",
    "SKA Files (*.ska)",
    "TGA Files (*.tga)",
    "TIF Files (*.tif *.tiff)",
    "WBM Files (*.wbm *.wbmp)",
    "WMF EMF files (*.wmf *.emf)",
    "All Files (*.*)",
};
const char* const kTextFilters[] = {
    "All Supported Text Files (*.txt)",
    "Text Files (*.txt)",
    "All Files (*.*)",
};

template <size_t N>
static QStringList ToList(const char* const (&rows)[N]) {
  QStringList list;
  list.reserve(static_cast<int>(N));
  for (const char* row : rows) list.append(QString::fromLatin1(row));
  return list;
}

QStringList MakeSrcFileFilter(JX_SRC_FILE_KIND kind) {
  switch (kind) {
    case JX_SRC_VIDEO:
      return ToList(kVideoFilters);
    case JX_SRC_AUDIO:
      return ToList(kAudioFilters);
    case JX_SRC_MEDIA:
      return ToList(kMediaFirstRows) + ToList(kAudioFilters).mid(1);
    case JX_SRC_PICTURE:
      return ToList(kPictureFilters);
    case JX_SRC_TEXT:
      return ToList(kTextFilters);
  }
  return QStringList();
}

bool EnumListItems(PFN_ENUM_LIST_ITEM callback, const wchar_t* list, void* context) {
  if (!callback || !list || !*list) return true;
  const wchar_t* item = list;
  for (;;) {
    const wchar_t* semi = std::wcschr(item, L';');
    if (!semi) return callback(item, context);
    wchar_t buffer[128];
    size_t n = static_cast<size_t>(semi - item);
    if (n > 127) n = 127;
    std::wmemcpy(buffer, item, n);
    buffer[n] = 0;
    if (!callback(buffer, context)) return false;
    item = semi + 1;
  }
}

bool AppendFilterPattern(const wchar_t* item, void* context) {
  auto* out = static_cast<QString*>(context);
  if (!out) return true;
  if (!out->isEmpty()) out->append(QLatin1Char(' '));
  out->append(QLatin1String("*."));
  out->append(QString::fromWCharArray(item));
  return true;
}

void InitSrcFileLists() {
  gqstrVideoSrcFileList.clear();
  EnumListItems(AppendFilterPattern, gszVideoSrcFileList, &gqstrVideoSrcFileList);
  qCDebug(lcJXCore).noquote() << "VideoSrcFileList:" << gqstrVideoSrcFileList;
  gqstrAudioSrcFileList.clear();
  EnumListItems(AppendFilterPattern, gszAudioSrcFileList, &gqstrAudioSrcFileList);
  qCDebug(lcJXCore).noquote() << "AudioSrcFileList:" << gqstrAudioSrcFileList;
  gqstrMediaSrcFileList = gqstrVideoSrcFileList + QLatin1Char(' ') + gqstrAudioSrcFileList;
  qCDebug(lcJXCore).noquote() << "MediaSrcFileList:" << gqstrMediaSrcFileList;
}
