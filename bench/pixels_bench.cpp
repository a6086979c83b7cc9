// The pixel check of the picture rows, run by bench/run.py between the timed runs:
//   jxbench_pixels reference SRC W H OUT   SRC decoded and resampled to exactly W x H by the
//                                          exact area average (double precision), as a PPM;
//                                          SRC and OUT may be folders (every *.jpg of SRC
//                                          becomes OUT/<name>.ppm)
//   jxbench_pixels psnr PICTURE REFERENCE   prints "psnr=<dB>" of PICTURE against REFERENCE
//                                          (folders: the worst of REFERENCE's pictures, each
//                                          of which PICTURE must have); the sizes must agree
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchUtil.h"

namespace {

// The share of source cell i (of n) that output cell j (of m) covers, for every j: the
// first source cell and the weights of the cells from there, summing to n / m.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Span> Spans(int n, int m) {
  std::vector<Span> spans(static_cast<size_t>(m));
  const double step = double(n) / m;
  for (int j = 0; j < m; ++j) {
    const double a = j * step, b = (j + 1) * step;
    Span& s = spans[size_t(j)];
    s.first = int(std::floor(a));
    for (int i = s.first; i < n && i < b; ++i)
      s.weights.push_back(std::min(b, double(i + 1)) - std::max(a, double(i)));
  }
  return spans;
}

bool Reference(const QString& src, int width, int height, const QString& out) {
  QImageReader reader(src);
  reader.setAutoTransform(false);
  const QImage picture = reader.read().convertToFormat(QImage::Format_RGB888);
  if (picture.isNull()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(src), qPrintable(reader.errorString()));
    return false;
  }
  const int sw = picture.width(), sh = picture.height();
  const std::vector<Span> xs = Spans(sw, width), ys = Spans(sh, height);
  // Rows first: every source row reduced to the output's width, then the rows averaged.
  std::vector<double> across(size_t(sh) * width * 3);
  for (int y = 0; y < sh; ++y) {
    const uchar* line = picture.constScanLine(y);
    double* to = &across[size_t(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      const Span& s = xs[size_t(x)];
      double sum[3] = {0, 0, 0};
      for (size_t k = 0; k < s.weights.size(); ++k)
        for (int c = 0; c < 3; ++c) sum[c] += s.weights[k] * line[(s.first + int(k)) * 3 + c];
      for (int c = 0; c < 3; ++c) to[x * 3 + c] = sum[c];
    }
  }
  const double area = double(sw) / width * (double(sh) / height);
  return jxbench::WritePpm(
      out.toLocal8Bit().constData(), width, height, [&](int y, unsigned char* rgb) {
        const Span& s = ys[size_t(y)];
        for (int i = 0; i < width * 3; ++i) {
          double sum = 0;
          for (size_t k = 0; k < s.weights.size(); ++k)
            sum += s.weights[k] * across[size_t(s.first + int(k)) * width * 3 + i];
          rgb[i] = uchar(std::lround(std::min(255.0, std::max(0.0, sum / area))));
        }
      });
}

// The PSNR of two pictures over their R, G, B samples; -1 when they cannot be compared.
double Psnr(const QString& a, const QString& b, std::string* why) {
  const QImage x = QImage(a).convertToFormat(QImage::Format_RGB888);
  const QImage y = QImage(b).convertToFormat(QImage::Format_RGB888);
  if (x.isNull() || y.isNull()) {
    *why = "cannot read " + (x.isNull() ? a : b).toStdString();
    return -1;
  }
  if (x.size() != y.size()) {
    *why = QStringLiteral("%1 is %2x%3, the reference %4x%5")
               .arg(a)
               .arg(x.width())
               .arg(x.height())
               .arg(y.width())
               .arg(y.height())
               .toStdString();
    return -1;
  }
  double sum = 0;
  for (int r = 0; r < x.height(); ++r) {
    const uchar *p = x.constScanLine(r), *q = y.constScanLine(r);
    for (int i = 0; i < x.width() * 3; ++i) sum += double(p[i] - q[i]) * (p[i] - q[i]);
  }
  const double mse = sum / (double(x.width()) * x.height() * 3);
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "reference" && argc == 6) {
    const QString src = QString::fromLocal8Bit(argv[2]), out = QString::fromLocal8Bit(argv[5]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (!QFileInfo(src).isDir()) return Reference(src, w, h, out) ? 0 : 1;
    QDir().mkpath(out);
    for (const QFileInfo& f : QDir(src).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
      if (!Reference(f.filePath(), w, h, out + "/" + f.completeBaseName() + ".ppm")) return 1;
    return 0;
  }
  if (mode == "psnr" && argc == 4) {
    const QString picture = QString::fromLocal8Bit(argv[2]);
    const QString reference = QString::fromLocal8Bit(argv[3]);
    QStringList names;
    if (QFileInfo(reference).isDir())
      names = QDir(reference).entryList({"*.ppm"}, QDir::Files, QDir::Name);
    double worst = INFINITY;
    std::string why;
    if (names.isEmpty()) {
      worst = Psnr(picture, reference, &why);
    } else {
      for (const QString& name : names) {
        const double db = Psnr(picture + "/" + name, reference + "/" + name, &why);
        if (db < 0) {
          worst = db;
          break;
        }
        worst = std::min(worst, db);
      }
    }
    if (worst < 0) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    std::printf(std::isinf(worst) ? "psnr=inf\n" : "psnr=%.2f\n", worst);
    return 0;
  }
  std::fprintf(stderr, "usage: jxbench_pixels reference SRC W H OUT | psnr PICTURE REFERENCE\n");
  return 2;
}
