// JXTEST_OWN_MAIN: this program runs without a QGuiApplication on purpose.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ScreenScale.h"
#include "TestSupport.h"

TEST(ScreenScaleNoApp, ScaleBeforeAnyApplicationIsOne) { EXPECT_FLOAT_EQ(GetQTScale(), 1.0f); }

TEST(ScreenScaleNoApp, ScaleWithACoreApplicationOnlyIsOne) {
  int argc = 1;
  char name[] = "ScreenScaleNoApp";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_FLOAT_EQ(GetQTScale(), 1.0f);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return jxtest::RunAllTests();
}
