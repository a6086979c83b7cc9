#pragma once
// Fits a size into an area, centred: the largest rectangle of the size's shape inside the
// area's spans (right - left and bottom - top, the area's width and height less one), enlarged
// only when forced; a size that already fits keeps its size. The result's right and bottom are
// set to left + width and top + height, so its own width and height are one more than the size.
// Empty (0, 0, 0, 0) for an empty size or an area whose span is below 1.
#include <QRect>
#include <QSize>

QRect CalcFitRect(QSize size, const QRect& area, bool force);
