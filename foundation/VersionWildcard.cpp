#include "VersionWildcard.h"
#include "VersionWildcardDetail.h"

#include <cwchar>
#include <string>

namespace {

// One version segment: its leading digits without leading zeros.
struct Segment {
  bool valid = false;
  const wchar_t* digits = nullptr;
  size_t count = 0;
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Cuts the next segment off p (the "." after it is consumed).
Segment Cut(const wchar_t*& p) {
  Segment s;
  const wchar_t* start = p;
  while (*p && *p != L'.') ++p;
  const wchar_t* end = p;
  if (*p == L'.') ++p;
  if (start == end || !IsDigit(*start)) return s;
  s.valid = true;
  const wchar_t* d = start;
  while (d < end && IsDigit(*d)) ++d;
  const wchar_t* first = start;
  while (first + 1 < d && *first == L'0') ++first;  // "007" is 7, "0" stays 0
  s.digits = first;
  s.count = static_cast<size_t>(d - first);
  return s;
}

// Numeric comparison of two digit runs without leading zeros.
int CompareDigits(const Segment& a, const Segment& b) {
  if (a.count != b.count) return a.count < b.count ? -1 : 1;
  for (size_t i = 0; i < a.count; ++i)
    if (a.digits[i] != b.digits[i]) return a.digits[i] < b.digits[i] ? -1 : 1;
  return 0;
}

wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

// Matches pattern [p, pEnd) against the whole text; iterative, so no pattern can make it
// exponential.
bool Match(const wchar_t* p, const wchar_t* pEnd, const wchar_t* t) {
  const wchar_t* starP = nullptr;  // position after the last "*" seen
  const wchar_t* starT = nullptr;  // text position that "*" is tried up to
  while (*t) {
    if (p < pEnd && *p == L'*') {
      starP = ++p;
      starT = t;
    } else if (p < pEnd && (*p == L'?' || Fold(*p) == Fold(*t))) {
      ++p;
      ++t;
    } else if (starP) {
      p = starP;
      t = ++starT;  // let the last "*" take one more character
    } else {
      return false;
    }
  }
  while (p < pEnd && *p == L'*') ++p;
  return p == pEnd;
}

}  // namespace

bool CompareVerStr(const wchar_t* a, const wchar_t* b) {
  if (!a || !*a || !b) return false;
  static const wchar_t kZero[] = L"0";
  Segment zero;
  zero.valid = true;
  zero.digits = kZero;
  zero.count = 1;
  const wchar_t* pa = a;
  const wchar_t* pb = b;
  for (;;) {
    if (!*pb) return false;  // b has run out: it is not newer
    const bool aLeft = *pa != 0;
    const Segment sa = aLeft ? Cut(pa) : zero;
    const Segment sb = Cut(pb);
    if (!sa.valid || !sb.valid) return false;
    const int c = CompareDigits(sa, sb);
    if (c != 0) return c < 0;
  }
}

bool MatchWildcardRec(const wchar_t* pattern, const wchar_t* text, bool emptyResult) {
  if (!text) return false;
  if (!pattern || !*pattern) return emptyResult;
  return Match(pattern, pattern + wcslen(pattern), text);
}

bool MatchWildcard(const wchar_t* list, const wchar_t* text, bool emptyResult) {
  if (!text) return false;
  if (!list || !*list) return emptyResult;
  const wchar_t* end = list + wcslen(list);
  if (end[-1] == L';') --end;  // one final ";" ends the list, it adds no empty pattern
  if (end == list) return emptyResult;
  const wchar_t* p = list;
  for (;;) {
    const wchar_t* q = p;
    while (q < end && *q != L';') ++q;
    if (q == p) return true;  // an empty pattern inside the list matches every text
    if (Match(p, q, text)) return true;
    if (q >= end) return false;
    p = q + 1;
  }
}
