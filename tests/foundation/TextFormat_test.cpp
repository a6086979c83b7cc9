#include <gtest/gtest.h>

#include <QColor>
#include <clocale>
#include <cstring>
#include <string>

#include "CommaLocale.h"
#include "TestSupport.h"
#include "TextFormat.h"
#include "TextFormatDetail.h"

namespace {

std::wstring SizeText(int64_t bytes, bool exact, int32_t size = 64) {
  wchar_t buf[64] = {L'x', 0};
  FormatSizeText(bytes, buf, size, exact);
  return buf;
}

std::wstring Seconds(float s, bool whole, wchar_t sep = L':') {
  wchar_t buf[64] = {};
  SecondsToText(s, buf, 64, whole, sep);
  return buf;
}

}  // namespace

TEST(TextFormat, SizeTexts) {
  struct Case {
    int64_t bytes;
    bool exact;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, false, L"0"},
      {-5, true, L"0"},
      {1, false, L"1K"},
      {1023, false, L"1K"},
      {1024, false, L"1K"},
      {1536, false, L"1K"},
      {1536, true, L"1K (1,536)"},
      {1048576, false, L"1.00M"},
      {1572864, false, L"1.50M"},
      {1073741824, false, L"1.00G"},
      {5368709120LL, true, L"5.00G (5,368,709,120)"},
      {500 * 1024, false, L"500K"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes, c.exact), c.text) << c.bytes;
  // A buffer too small for the text (with its count) gets an empty text, not a cut one.
  EXPECT_EQ(SizeText(1536, true, 6), L"");
  EXPECT_EQ(SizeText(1048576, false, 6), L"1.00M");
  EXPECT_EQ(SizeText(1048576, false, 5), L"");
}

TEST(TextFormat, TimesRoundWithCarry) {
  struct Case {
    float seconds;
    bool whole;
    const wchar_t* text;
  };
  const Case cases[] = {
      {3725.4f, true, L"01:02:05"},
      {0.0f, true, L"00:00:00"},
      {59.6f, true, L"00:01:00"},  // never "00:00:60"
      {3599.5f, true, L"01:00:00"},
      {2.5f, true, L"00:00:02"},  // ties to even
      {3.5f, true, L"00:00:04"},
      {360000.0f, true, L"100:00:00"},  // hours are not limited to 24
      {61.25f, false, L"00:01:01.250"},
      {59.9996f, false, L"00:01:00.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Seconds(c.seconds, c.whole), c.text) << c.seconds;
  EXPECT_EQ(Seconds(3725.0f, true, L'-'), L"01-02-05");
  EXPECT_EQ(SecondToHMSStr(3725.4f), QString("01:02:05"));
  EXPECT_EQ(SecondToHMSStr(59.6f), QString("00:01:00"));
  // A huge count saturates instead of wrapping into a negative one.
  for (float huge : {1e30f, 3.0e38f}) {
    EXPECT_FALSE(SecondToHMSStr(huge).startsWith('-')) << huge;
    EXPECT_FALSE(SecondToLenStr(huge).startsWith('-')) << huge;
    EXPECT_FALSE(Seconds(huge, false).empty()) << huge;
    EXPECT_NE(Seconds(huge, false)[0], L'-') << huge;
  }
  EXPECT_TRUE(SecondToHMSStr(-1e30f).startsWith('-'));

  wchar_t small[8] = {L'x'};
  EXPECT_EQ(SecondsToText(1.0f, small, 8, true, L':'), 0);  // needs 9 with the terminator
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(SecondsToText(1.0f, small, 8, true, L':'), 0);

  int h = -1, m = -1;
  float s = -1;
  SplitSeconds(3725.5f, &h, &m, &s);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_FLOAT_EQ(s, 5.5f);
  SplitSeconds(100.0f, nullptr, nullptr, nullptr);  // null out pointers are skipped
}

TEST(TextFormat, LengthAndPlayerTexts) {
  struct LenCase {
    float seconds;
    const char* text;
  };
  const LenCase lens[] = {{5, "5s"},        {65, "01:05"}, {3661, "01:01:01"},
                          {59.6f, "01:00"}, {0, "0s"},     {3599.7f, "01:00:00"}};
  for (const auto& c : lens) EXPECT_EQ(SecondToLenStr(c.seconds), QString(c.text)) << c.seconds;

  struct MsCase {
    int32_t ms;
    bool fractions;
    const char* text;
  };
  const MsCase mss[] = {
      {61500, true, "01:01.50"},     {61500, false, "01:02"},     {61000, true, "01:01"},
      {3661250, true, "1:01:01.25"}, {3661000, false, "1:01:01"}, {59996, true, "01:00.00"},
      {59500, false, "01:00"},       {0, true, "00:00"},
  };
  for (const auto& c : mss) EXPECT_EQ(MSToMPStr(c.ms, c.fractions), QString(c.text)) << c.ms;
}

TEST(TextFormat, TimeTextsParse) {
  struct Case {
    const wchar_t* text;
    bool ok;
    float seconds;
  };
  const Case cases[] = {
      {L"90", true, 90},      {L"1:30:15.5", true, 5415.5f},
      {L"1:60:00", false, 0}, {L"2.5", true, 2.5f},
      {L"", false, 0},        {L"100:00:00", false, 0},
      {L"abc", false, 0},     {L"0:0:75", true, 75},
      {L"1:2", false, 0},
  };
  for (const auto& c : cases) {
    float v = -1;
    EXPECT_EQ(HMSStrToSecond(c.text, &v), c.ok) << c.text;
    if (c.ok) EXPECT_FLOAT_EQ(v, c.seconds);
  }
  EXPECT_TRUE(HMSStrToSecond(L"12", nullptr));
  EXPECT_FALSE(HMSStrToSecond(nullptr, nullptr));
}

// Numbers in texts are written and read with a decimal point whatever the user's locale says.
TEST(TextFormat, NumbersUseTheCLocale) {
  jxtest::CommaLocale comma;
  if (!comma.active) GTEST_SKIP() << "no locale with a decimal comma could be made";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  ASSERT_STREQ(probe, "2,5");  // the C runtime itself now writes a comma
  EXPECT_EQ(SizeText(1572864, false), L"1.50M");
  EXPECT_EQ(Seconds(61.25f, false), L"00:01:01.250");
  float v = 0;
  EXPECT_TRUE(HMSStrToSecond(L"2.5", &v));
  EXPECT_FLOAT_EQ(v, 2.5f);
  EXPECT_TRUE(HMSStrToSecond(L"0:01:02.5", &v));
  EXPECT_FLOAT_EQ(v, 62.5f);
  char buf[32] = "x=";
  EXPECT_EQ(AppendFormatA(buf, 32, "%.1f", 2.5), 5);
  EXPECT_STREQ(buf, "x=2.5");
  double d = 0;
  EXPECT_EQ(ScanFormatW(L"3.25", L"%lf", &d), 1);
  EXPECT_DOUBLE_EQ(d, 3.25);
}

// Only the numbers follow the C locale: text arguments still convert with the character set
// the process runs in.
TEST(TextFormat, CLocaleKeepsTheCharacterSet) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  char buf[32] = "";
  EXPECT_EQ(AppendFormatA(buf, 32, "%S %.1f", L"h\u00e9", 2.5), 7);
  EXPECT_STREQ(buf, "h\xC3\xA9 2.5");
  char narrow[16] = {};
  EXPECT_EQ(ScanFormatW(L"\u4e2d x", L"%S", narrow), 1);
  EXPECT_STREQ(narrow, "\xE4\xB8\xAD");
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(TextFormat, BufferFormatting) {
  char buf[16] = "abc";
  EXPECT_EQ(AppendFormatA(buf, 16, "%d-%s", 42, "x"), 7);
  EXPECT_STREQ(buf, "abc42-x");
  // Too long for the room left: the old text stays, the result is the old length minus one.
  EXPECT_EQ(AppendFormatA(buf, 16, "%s", "0123456789"), 6);
  EXPECT_STREQ(buf, "abc42-x");
  char full[4] = "abc";
  EXPECT_EQ(AppendFormatA(full, 4, "%d", 1), 0);
  EXPECT_STREQ(full, "abc");

  wchar_t word[16] = {};
  char narrow[16] = {};
  int n = 0;
  long long big = 0;
  EXPECT_EQ(ScanFormatW(L"hello 12 world 9000000000", L"%s %d %S %I64d", word, &n, narrow, &big),
            4);
  EXPECT_STREQ(word, L"hello");
  EXPECT_EQ(n, 12);
  EXPECT_STREQ(narrow, "world");
  EXPECT_EQ(big, 9000000000LL);
  wchar_t set[16] = {};
  EXPECT_EQ(ScanFormatW(L"abc]def", L"%[^]]", set), 1);
  EXPECT_STREQ(set, L"abc");
}

TEST(TextFormat, ColourTexts) {
  EXPECT_EQ(rgb2HexStr(QColor(1, 35, 171)), QString("#0123ab"));
  EXPECT_EQ(rgb2HexStr(QColor(255, 255, 255)), QString("#ffffff"));
}
