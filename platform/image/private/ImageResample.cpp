#include "ImageResample.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace jximage {

namespace {

constexpr int kWeightBits = 12;  // each result pixel's weights sum to 1 << kWeightBits
constexpr int kCarryBits = 8;    // fraction kept between the two passes

// For each of m result cells, the n source cells it covers and their weights: the share of
// each cell in the result's span, summed in order and rounded, so that they add up exactly
// (a plain colour stays exactly that colour).
struct Taps {
  std::vector<int> first, count, offset;
  std::vector<uint32_t> weights;

  Taps(int n, int m) : first(size_t(m)), count(size_t(m)), offset(size_t(m)) {
    const double step = double(n) / m, unit = double(1 << kWeightBits) / step;
    for (int j = 0; j < m; ++j) {
      const double a = j * step, b = std::min(double(n), (j + 1) * step);
      first[size_t(j)] = std::min(n - 1, int(std::floor(a)));
      offset[size_t(j)] = int(weights.size());
      double covered = 0;
      long before = 0;
      for (int i = first[size_t(j)]; i < n && i < b; ++i) {
        covered += std::min(b, double(i + 1)) - std::max(a, double(i));
        const long upTo = std::lround(covered * unit);
        weights.push_back(uint32_t(upTo - before));
        before = upTo;
      }
      count[size_t(j)] = int(weights.size()) - offset[size_t(j)];
    }
  }
};

}  // namespace

QImage AreaAverage(const QImage& src, QSize size) {
  const int sw = src.width(), sh = src.height(), w = size.width(), h = size.height();
  if (src.format() != QImage::Format_RGB888 || w < 1 || h < 1 || w > sw || h > sh) return QImage();
  try {
    QImage out(w, h, QImage::Format_RGB888);
    if (out.isNull()) return QImage();
    const Taps xs(sw, w), ys(sh, h);
    const size_t rowBytes = size_t(sw) * 3;
    std::vector<uint32_t> sum(rowBytes);
    std::vector<uint16_t> column(rowBytes);
    for (int j = 0; j < h; ++j) {
      // Down first: the source rows of this result row, weighted, into one row ...
      const uint32_t* wy = &ys.weights[size_t(ys.offset[size_t(j)])];
      for (int k = 0; k < ys.count[size_t(j)]; ++k) {
        const uint8_t* line = src.constScanLine(ys.first[size_t(j)] + k);
        const uint32_t weight = wy[k];
        uint32_t* acc = sum.data();
        if (k == 0) {
          for (size_t i = 0; i < rowBytes; ++i) acc[i] = weight * line[i];
        } else {
          for (size_t i = 0; i < rowBytes; ++i) acc[i] += weight * line[i];
        }
      }
      constexpr uint32_t kHalf = 1u << (kWeightBits - kCarryBits - 1);
      for (size_t i = 0; i < rowBytes; ++i)
        column[i] = uint16_t((sum[i] + kHalf) >> (kWeightBits - kCarryBits));
      // ... then across.
      uint8_t* to = out.scanLine(j);
      constexpr int kShift = kWeightBits + kCarryBits;
      constexpr uint32_t kRound = 1u << (kShift - 1);
      for (int x = 0; x < w; ++x) {
        const uint32_t* wx = &xs.weights[size_t(xs.offset[size_t(x)])];
        const uint16_t* p = &column[size_t(xs.first[size_t(x)]) * 3];
        uint32_t r = 0, g = 0, b = 0;
        for (int k = 0; k < xs.count[size_t(x)]; ++k, p += 3) {
          r += wx[k] * p[0];
          g += wx[k] * p[1];
          b += wx[k] * p[2];
        }
        to[3 * x] = uint8_t((r + kRound) >> kShift);
        to[3 * x + 1] = uint8_t((g + kRound) >> kShift);
        to[3 * x + 2] = uint8_t((b + kRound) >> kShift);
      }
    }
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    return out;
  } catch (const std::bad_alloc&) {
    return QImage();
  }
}

}  // namespace jximage
