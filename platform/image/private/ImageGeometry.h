#pragma once
// Size arithmetic shared by the picture drawing and resampling, and the size check of every
// picture an operation makes.
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CImageBase.h"
#include "DeviceContext.h"

namespace jximage {

// Edges and sizes of what is drawn are held within +-2^29, so that widths, halves, centres
// and float conversions never leave an int whatever rectangle a caller passes.
constexpr int kMaxCoordinate = 1 << 29;

inline int Saturated(double v) {
  if (!(v > -kMaxCoordinate)) return -kMaxCoordinate;  // NaN as well
  if (v > kMaxCoordinate) return kMaxCoordinate;
  return int(v);
}

// The rectangle normalised, with its edges held within the range above.
inline QRect DrawableRect(const RECT& r) {
  const RECT n = jxplatform::Normalized(r);
  const int left = Saturated(n.left), top = Saturated(n.top);
  return QRect(left, top, Saturated(n.right) - left, Saturated(n.bottom) - top);
}

// Whether an operation may make a picture of width x height: the caps LoadFile applies to a
// file. One picture stays within the pixel cap; with totalPixels (the pixels of the
// operation's results so far, to which this one's are added) all of them together stay within
// the memory cap at four bytes a pixel. Every operation that makes a picture asks this first.
inline bool ResultSizeAllowed(int64_t width, int64_t height, int64_t* totalPixels = nullptr) {
  if (width < 1 || height < 1 || width > CImageBase::kMaxPixels || height > CImageBase::kMaxPixels)
    return false;
  const int64_t pixels = width * height;
  if (pixels > CImageBase::kMaxPixels) return false;
  if (!totalPixels) return true;
  *totalPixels += pixels;
  return *totalPixels * 4 <= CImageBase::kMaxTotalBytes;
}

// The picture's size scaled, aspect kept, to fit inside the box (cover false) or to cover it
// (cover true), rounded, at least 1 x 1, each side held at kMaxCoordinate (a size that large
// is never an allowed result). Both sizes must be non-empty.
inline QSize ScaledSize(QSize picture, QSize box, bool cover) {
  const double sx = double(box.width()) / picture.width();
  const double sy = double(box.height()) / picture.height();
  const double s = cover ? std::max(sx, sy) : std::min(sx, sy);
  QSize out(std::max(1, Saturated(std::round(picture.width() * s))),
            std::max(1, Saturated(std::round(picture.height() * s))));
  if (cover) out = out.expandedTo(box);  // rounding never leaves a gap
  return out;
}

// A rectangle of the size centred on the area (integer halves, truncated).
inline QRect CentredRect(QSize size, const QRect& area) {
  return QRect(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

}  // namespace jximage
