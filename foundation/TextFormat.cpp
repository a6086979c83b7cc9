#include "TextFormat.h"
#include "TextFormatDetail.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

#include "CLocale.h"
#include "WideFormat.h"
#include "private/Saturate.h"

using jxnum::ClampToInt32;

namespace {

// Whole numbers of seconds or milliseconds from a double: NaN gives 0 and values beyond 2^62
// saturate, so a huge float never wraps into a negative count.
int64_t SaturateToInt64(double v) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return static_cast<int64_t>(kLimit);
  if (v <= -kLimit) return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(v);
}

// Copies text into out when it fits with its terminator; otherwise leaves an empty text.
int CopyIfFits(const std::wstring& text, wchar_t* out, int32_t size) {
  if (!out || size <= 0) return 0;
  if (static_cast<int64_t>(text.size()) + 1 > size) {
    out[0] = 0;
    return 0;
  }
  std::wmemcpy(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

std::wstring FormatW(const wchar_t* format, ...) {
  jxplatform::CLocaleScope cLocale;
  va_list args;
  va_start(args, format);
  std::wstring out;
  if (!jxplatform::FormatWideString(out, format, args)) out.clear();
  va_end(args);
  return out;
}

QString FormatQ(const char* format, ...) {
  jxplatform::CLocaleScope cLocale;
  char buf[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return QString();
  return QString::fromLatin1(buf, n);
}

// Whole seconds split into hours, minutes and seconds.
struct HMS {
  bool negative;
  int64_t hours;
  int minutes;
  int seconds;
};

HMS SplitWhole(int64_t total) {
  HMS r{};
  r.negative = total < 0;
  const uint64_t t = r.negative ? static_cast<uint64_t>(-total) : static_cast<uint64_t>(total);
  r.hours = static_cast<int64_t>(t / 3600);
  r.minutes = static_cast<int>((t / 60) % 60);
  r.seconds = static_cast<int>(t % 60);
  return r;
}

}  // namespace

// ---- buffer formatting ----

int AppendFormatA(char* buf, int32_t size, const char* format, ...) {
  if (!buf || size <= 0) return 0;
  const int len = static_cast<int>(strnlen(buf, static_cast<size_t>(size)));
  if (len + 1 >= size) return 0;
  jxplatform::CLocaleScope cLocale;
  va_list args;
  va_start(args, format);
  const int n = jxplatform::FormatNarrowV(buf + len, static_cast<size_t>(size - len), format, args);
  va_end(args);
  if (n < 0) {
    buf[len] = 0;
    return len - 1;
  }
  return len + n;
}

int ScanFormatW(const wchar_t* text, const wchar_t* format, ...) {
  if (!text || !format) return 0;
  jxplatform::CLocaleScope cLocale;
  va_list args;
  va_start(args, format);
  const int n = jxplatform::ScanWideV(text, format, args);
  va_end(args);
  return n;
}

// ---- numbers and times ----

void FormatSizeText(int64_t bytes, wchar_t* out, int32_t size, bool exact) {
  if (!out || size <= 0) return;
  std::wstring text;
  if (bytes <= 0) {
    text = L"0";
  } else {
    const float k = static_cast<float>(bytes / 1024);
    if (k >= 1048576.0f)
      text = FormatW(L"%.2fG", static_cast<double>(k * 9.536743e-7f));
    else if (k >= 1024.0f)
      text = FormatW(L"%.2fM", static_cast<double>(k / 1024.0f));
    else if (k >= 1.0f)
      text = FormatW(L"%dK", static_cast<int>(k));
    else
      text = L"1K";
  }
  if (exact && bytes > 0) {
    wchar_t grouped[32];
    text += L" (";
    text += I64ToGroupedWStr(bytes, grouped);
    text += L")";
  }
  CopyIfFits(text, out, size);
}

void SplitSeconds(float seconds, int* hours, int* minutes, float* secs) {
  const double s = static_cast<double>(seconds);
  const int64_t t = std::isfinite(s) ? SaturateToInt64(std::trunc(s)) : 0;
  if (hours) *hours = ClampToInt32(t / 3600);
  if (minutes) *minutes = static_cast<int>((t / 60) % 60);
  if (secs) *secs = static_cast<float>(static_cast<double>(t % 60) + (s - std::trunc(s)));
}

int SecondsToText(float seconds, wchar_t* out, int32_t size, bool wholeSeconds, wchar_t separator) {
  if (!out || size <= 0) return 0;
  const double s = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
  std::wstring text;
  // Round first, then split, so a rounded-up 60 carries into the minutes.
  if (wholeSeconds) {
    const HMS t = SplitWhole(SaturateToInt64(std::nearbyint(s)));
    text = FormatW(L"%s%02lld%c%02d%c%02d", t.negative ? L"-" : L"",
                   static_cast<long long>(t.hours), separator, t.minutes, separator, t.seconds);
  } else {
    const int64_t ms = SaturateToInt64(std::nearbyint(s * 1000.0));
    const HMS t = SplitWhole(ms / 1000);
    const int frac = static_cast<int>((ms < 0 ? -ms : ms) % 1000);
    text =
        FormatW(L"%s%02lld%c%02d%c%02d.%03d", t.negative || ms < 0 ? L"-" : L"",
                static_cast<long long>(t.hours), separator, t.minutes, separator, t.seconds, frac);
  }
  for (auto& c : text)
    if (c == L',') c = L'.';
  return CopyIfFits(text, out, size);
}

bool HMSStrToSecond(const wchar_t* text, float* seconds) {
  if (!text || !*text) return false;
  bool digits = true;
  for (const wchar_t* p = text; *p; ++p)
    if (*p < L'0' || *p > L'9') digits = false;
  if (digits) {
    if (seconds) *seconds = static_cast<float>(std::wcstod(text, nullptr));
    return true;
  }
  jxplatform::CLocaleScope cLocale;
  if (!std::wcschr(text, L':')) {
    float v = 0;
    if (std::swscanf(text, L"%f", &v) != 1) return false;
    if (seconds) *seconds = v;
    return true;
  }
  int h = 0, m = 0;
  float s = 0;
  if (std::swscanf(text, L"%d:%d:%f", &h, &m, &s) != 3) return false;
  if (h < 0 || h > 99 || m < 0 || m > 59) return false;
  if (seconds) *seconds = static_cast<float>(h * 3600 + m * 60) + s;
  return true;
}

QString SecondToHMSStr(float seconds) {
  wchar_t buf[32];
  const int n = SecondsToText(seconds, buf, 32, true, L':');
  return QString::fromWCharArray(buf, n);
}

QString SecondToLenStr(float seconds) {
  const double s = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
  const HMS t = SplitWhole(SaturateToInt64(std::nearbyint(s)));
  const char* sign = t.negative ? "-" : "";
  if (t.hours)
    return FormatQ("%s%02lld:%02d:%02d", sign, static_cast<long long>(t.hours), t.minutes,
                   t.seconds);
  if (t.minutes) return FormatQ("%s%02d:%02d", sign, t.minutes, t.seconds);
  return FormatQ("%s%ds", sign, t.seconds);
}

QString MSToMPStr(int32_t milliseconds, bool showFractions) {
  const int64_t ms = milliseconds;
  const char* sign = ms < 0 ? "-" : "";
  const int64_t a = ms < 0 ? -ms : ms;
  if (showFractions && a % 1000 != 0) {
    // Hundredths, rounded half up on the exact count; the carry reaches the minutes.
    const int64_t cs = (a + 5) / 10;
    const HMS t = SplitWhole(cs / 100);
    const int frac = static_cast<int>(cs % 100);
    if (t.hours)
      return FormatQ("%s%lld:%02d:%02d.%02d", sign, static_cast<long long>(t.hours), t.minutes,
                     t.seconds, frac);
    return FormatQ("%s%02d:%02d.%02d", sign, t.minutes, t.seconds, frac);
  }
  const HMS t = SplitWhole(SaturateToInt64(std::nearbyint(static_cast<double>(a) / 1000.0)));
  if (t.hours)
    return FormatQ("%s%lld:%02d:%02d", sign, static_cast<long long>(t.hours), t.minutes, t.seconds);
  return FormatQ("%s%02d:%02d", sign, t.minutes, t.seconds);
}

QString rgb2HexStr(const QColor& color) {
  return FormatQ("#%02x%02x%02x", color.red(), color.green(), color.blue());
}
