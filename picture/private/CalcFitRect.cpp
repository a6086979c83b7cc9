#include "CalcFitRect.h"

#include <algorithm>

QRect CalcFitRect(QSize size, const QRect& area, bool force) {
  QRect fitted(0, 0, 0, 0);
  const int spanX = area.right() - area.left(), spanY = area.bottom() - area.top();
  if (size.width() <= 0 || size.height() <= 0 || spanX < 1 || spanY < 1) return fitted;
  int w = size.width(), h = size.height();
  if (force || w > spanX || h > spanY) {
    const double r = std::min(double(spanX) / w, double(spanY) / h);
    w = std::max(1, int(w * r));
    h = std::max(1, int(h * r));
  }
  const int left = area.left() + (spanX - w) / 2, top = area.top() + (spanY - h) / 2;
  fitted.setLeft(left);
  fitted.setTop(top);
  fitted.setRight(left + w);
  fitted.setBottom(top + h);
  return fitted;
}
