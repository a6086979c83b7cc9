#include <gtest/gtest.h>

#include <string>

#include "VersionWildcard.h"
#include "VersionWildcardDetail.h"

TEST(CompareVerStr, Table) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool newer;
  };
  const Case cases[] = {
      {L"1.0.9", L"1.0.10", true},
      {L"1.0.10", L"1.0.9", false},
      {L"2.0", L"2.0", false},
      {L"", L"1.0", false},
      {L"1.2", L"", false},
      {L"1.2", L"1.3beta", true},  // a segment reads its leading digits
      {L"1.3beta", L"1.3", false},
      {L"1.x", L"1.2", false},  // no leading digit: false
      {L"1.2", L"1.x", false},
      {L"1..2", L"1.1.3", false},  // an empty segment
      // A missing segment counts as 0.
      {L"1.2", L"1.2.1", true},
      {L"1.2.1", L"1.2", false},
      {L"1.2", L"1.2.0", false},
      {L"1.2.0", L"1.2", false},
      {L"1.2", L"1.2.0.0.1", true},
      {L"1.2", L"1.2.x", false},
      // No 32-bit wrap: long digit runs compare as numbers.
      {L"1.2147483647", L"1.2147483648", true},
      {L"1.4294967296", L"1.1", false},
      {L"1.99999999999999999999", L"1.100000000000000000000", true},
      {L"1.007", L"1.7", false},
      {L"1.007", L"1.8", true},
      {L"10", L"9", false},
      {L"9", L"10", true},
      {L"3.1.4", L"3.2", true},
      {L"3.2", L"3.1.9", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareVerStr(c.a, c.b), c.newer) << "a=" << c.a << " b=" << c.b;
  EXPECT_FALSE(CompareVerStr(nullptr, L"1"));
  EXPECT_FALSE(CompareVerStr(L"1", nullptr));
  const std::wstring longSeg = L"1." + std::wstring(200, L'9');
  EXPECT_TRUE(CompareVerStr(L"1.5", longSeg.c_str()));
}

TEST(MatchWildcard, Table) {
  struct Case {
    const wchar_t* list;
    const wchar_t* text;
    bool emptyResult;
    bool match;
  };
  const Case cases[] = {
      {L"*Glimmora*", L"Software\\glimmora\\GlimmoraShows", true, true},
      {L"*Glimmora*", L"Vendor\\GLIMMORATOOLS", true, true},
      {L"*Glimmora*", L"Vendor\\Veltrabox", true, false},
      {L"Veltrabox;GlimmoraShows", L"GlimmoraShows", true, true},
      {L"Veltrabox;GlimmoraShows", L"GlimmoraTools", true, false},
      {L"a?c", L"abc", true, true},
      {L"a?c", L"abcd", true, false},
      {L"a?c", L"ac", true, false},
      {L"*", L"", true, true},
      {L"", L"anything", true, true},
      {L"", L"anything", false, false},
      {L";", L"x", false, false},
      {L"a;", L"a", false, true},
      {L"a;", L"b", false, false},  // one final ";" adds no empty pattern
      {L"a;;", L"b", false, true},  // an empty pattern inside the list matches
      {L";a", L"b", false, true},
      // Plain wildcard matching: text after the last literal is examined...
      {L"*.c", L"main.cpp", true, false},
      {L"*.c", L"main.c", true, true},
      {L"*x", L"xax", true, true},
      {L"*x", L"xa", true, false},
      // ...a double star matches only what a single one does...
      {L"a**b", L"acb", true, true},
      {L"a**b", L"acd", true, false},
      {L"a**b", L"a", true, false},
      // ...and a pattern left over at the end of the text must be stars only.
      {L"a*b", L"a", true, false},
      {L"a*", L"a", true, true},
      {L"a***", L"a", true, true},
      {L"*a*b*c*", L"xxAyyBzzC", true, true},
      {L"*a*b*c*", L"xxAyyCzzB", true, false},
      {L"?*?", L"a", true, false},
      {L"?*?", L"ab", true, true},
      {L"\u00c4*", L"\u00e4x", true, false},  // only ASCII letters fold
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchWildcard(c.list, c.text, c.emptyResult), c.match)
        << "list=" << c.list << " text=" << c.text;
  EXPECT_FALSE(MatchWildcard(L"*", nullptr, true));
  EXPECT_TRUE(MatchWildcard(nullptr, L"x", true));
}

TEST(MatchWildcardRec, SinglePatternRules) {
  EXPECT_FALSE(MatchWildcardRec(L"*", nullptr, true));
  EXPECT_TRUE(MatchWildcardRec(nullptr, L"x", true));
  EXPECT_FALSE(MatchWildcardRec(L"", L"x", false));
  EXPECT_TRUE(MatchWildcardRec(L"A;B", L"a;b", false));  // ";" is an ordinary character here
  EXPECT_TRUE(MatchWildcardRec(L"*.JPG", L"photo.jpg", false));
  // Many stars against a long near-miss stays fast (no exponential backtracking).
  const std::wstring text(5000, L'a');
  EXPECT_FALSE(MatchWildcardRec(L"*a*a*a*a*a*a*a*a*b", text.c_str(), false));
}
