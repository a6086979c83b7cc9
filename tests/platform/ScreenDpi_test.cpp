// What a port of the resolution probe must do before any QGuiApplication exists: take
// QT_FONT_DPI when it holds a usable number, else ask the display, else say 96.
#include <gtest/gtest.h>

#include <QByteArray>

#include "ScreenDpi.h"
#include "TestSupport.h"

TEST(ScreenDpi, FontDpiFirstThenTheDisplayThen96) {
  // No display to ask: an unusable QT_FONT_DPI falls through to 96.
  jxtest::ScopedEnv display("DISPLAY", nullptr);
  struct Case {
    const char* fontDpi;
    int expected;
  };
  const Case cases[] = {{"120", 120}, {"96.6", 97}, {"250", 250},  {"0", 96},    {"-144", 96},
                        {"abc", 96},  {"", 96},     {"20000", 96}, {nullptr, 96}};
  for (const Case& c : cases) {
    jxtest::ScopedEnv fontDpi("QT_FONT_DPI", c.fontDpi);
    EXPECT_EQ(jxplatform::ProbeLogicalDpi(), c.expected) << (c.fontDpi ? c.fontDpi : "unset");
  }
  // A display that cannot be opened is no answer either.
  jxtest::ScopedEnv noServer("DISPLAY", ":987654");
  jxtest::ScopedEnv unset("QT_FONT_DPI", nullptr);
  EXPECT_EQ(jxplatform::ProbeLogicalDpi(), 96);
}
