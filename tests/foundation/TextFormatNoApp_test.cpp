// JXTEST_OWN_MAIN: this program runs without a QGuiApplication on purpose.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TextFormat.h"

TEST(TextFormatNoApp, ScaleBeforeAnyApplicationIsOne) { EXPECT_FLOAT_EQ(GetQTScale(), 1.0f); }

TEST(TextFormatNoApp, ScaleWithACoreApplicationOnlyIsOne) {
  int argc = 1;
  char name[] = "TextFormatNoApp";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_FLOAT_EQ(GetQTScale(), 1.0f);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
