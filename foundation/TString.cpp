#include "TString.h"

#include "WideFormat.h"

const char gJXEmptyStrA[1] = {0};
const wchar_t gJXEmptyStrW[1] = {0};

template class TString<char, 8>;
template class TString<wchar_t, 8>;
template class TString<char, 4096>;

CVauleStrW::~CVauleStrW() = default;

int jxstr::FormatText(wchar_t* out, size_t count, const wchar_t* format, va_list args) {
  return jxplatform::FormatWideV(out, count, format, args);
}

int jxstr::FormatText(char* out, size_t count, const char* format, va_list args) {
  return jxplatform::FormatNarrowV(out, count, format, args);
}

wchar_t* I64ToWStr(int64_t value, wchar_t* out, int radix) {
  if (!out) return out;
  if (radix < 2 || radix > 36) {
    out[0] = 0;
    return out;
  }
  wchar_t* p = out;
  if (value == 0) {
    *p++ = L'0';
    *p = 0;
    return out;
  }
  // The magnitude as unsigned, so the most negative value needs no special case.
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *p++ = L'-';
    magnitude = 0 - magnitude;
  }
  // Largest power of the radix not above the magnitude, stopping before it would overflow.
  const uint64_t r = static_cast<uint64_t>(radix);
  uint64_t power = 1;
  while (power <= magnitude / r) power *= r;
  for (; power > 0; power /= r) {
    const unsigned digit = static_cast<unsigned>(magnitude / power);
    magnitude %= power;
    *p++ = static_cast<wchar_t>(digit < 10 ? L'0' + digit : L'a' + (digit - 10));
  }
  *p = 0;
  return out;
}

wchar_t* I64ToGroupedWStr(int64_t value, wchar_t* out) {
  if (!out) return out;
  wchar_t digits[72];
  I64ToWStr(value, digits, 10);
  const wchar_t* s = digits;
  wchar_t* p = out;
  if (*s == L'-') *p++ = *s++;
  const int d = static_cast<int>(wcslen(s));
  int i = 0;
  const int head = d % 3;
  if (head != 0) {
    for (; i < head; ++i) *p++ = s[i];
    if (d > 3) *p++ = L',';
  }
  while (i < d) {
    for (int k = 0; k < 3; ++k) *p++ = s[i++];
    if (i < d) *p++ = L',';
  }
  *p = 0;
  return out;
}
