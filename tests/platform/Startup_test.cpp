// What a port of the start-up preparation must do: ask Qt to scale down on a very dense
// desktop only, and leave the C library on the user's locale with "C" numerics.
#include <gtest/gtest.h>

#include <QByteArray>
#include <clocale>
#include <string>

#include "Startup.h"
#include "TestSupport.h"

namespace {

std::string Category(int category) {
  const char* name = std::setlocale(category, nullptr);
  return name ? name : "";
}

}  // namespace

TEST(Startup, OnlyADesktopAbove240DpiIsScaled) {
  struct Case {
    const char* dpi;
    const char* expected;  // null: QT_SCALE_FACTOR stays unset
  };
  const Case cases[] = {{"96", nullptr}, {"240", nullptr}, {"241", "0.8"}, {"480", "0.8"}};
  jxtest::ScopedEnv display("DISPLAY", nullptr);
  for (const Case& c : cases) {
    jxtest::ScopedEnv dpi("QT_FONT_DPI", c.dpi), scale("QT_SCALE_FACTOR", nullptr);
    jxplatform::PrepareProcess();
    if (c.expected)
      EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray(c.expected)) << c.dpi;
    else
      EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) << c.dpi;
  }
}

TEST(Startup, TheUsersLocaleWithCNumerics) {
  jxtest::ScopedEnv all("LC_ALL", "C.UTF-8");
  jxplatform::PrepareProcess();
  EXPECT_EQ(Category(LC_CTYPE), "C.UTF-8");
  EXPECT_EQ(Category(LC_NUMERIC), "C");

  // What a new application object does, and what puts it right again.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
  jxplatform::UseCNumerics();
  EXPECT_EQ(Category(LC_NUMERIC), "C");
  EXPECT_EQ(Category(LC_CTYPE), "C.UTF-8");
}
