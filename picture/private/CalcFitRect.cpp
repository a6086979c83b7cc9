#include "CalcFitRect.h"

#include <algorithm>

QRect CalcFitRect(QSize size, const QRect& area, bool force) {
  QRect fitted(0, 0, 0, 0);
  // In 64 bits: the spans of an area from one end of int to the other do not fit 32. What
  // comes out lies within the area again.
  using Wide = long long;
  const Wide spanX = Wide{area.right()} - area.left(), spanY = Wide{area.bottom()} - area.top();
  if (size.width() <= 0 || size.height() <= 0 || spanX < 1 || spanY < 1) return fitted;
  Wide w = size.width(), h = size.height();
  if (force || w > spanX || h > spanY) {
    const double r = std::min(double(spanX) / w, double(spanY) / h);
    w = std::clamp<Wide>(Wide(w * r), 1, spanX);
    h = std::clamp<Wide>(Wide(h * r), 1, spanY);
  }
  const Wide left = area.left() + (spanX - w) / 2, top = area.top() + (spanY - h) / 2;
  fitted.setLeft(int(left));
  fitted.setTop(int(top));
  fitted.setRight(int(left + w));
  fitted.setBottom(int(top + h));
  return fitted;
}
