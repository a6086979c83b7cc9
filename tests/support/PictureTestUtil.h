#pragma once
// Helpers of the picture tests: wide paths, buffer views and painted bounds.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <string>

#include "CVXImage.h"

namespace jxtest {

inline std::wstring Wide(const QString& s) { return s.toStdWString(); }

// The stored buffer as a QImage shows it: stored row 0 at the top.
inline QImage Wrap(const CImageBase& image) {
  return QImage(image.GetBits(0), image.GetWidth(), image.GetHeight(), image.GetEffWidth(),
                image.IsValid32bits() ? QImage::Format_ARGB32 : QImage::Format_RGB888);
}

inline bool SameRgb(QRgb a, QColor b, int tolerance = 0) {
  return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
         qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Every pixel of the wrapped buffer has this colour.
inline bool AllPixels(const CImageBase& image, QColor colour) {
  const QImage view = Wrap(image);
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x)
      if (!SameRgb(view.pixel(x, y), colour)) return false;
  return !view.isNull();
}

// A white canvas to draw into, and the bounds of what is no longer white.
inline QImage WhiteCanvas(int w, int h) {
  QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  return canvas;
}
inline QRect PaintedBounds(const QImage& canvas) {
  QRect bounds;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if ((canvas.pixel(x, y) & 0xffffff) != 0xffffff) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace jxtest
