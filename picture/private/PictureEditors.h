#pragma once
// What the curve and levels editors share: the histogram counted on the first paint, the
// pointer's place on the level scale and the triangular handles under it.
#include <QColor>
#include <QRect>
#include <cstdint>

class CVXImage;
class QPainter;
class QWidget;

namespace jxpicture {

// True when the tables hold the picture's counts (peak not 0). Otherwise counts them now when
// there is a valid picture and asks the widget for another paint; this paint shows no
// histogram yet.
bool HistogramReady(QWidget* widget, const CVXImage* image, int32_t* red, int32_t* green,
                    int32_t* blue, int32_t* gray, int32_t& peak);

// The pointer's x kept on the scale (margin to width - margin, also in a widget narrower than
// two margins), less the handles' 14-pixel offset.
int ScaleX(int pointerX, int width, int margin);

// The handle at x: the closed triangle (x, top), (x - 14, top + 14), (x + 14, top + 14) along the
// bottom edge of `widget`, outlined black 2 px wide with round caps and joins.
void DrawLevelHandle(QPainter& painter, const QRect& widget, int x, const QColor& fill);

}  // namespace jxpicture
