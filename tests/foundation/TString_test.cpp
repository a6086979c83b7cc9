#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "TString.h"

namespace {

std::wstring Repeat(wchar_t c, int n) { return std::wstring(static_cast<size_t>(n), c); }

}  // namespace

TEST(TStringCapacity, RoundsToTheNextStepStrictlyAbove) {
  struct Case {
    int size;
    int narrow8;
    int line4096;
  };
  const Case cases[] = {{1, 8, 4096},   {7, 8, 4096},       {8, 16, 4096},      {9, 16, 4096},
                        {16, 24, 4096}, {4095, 4096, 4096}, {4096, 4104, 8192}, {4097, 4104, 8192}};
  for (const Case& c : cases) {
    CStrA a;
    a.SetBuffer(c.size, nullptr, 0);
    EXPECT_EQ(a.capacity, c.narrow8) << "size " << c.size;
    CStrW w;
    w.SetBuffer(c.size, nullptr, 0);
    EXPECT_EQ(w.capacity, c.narrow8) << "size " << c.size;
    CLineStrA line;
    line.SetBuffer(c.size, nullptr, 0);
    EXPECT_EQ(line.capacity, c.line4096) << "size " << c.size;
    // A fresh buffer is terminated at its start.
    EXPECT_EQ(line.buffer[0], 0);
  }
}

TEST(TStringConstruct, NullEmptyAndText) {
  CStrW null(static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(null.buffer, nullptr);
  EXPECT_EQ(null.capacity, 0);
  EXPECT_EQ(null.length, 0);
  EXPECT_STREQ(null.c_str(), L"");
  EXPECT_EQ(null.c_str(), CStrW::SharedEmpty());

  CStrW empty(L"");
  EXPECT_NE(empty.buffer, nullptr);
  EXPECT_EQ(empty.length, 0);
  EXPECT_EQ(empty.capacity, 8);

  CStrA seven("1234567");  // 8 with the terminator: next step is 16
  EXPECT_EQ(seven.length, 7);
  EXPECT_EQ(seven.capacity, 16);
  CStrA six("123456");
  EXPECT_EQ(six.capacity, 8);
  EXPECT_EQ(six.flags, 0u);
}

TEST(TStringCopy, MeasuresWhenLengthIsZeroAndCopiesFlags) {
  CStrW src(L"abc");
  src.length = 0;  // text is there, length is not
  src.flags = 3;
  CStrW copy(src);
  EXPECT_STREQ(copy.c_str(), L"abc");
  EXPECT_EQ(copy.length, 3);
  EXPECT_EQ(copy.flags, 3u);

  CStrW assigned(L"zzzzzzzzzzzz");
  assigned = src;
  EXPECT_STREQ(assigned.c_str(), L"abc");
  EXPECT_EQ(assigned.length, 3);
  EXPECT_EQ(assigned.flags, 3u);

  // Assigning an empty string empties the target and still takes the source's flags.
  CStrW emptySource;
  emptySource.flags = 1;
  assigned = emptySource;
  EXPECT_EQ(assigned.buffer, nullptr);
  EXPECT_EQ(assigned.capacity, 0);
  EXPECT_EQ(assigned.flags, 1u);

  CStrW self(L"self");
  CStrW& alias = self;
  self = alias;
  EXPECT_STREQ(self.c_str(), L"self");

  // The copy of an empty string still copies its flags.
  CStrW copyOfEmpty(emptySource);
  EXPECT_EQ(copyOfEmpty.buffer, nullptr);
  EXPECT_EQ(copyOfEmpty.flags, 1u);
}

TEST(TStringSetBuffer, GrowsKeepsAndCopies) {
  CStrW w;
  w.SetBuffer(9, nullptr, 0);
  EXPECT_EQ(w.capacity, 16);
  wchar_t* kept = w.buffer;
  w.SetBuffer(9, nullptr, 0);
  EXPECT_EQ(w.buffer, kept);
  w.SetBuffer(16, nullptr, 0);
  EXPECT_EQ(w.buffer, kept);  // size 16 fits capacity 16

  // Growing while keeping the text: the old buffer is the source.
  CStrA a("hello");
  a.SetBuffer(40, a.buffer, a.length);
  EXPECT_STREQ(a.c_str(), "hello");
  EXPECT_EQ(a.capacity, 48);

  // count > 0 is cut to capacity - 1; count <= 0 copies up to the terminator within size.
  CStrA b;
  b.SetBuffer(4, "abcdefghijkl", 20);
  EXPECT_EQ(b.capacity, 8);
  EXPECT_STREQ(b.c_str(), "abcdefg");
  EXPECT_EQ(b.length, 7);
  CStrA c;
  c.SetBuffer(4, "abcdefghijkl", 0);
  EXPECT_STREQ(c.c_str(), "abc");
  EXPECT_EQ(c.length, 3);
}

TEST(TStringSetBuffer, SourceInsideTheKeptBufferIsMovedNotSmeared) {
  // Shifting left within the buffer (dest before source) and a count that runs over.
  CStrW w(L"0123456789abcdef");
  w.SetBuffer(8, w.buffer + 2, 12);
  EXPECT_STREQ(w.c_str(), L"23456789abcd");
  CStrA a("abcdefghij");
  a.SetBuffer(4, a.buffer + 1, 0);  // up to the terminator, within size 4
  EXPECT_STREQ(a.c_str(), "bcd");
  EXPECT_EQ(a.length, 3);
}

TEST(TStringSetBuffer, BorrowedBufferIsCopiedOnGrowthAndNeverFreed) {
  wchar_t outside[] = L"borrowed";
  CStrW w;
  w.buffer = outside;
  w.length = 8;
  w.capacity = 0;
  w.SetBuffer(20, w.buffer, w.length);
  EXPECT_NE(w.buffer, outside);
  EXPECT_STREQ(w.c_str(), L"borrowed");
  EXPECT_STREQ(outside, L"borrowed");
  CStrW borrowing;
  borrowing.buffer = outside;
  borrowing.capacity = 0;
  borrowing.Empty();  // must not free
  EXPECT_EQ(borrowing.buffer, nullptr);
}

TEST(TStringEmpty, ClearsBitOneKeepsBitZero) {
  CStrW w(L"x");
  w.flags = 3;
  w.Empty();
  EXPECT_EQ(w.flags, 1u);
  EXPECT_EQ(w.buffer, nullptr);
  EXPECT_EQ(w.capacity, 0);
  w.Init();
  EXPECT_EQ(w.flags, 0u);
}

TEST(TStringFormat, NarrowAndWideResults) {
  CStrA a;
  EXPECT_EQ(a.Format("%d-%s-%05.1f", 42, "x", 3.14159), 10);
  EXPECT_STREQ(a.c_str(), "42-x-003.1");
  EXPECT_EQ(a.length, 10);

  CStrW w;
  w.Format(L"%s_%s_%X_.%s", L"Glimmora", L"Shows", 0xBEEFu, L"tmp");
  EXPECT_STREQ(w.c_str(), L"Glimmora_Shows_BEEF_.tmp");
  EXPECT_EQ(w.length, 24);

  w.Format(L"Widget\\%dx%d\\%%s", 1920, 1080);
  EXPECT_STREQ(w.c_str(), L"Widget\\1920x1080\\%s");
  // The result is itself a format for a second step.
  CStrW key;
  key.Format(w.c_str(), L"QDlgPrint");
  EXPECT_STREQ(key.c_str(), L"Widget\\1920x1080\\QDlgPrint");

  w.Format(L"%I64d|%I64u|%I64X|%S|%hs|%c|%hc|%ls", INT64_MIN, UINT64_MAX, 0xABCDEF0123ull, "nar",
           "row", L'W', 'n', L"wide");
  EXPECT_STREQ(w.c_str(), L"-9223372036854775808|18446744073709551615|ABCDEF0123|nar|row|W|n|wide");
}

TEST(TStringFormat, EmptyOrTooLongLeavesTheTextInPlace) {
  const std::wstring fits = Repeat(L'x', 16383);
  const std::wstring tooLong = Repeat(L'y', 16384);
  struct Case {
    const std::wstring* arg;
    bool changes;
  };
  const Case cases[] = {{&fits, true}, {&tooLong, false}};
  for (const Case& c : cases) {
    CStrW w(L"before");
    const int n = w.Format(L"%s", c.arg->c_str());
    if (c.changes) {
      EXPECT_EQ(n, 16383);
      EXPECT_EQ(w.length, 16383);
      EXPECT_EQ(std::wstring(w.c_str()), *c.arg);
      EXPECT_EQ(w.capacity, 16384 + 8 - 16384 % 8);
    } else {
      EXPECT_EQ(n, -1);
      EXPECT_STREQ(w.c_str(), L"before");
    }
  }
  CStrA a("before");
  const std::string narrowFits(16383, 'n');
  EXPECT_EQ(a.Format("%s", narrowFits.c_str()), 16383);
  a = "before";
  const std::string narrowLong(16384, 'n');
  EXPECT_EQ(a.Format("%s", narrowLong.c_str()), -1);
  EXPECT_STREQ(a.c_str(), "before");

  // An empty result does not empty the string (on purpose).
  CStrW w(L"kept");
  EXPECT_EQ(w.Format(L"%s", L""), 0);
  EXPECT_STREQ(w.c_str(), L"kept");
}

TEST(TStringFormat, ArgumentFromTheStringItself) {
  CStrW w(L"abc");
  w.Format(L"%s/%s/%s/%s/%s", w.c_str(), w.c_str(), w.c_str(), w.c_str(), w.c_str());
  EXPECT_STREQ(w.c_str(), L"abc/abc/abc/abc/abc");
}

TEST(TStringCompare, CaseFoldingTable) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    uint32_t flagsOfA;
    bool less;
  };
  const Case cases[] = {
      {L"abd", L"ABC", 1, false},  // folded: abc < abd
      {L"abd", L"ABC", 0, false},  // 'A' 0x41 below 'a'
      {L"[", L"Z", 1, true},       // Z folds to 0x7A, above 0x5B
      {L"[", L"Z", 0, false},      // 0x5A below 0x5B
      {L"Icon", L"ICON", 1, false},    {L"ICON", L"Icon", 1, false},
      {L"ICON", L"Icon", 0, true},     {L"", L"a", 0, true},
      {L"a", L"", 0, false},           {L"ab", L"abc", 1, true},
      {L"\u00c4", L"\u00e4", 1, true},  // only ASCII folds
  };
  for (const Case& c : cases) {
    CStrW a(c.a);
    a.flags = c.flagsOfA;
    CStrW b(c.b);
    EXPECT_EQ(a < b, c.less) << "a=" << c.a << " b=" << c.b << " flags=" << c.flagsOfA;
  }
  // A null buffer compares as the empty text.
  CStrW none;
  CStrW empty(L"");
  EXPECT_FALSE(none < empty);
  EXPECT_FALSE(empty < none);
  EXPECT_TRUE(none == empty);
}

TEST(TStringCompare, NarrowBytesAreSigned) {
  CStrA high("\xe4");
  CStrA ascii("a");
  EXPECT_TRUE(high < ascii);  // 0xE4 is negative as a signed byte
  EXPECT_FALSE(ascii < high);
  CStrA icon("Icon");
  icon.flags = 1;
  EXPECT_TRUE(icon == CStrA("ICON"));
}

TEST(TStringNamed, CIStrWAlwaysFoldsAndCVauleStrWIsAString) {
  CIStrW a(L"Hello");
  EXPECT_EQ(a.flags & 1u, 1u);
  CStrW plain(L"hello");
  CIStrW fromPlain(plain);
  EXPECT_EQ(fromPlain.flags & 1u, 1u);
  CIStrW copy(a);
  EXPECT_EQ(copy.flags & 1u, 1u);
  copy = plain;  // assignment from a plain string keeps the folding
  EXPECT_EQ(copy.flags & 1u, 1u);
  EXPECT_FALSE(a < CIStrW(L"HELLO"));
  EXPECT_FALSE(CIStrW(L"HELLO") < a);

  CStrW* base = new CVauleStrW(L"value");
  EXPECT_STREQ(base->c_str(), L"value");
  delete base;  // through the base: the value's own destructor

  TStringPairW pair(L"zh", L"Chinese");
  EXPECT_STREQ(pair.key.c_str(), L"zh");
  EXPECT_STREQ(pair.value.c_str(), L"Chinese");
}

TEST(TStringAppend, GrowsAndHandlesItsOwnText) {
  CStrW w(L"ab");
  w += L"cd";
  w += CStrW(L"ef");
  w += L'g';
  EXPECT_STREQ(w.c_str(), L"abcdefg");
  EXPECT_EQ(w.length, 7);
  w.Append(w.c_str());
  EXPECT_STREQ(w.c_str(), L"abcdefgabcdefg");
  w.Append(L"xyz", 2);
  EXPECT_STREQ(w.c_str(), L"abcdefgabcdefgxy");
  EXPECT_EQ(w.length, 16);
}

TEST(TStringMove, StealsTheBuffer) {
  CStrW a(L"moving");
  const wchar_t* p = a.buffer;
  CStrW b(std::move(a));
  EXPECT_EQ(b.buffer, p);
  EXPECT_EQ(a.buffer, nullptr);  // NOLINT(bugprone-use-after-move)
  std::vector<CStrW> v;
  for (int i = 0; i < 100; ++i) v.emplace_back(L"x");
  EXPECT_STREQ(v[99].c_str(), L"x");
}

TEST(I64ToText, RadixTable) {
  struct Case {
    int64_t value;
    int radix;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, 10, L"0"},
      {171, 16, L"ab"},
      {35, 36, L"z"},
      {-5, 2, L"-101"},
      {INT64_MAX, 10, L"9223372036854775807"},
      {INT64_MIN, 10, L"-9223372036854775808"},
      {INT64_MIN, 2, L"-1000000000000000000000000000000000000000000000000000000000000000"},
      {INT64_MIN, 36, L"-1y2p0ij32e8e8"},
      {INT64_MAX, 36, L"1y2p0ij32e8e7"},
      {-1, 16, L"-1"},
      {UINT32_MAX, 16, L"ffffffff"},
      {10, 1, L""},
      {10, 37, L""},
  };
  for (const Case& c : cases) {
    wchar_t out[80];
    EXPECT_EQ(I64ToWStr(c.value, out, c.radix), out);
    EXPECT_STREQ(out, c.text) << c.value << " radix " << c.radix;
  }
}

TEST(I64ToText, GroupedTable) {
  struct Case {
    int64_t value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, L"0"},          {100, L"100"},        {999, L"999"},
      {1000, L"1,000"},   {100000, L"100,000"}, {1234567, L"1,234,567"},
      {-1234, L"-1,234"}, {-999, L"-999"},      {INT64_MIN, L"-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) {
    wchar_t out[40];
    EXPECT_STREQ(I64ToGroupedWStr(c.value, out), c.text) << c.value;
  }
}
