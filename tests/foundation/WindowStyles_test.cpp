#include <gtest/gtest.h>

#include <QWidget>

#include "NativeWindow.h"
#include "WindowStyles.h"

namespace {
uint32_t Style(HWND window) {
  return jxplatform::WindowStyle(window, jxplatform::WindowStyleKind::Style);
}
uint32_t StyleEx(HWND window) {
  return jxplatform::WindowStyle(window, jxplatform::WindowStyleKind::ExStyle);
}
}  // namespace

TEST(WindowStyles, WindowStylesAreKeptPerWindow) {
  QWidget a, b;
  const HWND ha(a.winId()), hb(b.winId());
  ASSERT_TRUE(ha);
  EXPECT_TRUE(JXModifyStyle(ha, 0, 0x00800000, 0));
  EXPECT_FALSE(JXModifyStyle(ha, 0, 0x00800000, 0x20));  // already set: nothing changes
  EXPECT_EQ(Style(ha), 0x00800000u);
  EXPECT_EQ(Style(hb), 0u);
  EXPECT_TRUE(JXModifyStyle(hb, 0, 0x10, 0));
  EXPECT_TRUE(JXModifyStyle(ha, 0x00800000, 0x1, 0));
  EXPECT_EQ(Style(ha), 0x1u);
  EXPECT_EQ(Style(hb), 0x10u);
  EXPECT_EQ(StyleEx(ha), 0u);  // the extended style is a record of its own
  EXPECT_TRUE(JXModifyStyleEx(ha, 0, 0x8, 0));
  EXPECT_FALSE(JXModifyStyleEx(ha, 0x4, 0, 0));
  EXPECT_EQ(StyleEx(ha), 0x8u);
  const HWND foreign(static_cast<WId>(0x7fff1234));
  EXPECT_TRUE(JXModifyStyle(foreign, 0, 0x2, 0));
  EXPECT_FALSE(JXModifyStyle(foreign, 0, 0x2, 0));
  EXPECT_FALSE(JXModifyStyle(HWND(), 0, 0x2, 0));
}
