#include "PictureEditors.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

#include "CVXImage.h"

namespace jxpicture {

bool HistogramReady(QWidget* widget, const CVXImage* image, int32_t* red, int32_t* green,
                    int32_t* blue, int32_t* gray, int32_t& peak) {
  if (peak != 0) return true;
  if (image && image->IsValid()) {
    peak = image->Histogram(red, green, blue, gray, 0);
    if (peak != 0) widget->update();
  }
  return false;
}

int ScaleX(int pointerX, int width, int margin) {
  return std::clamp(pointerX, margin, std::max(margin, width - margin)) - 14;
}

void DrawLevelHandle(QPainter& painter, const QRect& widget, int x, const QColor& fill) {
  const int top = widget.bottom() - 14;
  QPainterPath path(QPointF(x, top));
  path.lineTo(x - 14, top + 14);
  path.lineTo(x + 14, top + 14);
  path.closeSubpath();
  painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(fill);
  painter.drawPath(path);
}

}  // namespace jxpicture
