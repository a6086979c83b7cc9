#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "ScreenScale.h"

// ctest runs this program with QT_SCALE_FACTOR=2 (tests/ui/extra.cmake), so a device pixel is
// not a Qt pixel and an answer of 1 cannot pass.
TEST(ScreenScale, IsTheScreensDevicePixelRatio) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->devicePixelRatio(), 1.5) << "run through ctest";
  EXPECT_NEAR(GetQTScale(), screen->devicePixelRatio(), 0.01);
}
