#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "ScreenScale.h"

TEST(ScreenScale, IsTheScreensDevicePixelRatio) {
  // Device pixels per Qt pixel: whatever scale the application runs with.
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_NEAR(GetQTScale(), screen->devicePixelRatio(), 0.01);
  EXPECT_GT(GetQTScale(), 0.0f);
}
