// The picture library on a large photo, one operation per run, timed in-process:
//   jxbench_picture resample FILE W H   LoadFile, then ResampleIncFrame(W, H): prints the size
//   jxbench_picture histogram FILE      LoadFile, then Histogram: prints the red counts' digest
// Each prints JXBENCH load=, <operation>= and seconds= (their sum) in seconds.
// bench/cases/picture.py runs them against ImageMagick on the same file.
#include <QCryptographicHash>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include <JXCore/JXCore.h>

#include "BenchUtil.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: jxbench_picture resample FILE W H | histogram FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const std::wstring path = QString::fromLocal8Bit(argv[2]).toStdWString();

  CVXImage picture;
  const double start = jxbench::Now();
  if (!picture.LoadFile(path.c_str())) {
    std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(picture.GetLastError()));
    return 1;
  }
  const double load = jxbench::Now() - start;

  if (mode == "resample" && argc == 5) {
    const double t = jxbench::Now();
    if (!picture.ResampleIncFrame(std::atoi(argv[3]), std::atoi(argv[4]), true)) return 1;
    const double resample = jxbench::Now() - t;
    std::printf("size=%dx%d\n", picture.GetWidth(), picture.GetHeight());
    std::printf("JXBENCH load=%.6f\nJXBENCH resample=%.6f\nJXBENCH seconds=%.6f\n", load, resample,
                load + resample);
    return 0;
  }
  if (mode == "histogram" && argc == 3) {
    int red[256], green[256], blue[256], gray[256];
    const double t = jxbench::Now();
    const int peak = picture.Histogram(red, green, blue, gray, 0);
    const double histogram = jxbench::Now() - t;
    if (peak <= 0) return 1;
    // The same digest bench/cases/picture.py makes from ImageMagick's colour counts.
    std::string text;
    for (int i = 0; i < 256; ++i) text += std::to_string(red[i]) + (i < 255 ? "," : "");
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
            .toHex();
    std::printf("red=%s\n", digest.constData());
    std::printf("JXBENCH load=%.6f\nJXBENCH histogram=%.6f\nJXBENCH seconds=%.6f\n", load,
                histogram, load + histogram);
    return 0;
  }
  return Usage();
}
