#include "ConsoleText.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace jxconsole {

namespace {
// Length in bytes of the first maxChars UTF-8 characters, and their count.
std::size_t Utf8Prefix(const std::string& text, int maxChars, int* chars) {
  std::size_t i = 0;
  int n = 0;
  while (i < text.size() && n < maxChars) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 1;
    if (i + len > text.size()) len = text.size() - i;
    i += len;
    ++n;
  }
  *chars = n;
  return i;
}
}  // namespace

std::string EscCode(const char* code) { return std::string("\033[") + code + "m"; }

std::string PadNumber(std::int64_t value, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*" PRId64, width, value);
  return buf;
}

std::string AddSuffix(double value, const char* suffix) {
  const std::size_t suffixLen = suffix ? std::strlen(suffix) : 0;
  if (value < 0.001) return std::string(6 + suffixLen, ' ');
  static const char* const kPrefix[] = {"kB", "MB", "GB", "TB", "PB"};
  int i = 0;
  value /= 1000.0;
  while (std::fabs(value) >= 1000.0 && i < 4) {
    value /= 1000.0;
    ++i;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4.*f%s%s", value < 99 ? 1 : 0, value, kPrefix[i],
                suffix ? suffix : "");
  return buf;
}

std::string ColorText(const std::string& text, int color) {
  if (text.find_first_not_of(' ') == std::string::npos) return text;
  char buf[16];
  std::snprintf(buf, sizeof buf, "\033[3%dm", color);
  return buf + text + "\033[39m";
}

std::string ProgressBar(int progress, int color, const char* caption) {
  const int kWidth = 35;
  int done = (progress * kWidth + 500) / 1000;
  if (done < 0) done = 0;
  if (done > kWidth) done = kWidth;
  char buf[64];
  if (caption) {
    std::string text = FitText(caption, kWidth);
    int chars = 0;
    std::size_t split = Utf8Prefix(text, done, &chars);
    const int textColor = (color == 0 || color == 4) ? 7 : 0;
    std::snprintf(buf, sizeof buf, "\033[4%d;3%dm", color, textColor);
    return buf + text.substr(0, split) + "\033[40m\033[37m" + text.substr(split) + "\033[49;39m";
  }
  std::snprintf(buf, sizeof buf, "\033[3%dm", color);
  return buf + std::string(static_cast<std::size_t>(done), '-') +
         std::string(static_cast<std::size_t>(kWidth - done), '#') + EscCode("39");
}

std::string SafeConsoleText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      out += '?';
    } else if (c == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      out += '?';  // C1 controls such as the single-byte CSI
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string FitText(const std::string& text, int maxChars) {
  int chars = 0;
  std::string out = text.substr(0, Utf8Prefix(text, maxChars, &chars));
  if (chars < maxChars) out.append(static_cast<std::size_t>(maxChars - chars), ' ');
  return out;
}

std::string Format(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

}  // namespace jxconsole
