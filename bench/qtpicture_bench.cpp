// The plain-Qt peer of the picture rows: what a host would write with QImageReader and
// QImage::scaled alone, linked with Qt GUI and not the library.
//   jxbench_qtpicture resample FILE W H OUT       read, scale smoothly to exactly W x H
//   jxbench_qtpicture thumbs SRCDIR OUTDIR W H    every *.jpg of SRCDIR read at W x H
//                                                 (QImageReader::setScaledSize) into
//                                                 OUTDIR/<name>.ppm
// Pictures are written as PPM the way every program of these rows writes them.
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchUtil.h"

namespace {

bool Write(const QImage& image, const QString& path) {
  if (image.isNull()) return false;
  const QImage rgb = image.format() == QImage::Format_RGB888
                         ? image
                         : image.convertToFormat(QImage::Format_RGB888);
  return jxbench::WritePpm(path.toLocal8Bit().constData(), rgb.width(), rgb.height(),
                           [&](int y, unsigned char* line) {
                             std::memcpy(line, rgb.constScanLine(y), size_t(rgb.width()) * 3);
                           });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "resample" && argc == 6) {
    QImageReader reader(QString::fromLocal8Bit(argv[2]));
    const QImage picture = reader.read();
    const QImage scaled = picture.scaled(std::atoi(argv[3]), std::atoi(argv[4]),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Write(scaled, QString::fromLocal8Bit(argv[5])) ? 0 : 1;
  }
  if (mode == "thumbs" && argc == 6) {
    const QString out = QString::fromLocal8Bit(argv[3]);
    const QSize size(std::atoi(argv[4]), std::atoi(argv[5]));
    QDir().mkpath(out);
    const QFileInfoList files =
        QDir(QString::fromLocal8Bit(argv[2])).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
      QImageReader reader(f.filePath());
      reader.setScaledSize(size);
      if (!Write(reader.read(), out + "/" + f.completeBaseName() + ".ppm")) return 1;
    }
    std::printf("pictures=%d\n", int(files.size()));
    return 0;
  }
  std::fprintf(stderr,
               "usage: jxbench_qtpicture resample FILE W H OUT | thumbs SRCDIR OUTDIR W H\n");
  return 2;
}
