#include "CodePage.h"

#include <QTextCodec>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>

namespace jxplatform {

namespace {

struct CodePageName {
  unsigned page;
  const char* name;
};

// Code-page numbers as Qt names them. 950 is Qt's "Big5" (it has no separate name for it).
const CodePageName kCodePages[] = {
    {874, "TIS-620"},       {932, "Shift_JIS"},     {936, "GBK"},           {949, "windows-949"},
    {950, "Big5"},          {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "windows-1252"},
    {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"},
    {1257, "windows-1257"}, {1258, "windows-1258"}, {20127, "US-ASCII"},    {20866, "KOI8-R"},
    {21866, "KOI8-U"},      {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},  {28595, "ISO-8859-5"},
    {28597, "ISO-8859-7"},  {28605, "ISO-8859-15"}, {51932, "EUC-JP"},      {51949, "EUC-KR"},
    {54936, "GB18030"},     {65001, "UTF-8"},
};

struct LanguagePage {
  const char* language;
  unsigned page;
};

// The ANSI code page Windows gives each language (by ISO 639 code).
const LanguagePage kLanguagePages[] = {
    {"ja", 932},   {"ko", 949},  {"th", 874},  {"vi", 1258}, {"el", 1253}, {"tr", 1254},
    {"az", 1254},  {"uz", 1254}, {"he", 1255}, {"iw", 1255}, {"yi", 1255}, {"ar", 1256},
    {"fa", 1256},  {"ur", 1256}, {"ps", 1256}, {"ug", 1256}, {"et", 1257}, {"lv", 1257},
    {"lt", 1257},  {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251},
    {"kk", 1251},  {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"ba", 1251}, {"sah", 1251},
    {"tg", 1251},  {"sr", 1251}, {"cs", 1250}, {"pl", 1250}, {"hu", 1250}, {"sk", 1250},
    {"sl", 1250},  {"hr", 1250}, {"ro", 1250}, {"sq", 1250}, {"bs", 1250}, {"hsb", 1250},
    {"dsb", 1250}, {"tk", 1250},
};

unsigned ChooseCodePage() {
  if (const char* acp = std::getenv("JXCORE_ACP"); acp && *acp) {
    char* end = nullptr;
    const unsigned long page = std::strtoul(acp, &end, 10);
    if (end && *end == '\0' && page > 0 && page < 0x10000 &&
        CodecForCodePage(static_cast<unsigned>(page)))
      return static_cast<unsigned>(page);
  }
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return CodePageForLocaleName(value);
  }
  return 1252;
}

struct AnsiState {
  unsigned page = 1252;
  QTextCodec* codec = nullptr;
};

const AnsiState& Ansi() {
  static const AnsiState state = [] {
    AnsiState s;
    s.page = ChooseCodePage();
    s.codec = CodecForCodePage(s.page);
    if (!s.codec) {
      s.page = 1252;
      s.codec = CodecForCodePage(1252);
    }
    return s;
  }();
  return state;
}

QString Decode(QTextCodec* codec, const char* src, int len) {
  if (codec->mibEnum() == 106) {
    // UTF-8: a converter state keeps a BOM as U+FEFF (the system call does not strip it);
    // a cut-off sequence left in the state becomes one U+FFFD.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = codec->toUnicode(src, len, &state);
    if (state.remainingChars > 0) text.append(QChar(QChar::ReplacementCharacter));
    return text;
  }
  // The multibyte codecs silently drop a lead byte cut off at the end; a line feed after
  // the text (never a trail byte) makes it show as U+FFFD like any other invalid byte.
  QByteArray bytes(src, len);
  bytes.append('\n');
  QString text = codec->toUnicode(bytes);
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

QByteArray Encode(QTextCodec* codec, const QString& text) {
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  QByteArray bytes = codec->fromUnicode(text.constData(), text.size(), &state);
  if (state.remainingChars > 0) bytes.append('?');
  return bytes;
}

}  // namespace

QByteArray CodecNameForCodePage(unsigned codePage) {
  for (const auto& cp : kCodePages)
    if (cp.page == codePage) return QByteArray(cp.name);
  return QByteArray();
}

QTextCodec* CodecForCodePage(unsigned codePage) {
  const QByteArray name = CodecNameForCodePage(codePage);
  return name.isEmpty() ? nullptr : QTextCodec::codecForName(name);
}

unsigned CodePageForLocaleName(const char* localeName) {
  if (!localeName) return 1252;
  std::string name(localeName);
  std::string modifier;
  if (auto at = name.find('@'); at != std::string::npos) {
    modifier = name.substr(at + 1);
    name.resize(at);
  }
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  std::string language = name, territory;
  if (auto sep = name.find_first_of("_-"); sep != std::string::npos) {
    language = name.substr(0, sep);
    territory = name.substr(sep + 1);
  }
  for (auto& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  if (language == "zh") {
    if (territory == "TW" || territory == "HK" || territory == "MO" || territory == "HANT" ||
        modifier == "Hant")
      return 950;
    return 936;
  }
  // Latin-script variants of languages otherwise written in Cyrillic.
  if ((language == "sr" || language == "uz") && (modifier == "latin" || territory == "LATN"))
    return language == "sr" ? 1250 : 1254;
  if (language == "uz") return 1251;  // uz_UZ defaults to Cyrillic on this platform
  if (language == "az" && modifier == "cyrillic") return 1251;
  for (const auto& lp : kLanguagePages)
    if (language == lp.language) return lp.page;
  return 1252;
}

unsigned AnsiCodePage() { return Ansi().page; }

QTextCodec* AnsiCodec() { return Ansi().codec; }

QByteArray AnsiCodecName() { return CodecNameForCodePage(Ansi().page); }

int MultiByteToWide(unsigned codePage, const char* src, int srcLen, wchar_t* dst, int dstLen) {
  QTextCodec* codec = CodecForCodePage(codePage);
  if (!codec || !src || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
  const int bytes = srcLen == -1 ? static_cast<int>(std::strlen(src)) + 1 : srcLen;
  if (bytes == 0) return 0;
  const std::wstring wide = Decode(codec, src, bytes).toStdWString();
  const int need = static_cast<int>(wide.size());
  if (dstLen == 0) return need;
  const int n = need < dstLen ? need : dstLen;
  std::memcpy(dst, wide.data(), sizeof(wchar_t) * static_cast<size_t>(n));
  return need <= dstLen ? need : 0;
}

int WideToMultiByte(unsigned codePage, const wchar_t* src, int srcLen, char* dst, int dstLen) {
  QTextCodec* codec = CodecForCodePage(codePage);
  if (!codec || !src || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
  const int chars = srcLen == -1 ? static_cast<int>(std::wcslen(src)) + 1 : srcLen;
  if (chars == 0) return 0;
  const QByteArray bytes = Encode(codec, QString::fromWCharArray(src, chars));
  const int need = bytes.size();
  if (dstLen == 0) return need;
  const int n = need < dstLen ? need : dstLen;
  std::memcpy(dst, bytes.constData(), static_cast<size_t>(n));
  return need <= dstLen ? need : 0;
}

QString CodePageToQString(unsigned codePage, const char* src, int len) {
  QTextCodec* codec = CodecForCodePage(codePage);
  if (!codec || !src) return QString();
  return Decode(codec, src, len < 0 ? static_cast<int>(std::strlen(src)) : len);
}

QByteArray QStringToCodePage(unsigned codePage, const QString& text) {
  QTextCodec* codec = CodecForCodePage(codePage);
  return codec ? Encode(codec, text) : QByteArray();
}

QString AnsiToQString(const char* src, int len) {
  return CodePageToQString(AnsiCodePage(), src, len);
}

QByteArray QStringToAnsi(const QString& text) { return QStringToCodePage(AnsiCodePage(), text); }

std::wstring AnsiToWString(const char* src, int len) {
  return AnsiToQString(src, len).toStdWString();
}

QByteArray WStringToAnsi(const wchar_t* src, int len) {
  if (!src) return QByteArray();
  return QStringToAnsi(
      QString::fromWCharArray(src, len < 0 ? static_cast<int>(std::wcslen(src)) : len));
}

}  // namespace jxplatform
