#include <gtest/gtest.h>

#include "AnsiText.h"

TEST(AnsiText, Conversions) {
  // The test process runs with the default page (1252 unless the environment says otherwise).
  wchar_t wide[16] = {};
  EXPECT_EQ(AnsiToWide("abc", wide, 16), 3);
  EXPECT_STREQ(wide, L"abc");
  EXPECT_EQ(AnsiToWide("abc", wide, 3), 0);  // no room for the terminator
  char ansi[16] = {};
  EXPECT_EQ(WideToAnsi(L"xyz", ansi, 16), 3);
  EXPECT_STREQ(ansi, "xyz");
  EXPECT_EQ(WideToAnsi(L"xyz", ansi, 2), 0);
  TString<wchar_t, 8> str;
  EXPECT_EQ(AnsiToTString("hello", str), 5);
  EXPECT_STREQ(str.c_str(), L"hello");
  EXPECT_EQ(str.GetLength(), 5);
  EXPECT_EQ(AnsiToTString(nullptr, str), 0);
  EXPECT_STREQ(str.c_str(), L"");
}
