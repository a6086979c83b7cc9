// The picture library as a host uses it, one operation per run:
//   jxbench_picture resample FILE W H OUT      LoadFile, then ResampleIncFrame(W, H): the
//                                              picture covering W x H, written to OUT
//   jxbench_picture histogram FILE             LoadFile, then Histogram: prints the red
//                                              counts' digest
//   jxbench_picture thumbs SRCDIR OUTDIR W H   for every *.jpg of SRCDIR, a CGFImageFile
//                                              told that a W x H cell is all it shows
//                                              (SetLoadSizeHint) loads it and DrawAutoFit
//                                              builds the thumbnail, written to
//                                              OUTDIR/<name>.ppm
//   jxbench_picture previews SRCDIR OUTDIR     the same with ResampleToPreview (256 x 256)
// Pictures are written as PPM (upright) the way every program of these rows writes them.
// bench/cases/picture.py runs them against vips, plain Qt and ImageMagick.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <string>

#include <JXCore/JXCore.h>

#include "BenchUtil.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: jxbench_picture resample FILE W H OUT | histogram FILE | "
               "thumbs SRCDIR OUTDIR W H | previews SRCDIR OUTDIR\n");
  return 2;
}

// Stored rows count from the bottom: the file's top row is the last one.
bool Write(const CVXImage& picture, const QString& path) {
  if (!picture.IsValid()) return false;
  const int w = picture.GetWidth(), h = picture.GetHeight();
  const bool rgb = picture.IsValid24bits();
  return jxbench::WritePpm(path.toLocal8Bit().constData(), w, h, [&](int y, unsigned char* line) {
    const uint8_t* row = picture.GetBits(h - 1 - y);
    if (rgb) {
      std::memcpy(line, row, size_t(w) * 3);
      return;
    }
    const auto* px = reinterpret_cast<const uint32_t*>(row);
    for (int x = 0; x < w; ++x) {
      line[3 * x] = uint8_t(px[x] >> 16);
      line[3 * x + 1] = uint8_t(px[x] >> 8);
      line[3 * x + 2] = uint8_t(px[x]);
    }
  });
}

// The thumbnail DrawAutoFit keeps, which the class and what derives from it see.
class BenchPicture : public CGFImageFile {
 public:
  const CVXImage* Thumbnail() const { return m_small.image.get(); }
};

std::wstring Wide(const QString& s) { return s.toStdWString(); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const QString first = QString::fromLocal8Bit(argv[2]);

  if ((mode == "thumbs" && argc == 6) || (mode == "previews" && argc == 4)) {
    const QString out = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);
    const QFileInfoList files = QDir(first).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name);
    const RECT cell{0, 0, mode == "thumbs" ? std::atoi(argv[4]) : 0,
                    mode == "thumbs" ? std::atoi(argv[5]) : 0};
    for (const QFileInfo& f : files) {
      BenchPicture picture;
      if (mode == "thumbs")
        picture.SetLoadSizeHint(cell.right, cell.bottom);
      else
        picture.SetLoadSizeHint(256, 256);
      if (!picture.LoadFile(Wide(f.filePath()).c_str())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(f.filePath()),
                     qPrintable(picture.GetLastError()));
        return 1;
      }
      const CVXImage* result = &picture;
      if (mode == "thumbs") {
        picture.DrawAutoFit(HDC(), cell, nullptr, false, false);  // builds the thumbnail
        result = picture.Thumbnail();
      } else if (!picture.ResampleToPreview()) {
        return 1;
      }
      if (!result || !Write(*result, out + "/" + f.completeBaseName() + ".ppm")) return 1;
    }
    std::printf("pictures=%d\n", int(files.size()));
    return 0;
  }

  CVXImage picture;
  if (!picture.LoadFile(Wide(first).c_str())) {
    std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(picture.GetLastError()));
    return 1;
  }
  if (mode == "resample" && argc == 6) {
    if (!picture.ResampleIncFrame(std::atoi(argv[3]), std::atoi(argv[4]), true)) return 1;
    return Write(picture, QString::fromLocal8Bit(argv[5])) ? 0 : 1;
  }
  if (mode == "histogram" && argc == 3) {
    int red[256], green[256], blue[256], gray[256];
    if (picture.Histogram(red, green, blue, gray, 0) <= 0) return 1;
    // The same digest bench/cases/picture.py makes from ImageMagick's colour counts.
    std::string text;
    for (int i = 0; i < 256; ++i) text += std::to_string(red[i]) + (i < 255 ? "," : "");
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
            .toHex();
    std::printf("red=%s\n", digest.constData());
    return 0;
  }
  return Usage();
}
