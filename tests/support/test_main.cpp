// Common entry of the test programs: an isolated environment and an offscreen
// QApplication, then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
  jxtest::IsolateEnvironment();
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return jxtest::RunAllTests();
}
