#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

#include "WideFormat.h"

namespace {

int Fmt(wchar_t* out, size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = jxplatform::FormatWideV(out, count, format, args);
  va_end(args);
  return n;
}

int FmtA(char* out, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = jxplatform::FormatNarrowV(out, count, format, args);
  va_end(args);
  return n;
}

std::wstring FmtString(const wchar_t* format, ...) {
  std::wstring out;
  va_list args;
  va_start(args, format);
  EXPECT_TRUE(jxplatform::FormatWideString(out, format, args));
  va_end(args);
  return out;
}

int Scan(const wchar_t* text, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = jxplatform::ScanWideV(text, format, args);
  va_end(args);
  return n;
}

}  // namespace

TEST(WideFormat, TranslationTable) {
  struct Case {
    const wchar_t* windows;
    const wchar_t* runtime;
  };
  const Case cases[] = {
      {L"%s", L"%ls"},
      {L"%c", L"%lc"},
      {L"%S", L"%s"},
      {L"%hs", L"%s"},
      {L"%hc", L"%c"},
      {L"%C", L"%c"},
      {L"%ls", L"%ls"},
      {L"%lc", L"%lc"},
      {L"%ws", L"%ls"},
      {L"%wc", L"%lc"},
      {L"%hS", L"%s"},
      {L"%lS", L"%ls"},
      {L"%-10.3s", L"%-10.3ls"},
      {L"%*.*s", L"%*.*ls"},
      {L"%I64d %I64u %I64X %I64x", L"%lld %llu %llX %llx"},
      {L"%I32d %I32u", L"%d %u"},
      {L"%Id %Iu", L"%zd %zu"},
      {L"%lld %ld %hd %hhu %zu %jd", L"%lld %ld %hd %hhu %zu %jd"},
      {L"100%% %d%%", L"100%% %d%%"},
      {L"%08.3f %e %g %p", L"%08.3f %e %g %p"},
      {L"%s_%s_%X_.%s", L"%ls_%ls_%X_.%ls"},
      {L"Widget\\%dx%d\\%%s", L"Widget\\%dx%d\\%%s"},
      {L"trailing %", L"trailing %"},
      {L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jxplatform::TranslateWideFormat(c.windows), std::wstring(c.runtime)) << c.windows;
  EXPECT_EQ(jxplatform::TranslateNarrowFormat("%s %S %hs %ws %I64d %c %C"),
            std::string("%s %ls %s %ls %lld %c %lc"));
}

TEST(WideFormat, FormatsWithTheWindowsConventions) {
  wchar_t out[256];
  ASSERT_EQ(Fmt(out, 256, L"%s_%s_%X_.%s", L"App", L"Name", 0x1F2Eu, L"jpg"), 18);
  EXPECT_STREQ(out, L"App_Name_1F2E_.jpg");
  ASSERT_GT(Fmt(out, 256, L"Widget\\%dx%d\\%%s", 2560, 1440), 0);
  EXPECT_STREQ(out, L"Widget\\2560x1440\\%s");
  ASSERT_GT(Fmt(out, 256, L"[%5s|%-5s|%.2s|%*d]", L"ab", L"cd", L"efgh", 4, 7), 0);
  EXPECT_STREQ(out, L"[   ab|cd   |ef|   7]");
  ASSERT_GT(Fmt(out, 256, L"%I64d %I64u %I64X %I32d %Id", INT64_MIN, UINT64_MAX,
                0x1234567890ABCDEFull, -7, static_cast<size_t>(99)),
            0);
  EXPECT_STREQ(out, L"-9223372036854775808 18446744073709551615 1234567890ABCDEF -7 99");
  ASSERT_GT(Fmt(out, 256, L"%S+%hs+%ls+%c+%hc", "narrow", "also", L"wide", L'\u4e2d', 'x'), 0);
  EXPECT_STREQ(out, L"narrow+also+wide+\u4e2d+x");
}

TEST(WideFormat, FailsRatherThanCuts) {
  const std::wstring fits(16383, L'a');
  const std::wstring over(16384, L'a');
  static wchar_t out[16384];
  EXPECT_EQ(Fmt(out, 16384, L"%s", fits.c_str()), 16383);
  EXPECT_EQ(std::wstring(out), fits);
  EXPECT_EQ(Fmt(out, 16384, L"%s", over.c_str()), -1);
  EXPECT_EQ(Fmt(out, 16384, nullptr), -1);

  static char outA[16384];
  const std::string fitsA(16383, 'b');
  const std::string overA(16384, 'b');
  EXPECT_EQ(FmtA(outA, 16384, "%s", fitsA.c_str()), 16383);
  EXPECT_EQ(FmtA(outA, 16384, "%s", overA.c_str()), -1);
  EXPECT_EQ(FmtA(outA, 16384, "%I64d", INT64_MIN), 20);
  EXPECT_STREQ(outA, "-9223372036854775808");
}

TEST(WideFormat, StringOfAnyLength) {
  const std::wstring big(100000, L'q');
  EXPECT_EQ(FmtString(L"<%s>", big.c_str()).size(), 100002u);
  EXPECT_EQ(FmtString(L"%s %d", L"x", 5), L"x 5");
}

TEST(WideFormat, ScanFormatsReadWithTheWindowsConventions) {
  struct Case {
    const wchar_t* windows;
    const wchar_t* runtime;
  };
  const Case cases[] = {
      {L"%s %c %[a-z]", L"%ls %lc %l[a-z]"},
      {L"%S %C %hs %hc", L"%s %c %s %c"},
      {L"%ls %lS", L"%ls %ls"},
      {L"%*s %10s", L"%*ls %10ls"},
      {L"%I64d %I32d %Id", L"%lld %d %ld"},
      {L"%d:%d:%f %lf %hd", L"%d:%d:%f %lf %hd"},
      {L"%[^]]x", L"%l[^]]x"},
      {L"100%% %n", L"100%% %n"},
      {L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jxplatform::TranslateWideScanFormat(c.windows), std::wstring(c.runtime)) << c.windows;

  wchar_t word[16] = {};
  char narrow[16] = {};
  long long big = 0;
  wchar_t set[16] = {};
  EXPECT_EQ(Scan(L"hello world 9000000000 ab]c", L"%s %S %I64d %[^]]", word, narrow, &big, set), 4);
  EXPECT_STREQ(word, L"hello");
  EXPECT_STREQ(narrow, "world");
  EXPECT_EQ(big, 9000000000LL);
  EXPECT_STREQ(set, L"ab");
  EXPECT_EQ(Scan(nullptr, L"%s", word), 0);
  EXPECT_EQ(Scan(L"x", nullptr), 0);
}
