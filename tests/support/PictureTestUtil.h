#pragma once
// Helpers of the picture tests: wide paths, buffer views and painted bounds.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QRect>
#include <QString>
#include <QWidget>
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
// What the widget paints, in its own (logical) pixels on a magenta ground; grab() would give
// device pixels, which the tests' scale factor makes larger.
inline QImage Rendered(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Sends a mouse event as the window system would: a press or a move with `button` held.
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, at, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

// A random run of left presses, moves and releases anywhere on and around the widget's row,
// calling check after each.
template <typename Check>
void RandomMouse(QWidget& widget, QRandomGenerator& random, int events, Check check) {
  static const QEvent::Type kTypes[] = {QEvent::MouseButtonPress, QEvent::MouseMove,
                                        QEvent::MouseButtonRelease};
  for (int i = 0; i < events; ++i) {
    const QPoint at(random.bounded(-100, widget.width() + 100), widget.height() / 2);
    SendMouse(widget, kTypes[random.bounded(3)], at);
    check();
  }
}

inline QRect PaintedBounds(const QImage& canvas) {
  QRect bounds;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if ((canvas.pixel(x, y) & 0xffffff) != 0xffffff) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace jxtest
