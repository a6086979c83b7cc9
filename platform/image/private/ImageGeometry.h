#pragma once
// Size arithmetic shared by the picture drawing and resampling.
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>

namespace jximage {

// The picture's size scaled, aspect kept, to fit inside the box (cover false) or to cover it
// (cover true), rounded, at least 1 x 1. Both sizes must be non-empty.
inline QSize ScaledSize(QSize picture, QSize box, bool cover) {
  const double sx = double(box.width()) / picture.width();
  const double sy = double(box.height()) / picture.height();
  const double s = cover ? std::max(sx, sy) : std::min(sx, sy);
  QSize out(std::max(1, int(std::lround(picture.width() * s))),
            std::max(1, int(std::lround(picture.height() * s))));
  if (cover) out = out.expandedTo(box);  // rounding never leaves a gap
  return out;
}

// A rectangle of the size centred on the area (integer halves, truncated).
inline QRect CentredRect(QSize size, const QRect& area) {
  return QRect(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

}  // namespace jximage
