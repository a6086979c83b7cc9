#include "ScreenScale.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

float GetQTScale() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1.0f;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1.0f;
  const int logical = screen->geometry().width();
  if (logical <= 0) return 1.0f;
  // The system's screen width is in device pixels; Qt's geometry is in its own pixels.
  const float device = static_cast<float>(qRound(logical * screen->devicePixelRatio()));
  return device / static_cast<float>(logical);
}
