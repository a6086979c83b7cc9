#include "WideFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <type_traits>
#include <vector>

namespace jxplatform {
namespace {

// Appends to a growable buffer that starts on the caller's stack.
template <typename C>
class Sink {
 public:
  Sink(C* stack, size_t stackCount) : data_(stack), cap_(stackCount) {}
  void Put(C c) {
    if (len_ + 1 >= cap_) Grow();
    data_[len_++] = c;
  }
  void Put(const char* ascii) {
    while (*ascii) Put(static_cast<C>(*ascii++));
  }
  const C* Finish() {
    if (len_ + 1 > cap_) Grow();
    data_[len_] = 0;
    return data_;
  }

 private:
  void Grow() {
    std::vector<C> bigger((cap_ + 16) * 2);
    std::copy(data_, data_ + len_, bigger.begin());
    heap_.swap(bigger);
    data_ = heap_.data();
    cap_ = heap_.size();
  }
  C* data_;
  size_t cap_;
  size_t len_ = 0;
  std::vector<C> heap_;
};

template <typename C>
bool IsFlag(C c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'';
}

template <typename C>
bool IsDigit(C c) {
  return c >= '0' && c <= '9';
}

template <typename C>
bool IsIntConversion(C c) {
  return c == 'd' || c == 'i' || c == 'o' || c == 'u' || c == 'x' || c == 'X';
}

// One pass over a format. wide selects the meaning of %s/%c without a size prefix.
template <typename C>
void Translate(const C* f, Sink<C>& out, bool wide) {
  while (*f) {
    if (*f != '%') {
      out.Put(*f++);
      continue;
    }
    out.Put(*f++);
    if (*f == '%') {
      out.Put(*f++);
      continue;
    }
    while (IsFlag(*f)) out.Put(*f++);
    if (*f == '*') {
      out.Put(*f++);
    } else {
      while (IsDigit(*f)) out.Put(*f++);
    }
    if (*f == '.') {
      out.Put(*f++);
      if (*f == '*') {
        out.Put(*f++);
      } else {
        while (IsDigit(*f)) out.Put(*f++);
      }
    }
    // Size prefix: the Windows ones are read here, the C ones are kept as written.
    enum class Size { None, Short, Long, I64, I32, IPtr, Other } size = Size::None;
    const C* prefixStart = f;
    if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
      size = Size::I64;
      f += 3;
    } else if (f[0] == 'I' && f[1] == '3' && f[2] == '2') {
      size = Size::I32;
      f += 3;
    } else if (f[0] == 'I') {
      size = Size::IPtr;
      f += 1;
    } else if (f[0] == 'h' && f[1] != 'h') {
      size = Size::Short;
      f += 1;
    } else if ((f[0] == 'l' && f[1] != 'l') || f[0] == 'w') {
      size = Size::Long;
      f += 1;
    } else {
      while (*f == 'h' || *f == 'l' || *f == 'L' || *f == 'q' || *f == 'j' || *f == 'z' ||
             *f == 't')
        ++f;
      if (f != prefixStart) size = Size::Other;
    }
    const C conv = *f;
    if (!conv) {  // a format that ends inside a conversion: keep what was there
      for (const C* p = prefixStart; p != f; ++p) out.Put(*p);
      break;
    }
    ++f;
    if (conv == 's' || conv == 'S' || conv == 'c' || conv == 'C') {
      const bool upper = conv == 'S' || conv == 'C';
      // Windows: without a prefix, lower case is the format's own width and upper case the other.
      bool argWide;
      if (size == Size::Short)
        argWide = false;
      else if (size == Size::Long)
        argWide = true;
      else
        argWide = upper ? !wide : wide;
      const bool isString = conv == 's' || conv == 'S';
      out.Put(argWide ? (isString ? "ls" : "lc") : (isString ? "s" : "c"));
      continue;
    }
    switch (size) {
      case Size::I64:
        if (IsIntConversion(conv)) out.Put("ll");
        break;
      case Size::I32:
        break;
      case Size::IPtr:
        if (IsIntConversion(conv)) out.Put("z");
        break;
      case Size::Short:
        out.Put('h');
        break;
      case Size::Long:
        if (*prefixStart == 'l') out.Put('l');  // %ws on a number means nothing: drop it
        break;
      case Size::Other:
        for (const C* p = prefixStart; p != f - 1; ++p) out.Put(*p);
        break;
      case Size::None:
        break;
    }
    out.Put(conv);
  }
}

}  // namespace

std::wstring TranslateWideFormat(const wchar_t* format) {
  if (!format) return std::wstring();
  wchar_t stack[256];
  Sink<wchar_t> sink(stack, 256);
  Translate(format, sink, true);
  return std::wstring(sink.Finish());
}

std::string TranslateNarrowFormat(const char* format) {
  if (!format) return std::string();
  char stack[256];
  Sink<char> sink(stack, 256);
  Translate(format, sink, false);
  return std::string(sink.Finish());
}

namespace {

int RuntimeFormat(wchar_t* out, size_t count, const wchar_t* format, va_list args) {
  // glibc's vswprintf fails (-1) rather than cutting when the text does not fit.
  return vswprintf(out, count, format, args);
}

int RuntimeFormat(char* out, size_t count, const char* format, va_list args) {
  return vsnprintf(out, count, format, args);
}

template <typename C>
int FormatV(C* out, size_t count, const C* format, va_list args) {
  if (!format || !out || count == 0) return -1;
  C stack[512];
  Sink<C> sink(stack, 512);
  Translate(format, sink, std::is_same_v<C, wchar_t>);
  const int n = RuntimeFormat(out, count, sink.Finish(), args);
  if (n < 0 || static_cast<size_t>(n) >= count) {
    out[0] = 0;
    return -1;
  }
  return n;
}

}  // namespace

int FormatWideV(wchar_t* out, size_t count, const wchar_t* format, va_list args) {
  return FormatV(out, count, format, args);
}

int FormatNarrowV(char* out, size_t count, const char* format, va_list args) {
  return FormatV(out, count, format, args);
}

bool FormatWideString(std::wstring& out, const wchar_t* format, va_list args) {
  if (!format) return false;
  const std::wstring translated = TranslateWideFormat(format);
  // A memory stream measures for us: vswprintf cannot tell a short buffer from a bad argument.
  wchar_t* data = nullptr;
  size_t size = 0;
  FILE* stream = open_wmemstream(&data, &size);
  if (!stream) return false;
  va_list copy;
  va_copy(copy, args);
  const int n = vfwprintf(stream, translated.c_str(), copy);
  va_end(copy);
  fclose(stream);
  const bool ok = n >= 0;
  if (ok) out.assign(data, size);
  free(data);
  return ok;
}

std::wstring TranslateWideScanFormat(const wchar_t* format) {
  if (!format) return std::wstring();
  std::wstring out;
  for (const wchar_t* p = format; *p;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == L'%') {
      out += *p++;
      continue;
    }
    if (*p == L'*') out += *p++;
    while (*p >= L'0' && *p <= L'9') out += *p++;
    std::wstring length;
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      length = L"ll";
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      p += 3;
    } else if (p[0] == L'I') {
      length = sizeof(void*) == 8 ? L"l" : L"";
      p += 1;
    } else {
      while (*p && std::wcschr(L"hlLjztq", *p)) length += *p++;
    }
    const wchar_t conv = *p;
    if (!conv) break;
    ++p;
    const bool text = conv == L's' || conv == L'c' || conv == L'[';
    if (text) {
      // Wide unless narrow was asked for with 'h'.
      out += length == L"h" ? L"" : L"l";
      out += conv;
    } else if (conv == L'S' || conv == L'C') {
      out += length == L"l" || length == L"w" ? L"l" : L"";
      out += conv == L'S' ? L's' : L'c';
    } else {
      out += length;
      out += conv;
    }
    if (conv == L'[') {
      if (*p == L'^') out += *p++;
      if (*p == L']') out += *p++;
      while (*p && *p != L']') out += *p++;
      if (*p) out += *p++;
    }
  }
  return out;
}

int ScanWideV(const wchar_t* text, const wchar_t* format, va_list args) {
  if (!text || !format) return 0;
  const std::wstring translated = TranslateWideScanFormat(format);
  return std::vswscanf(text, translated.c_str(), args);
}

}  // namespace jxplatform
