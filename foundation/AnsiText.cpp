#include "AnsiText.h"

#include <cstring>
#include <cwchar>

#include "CodePage.h"

int AnsiToTString(const char* ansi, TString<wchar_t, 8>& str) {
  if (!ansi) {
    str = L"";
    return 0;
  }
  const int size = static_cast<int>(std::strlen(ansi)) + 1;
  wchar_t* buf = str.SetBuffer(size, nullptr, 0);
  if (!buf || str.capacity < size) return 0;
  buf[0] = 0;
  const int n = jxplatform::MultiByteToWide(jxplatform::AnsiCodePage(), ansi, -1, buf, size);
  if (n <= 0) {
    buf[0] = 0;
    str.length = 0;
    return 0;
  }
  str.length = static_cast<int32_t>(std::wcslen(buf));
  return str.length;
}

int AnsiToWide(const char* ansi, wchar_t* out, int32_t size) {
  if (!ansi || !out || size <= 0) return 0;
  const int n = jxplatform::MultiByteToWide(jxplatform::AnsiCodePage(), ansi, -1, out, size);
  return n > 0 ? n - 1 : 0;
}

int WideToAnsi(const wchar_t* wide, char* out, int32_t size) {
  if (!wide || !out || size <= 0) return 0;
  const int n = jxplatform::WideToMultiByte(jxplatform::AnsiCodePage(), wide, -1, out, size);
  return n > 0 ? n - 1 : 0;
}
