// The area-average downscaler against a double-precision average of the same areas.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>

#include "platform/image/private/ImageResample.h"

using jximage::AreaAverage;

namespace {

// The exact average of the source area result pixel (x, y) covers, channel c.
double Exact(const QImage& src, QSize size, int x, int y, int c) {
  // How many source pixels one result pixel covers in each direction; 7 columns brought to 3 give
  // 2.33.
  const double sx = double(src.width()) / size.width(), sy = double(src.height()) / size.height();
  double sum = 0;
  for (int j = int(std::floor(y * sy)); j < src.height() && j < (y + 1) * sy; ++j) {
    // The part of source row j inside the covered area. With a step of 2.33 the second result
    // pixel spans 2.33 to 4.67, so its three source pixels weigh 0.67, 1 and 0.67.
    const double wy = std::min((y + 1) * sy, j + 1.0) - std::max(y * sy, double(j));
    for (int i = int(std::floor(x * sx)); i < src.width() && i < (x + 1) * sx; ++i) {
      const double wx = std::min((x + 1) * sx, i + 1.0) - std::max(x * sx, double(i));
      sum += wx * wy * src.constScanLine(j)[3 * i + c];
    }
  }
  // The weights add up to the covered area, so dividing by it gives the average.
  return sum / (sx * sy);
}

QImage Noise(int w, int h, quint32 seed) {
  QImage image(w, h, QImage::Format_RGB888);
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  QRandomGenerator random(seed);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 3; ++i) image.scanLine(y)[i] = uchar(random.bounded(256));
  return image;
}

}  // namespace

TEST(AreaAverage, EveryPixelIsTheAverageOfTheAreaItCovers) {
  struct Row {
    QSize from, to;
  } rows[] = {
      {{7, 5}, {3, 2}},        // uneven steps in both directions
      {{101, 67}, {10, 9}},    // many taps
      {{64, 48}, {64, 12}},    // one side kept
      {{30, 20}, {1, 1}},      // the whole picture into one pixel
      {{6000, 3}, {1920, 1}},  // a camera row's width
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(QStringLiteral("%1x%2 to %3x%4")
                     .arg(row.from.width())
                     .arg(row.from.height())
                     .arg(row.to.width())
                     .arg(row.to.height())
                     .toStdString());
    const QImage src = Noise(row.from.width(), row.from.height(), 5);
    const QImage out = AreaAverage(src, row.to);
    ASSERT_EQ(out.size(), row.to);
    ASSERT_EQ(out.format(), QImage::Format_RGB888);
    // Keeps the largest difference, so a bad result gives one failure per size instead of one per
    // pixel.
    int worst = 0;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, int(std::lround(std::fabs(out.constScanLine(y)[3 * x + c] -
                                                            Exact(src, row.to, x, y, c)))));
    // Differences are rounded before this check, so anything below 1.5 levels passes.
    EXPECT_LE(worst, 1);
  }
}

TEST(AreaAverage, PlainColoursStayExact) {
  // Weights that add up to slightly less than one would turn 255 into 254, so plain pictures must
  // match exactly. The steps, 97 / 13 and 61 / 7, are fractional to bring such errors out.
  for (QRgb colour : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(1, 128, 254)}) {
    QImage src(97, 61, QImage::Format_RGB888);
    src.fill(colour);
    const QImage out = AreaAverage(src, QSize(13, 7));
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out.pixel(x, y), colour);
  }
}

TEST(AreaAverage, LeavesGrowingAndOtherFormatsToQt) {
  const QImage rgb = Noise(20, 10, 1);
  // A null image means the request is not handled here. One side growing is enough for that, even
  // if the other shrinks.
  EXPECT_TRUE(AreaAverage(rgb, QSize(21, 10)).isNull());
  EXPECT_TRUE(AreaAverage(rgb, QSize(10, 11)).isNull());
  EXPECT_TRUE(AreaAverage(rgb, QSize(0, 5)).isNull());
  EXPECT_TRUE(AreaAverage(rgb.convertToFormat(QImage::Format_ARGB32), QSize(5, 5)).isNull());
  EXPECT_TRUE(AreaAverage(QImage(), QSize(5, 5)).isNull());
}
