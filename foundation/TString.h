#pragma once
// The library's own string: a heap buffer of characters with a length, a capacity and a flag
// word. Users read buffer, length, capacity and flags directly.
//
//   capacity 0 means the buffer is borrowed (or there is none): it is never freed.
//   flags bit 0 (kNoCase) makes comparisons fold ASCII A-Z to lower case.
//
// Three instances are built into the library: TString<char,8> (CStrA), TString<wchar_t,8>
// (CStrW) and TString<char,4096> (the line buffer of the text files).
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <QMetaType>
#include <QString>

#include "jxcore_export.h"

// The one shared empty text that a string without a buffer reads as.
extern JXCORE_EXPORT const char gJXEmptyStrA[1];
extern JXCORE_EXPORT const wchar_t gJXEmptyStrW[1];

namespace jxstr {
inline const char* EmptyText(const char*) { return gJXEmptyStrA; }
inline const wchar_t* EmptyText(const wchar_t*) { return gJXEmptyStrW; }

template <typename T>
inline int Measure(const T* s) {
  return s ? static_cast<int>(std::char_traits<T>::length(s)) : 0;
}

// The unit compared: narrow characters as signed 8-bit values, wide ones unsigned.
inline int CompareUnit(char c) { return static_cast<signed char>(c); }
inline uint32_t CompareUnit(wchar_t c) { return static_cast<uint32_t>(c); }

template <typename T>
inline auto FoldUnit(T c, bool fold) {
  if (fold && c >= T('A') && c <= T('Z')) c = static_cast<T>(c + (T('a') - T('A')));
  return CompareUnit(c);
}

template <bool Fold, typename T>
inline int CompareImpl(const T* a, const T* b) {
  for (;; ++a, ++b) {
    if (*a == *b) {  // the usual case, which needs no folding
      if (*a == 0) return 0;
      continue;
    }
    const auto ca = FoldUnit(*a, Fold);
    const auto cb = FoldUnit(*b, Fold);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

// <0, 0, >0 like strcmp; null pointers read as the empty text.
template <typename T>
inline int Compare(const T* a, const T* b, bool fold) {
  static const T zero = 0;
  if (!a) a = &zero;
  if (!b) b = &zero;
  return fold ? CompareImpl<true>(a, b) : CompareImpl<false>(a, b);
}

// printf-style formatting with the library's (Windows) conventions into out, count characters
// with the terminator: the characters written, or -1 when the format fails or the text does not
// fit. What TString::Format measures with.
JXCORE_EXPORT int FormatText(wchar_t* out, size_t count, const wchar_t* format, va_list args);
JXCORE_EXPORT int FormatText(char* out, size_t count, const char* format, va_list args);
}  // namespace jxstr

template <typename T, int N>
class JXCORE_EXPORT TString {
 public:
  static_assert(N > 0, "allocation step must be positive");
  using CharType = T;
  static constexpr int kStep = N;
  static constexpr uint32_t kNoCase = 1u;     // flags bit 0: compare without regard to ASCII case
  static constexpr uint32_t kReserved = 2u;   // flags bit 1: cleared by Empty
  static constexpr int kFormatLimit = 16384;  // formatted texts stay below this many characters

  T* buffer;
  int32_t length;
  int32_t capacity;
  uint32_t flags;

  TString() : buffer(nullptr), length(0), capacity(0), flags(0) {}
  // A null text gives the empty string; "" allocates a buffer of one step.
  TString(const T* text);  // NOLINT: implicit on purpose, C strings stand in for strings
  // At most count characters of text (count < 0: up to the terminator).
  TString(const T* text, int count);
  TString(const TString& other);
  TString(TString&& other) noexcept;
  virtual ~TString();

  // Virtual slots in this order: Init, destructor, SetBuffer, Empty.
  // Clears the fields without freeing anything (for raw memory).
  virtual void Init();
  // Grows to the next step above size when size exceeds the capacity (else keeps the buffer),
  // then copies from source unless it is null or the buffer itself: count > 0 characters (cut
  // to the capacity), or with count <= 0 up to the terminator within size. Returns the buffer.
  // Growing while keeping the text: SetBuffer(newSize, buffer, length).
  virtual T* SetBuffer(int size, const T* source, int count);
  // Frees an owned buffer; flags bit 0 survives, bit 1 is cleared.
  virtual void Empty();

  TString& operator=(const TString& other);
  TString& operator=(TString&& other) noexcept;
  TString& operator=(const T* text);

  // printf-style; wide formats follow the Windows conventions (see WideFormat.h).
  // Returns the characters formatted; 0 or -1 (empty result, failure, 16384 characters or more)
  // leaves the text as it was.
  int Format(const T* format, ...);
  int FormatV(const T* format, va_list args);

  // The flag of the left operand decides whether ASCII case is folded.
  bool operator<(const TString& other) const {
    return jxstr::Compare(buffer, other.buffer, (flags & kNoCase) != 0) < 0;
  }
  // Three-way comparison with this string's flag deciding.
  int Compare(const T* text) const { return jxstr::Compare(buffer, text, (flags & kNoCase) != 0); }
  int Compare(const TString& other) const { return Compare(other.buffer); }
  bool operator==(const TString& other) const { return Compare(other.buffer) == 0; }
  bool operator!=(const TString& other) const { return Compare(other.buffer) != 0; }
  bool operator==(const T* text) const { return Compare(text) == 0; }
  bool operator!=(const T* text) const { return Compare(text) != 0; }

  // The text, or the shared empty text when there is no buffer: never null.
  const T* c_str() const { return buffer ? buffer : jxstr::EmptyText(buffer); }
  const T* GetText() const { return c_str(); }
  static const T* SharedEmpty() { return jxstr::EmptyText(static_cast<const T*>(nullptr)); }
  int GetLength() const { return length; }
  bool IsEmpty() const { return !buffer || buffer[0] == 0; }
  bool IsNoCase() const { return (flags & kNoCase) != 0; }

  // Appends count characters of text (count < 0: up to the terminator); text may point into
  // this string.
  TString& Append(const T* text, int count = -1);
  TString& operator+=(const T* text) { return Append(text); }
  TString& operator+=(const TString& other) {
    return Append(other.c_str(), other.length > 0 ? other.length : -1);
  }
  TString& operator+=(T c) { return Append(&c, 1); }

  // Capacity that SetBuffer and the constructors give a request of size characters.
  static int RoundCapacity(int size) { return size - size % N + N; }
};

// ---- definitions (instantiated in the library for the three instances below) ----

template <typename T, int N>
TString<T, N>::TString(const T* text) : buffer(nullptr), length(0), capacity(0), flags(0) {
  if (!text) return;
  const int n = jxstr::Measure(text);
  // Count 0 copies up to the terminator: "" still gets a buffer of one step.
  TString::SetBuffer(n + 1, text, n);
}

template <typename T, int N>
TString<T, N>::TString(const T* text, int count)
    : buffer(nullptr), length(0), capacity(0), flags(0) {
  if (!text) return;
  int n = 0;
  if (count < 0) {
    n = jxstr::Measure(text);
  } else {
    while (n < count && text[n]) ++n;
  }
  TString::SetBuffer(n + 1, text, n);
}

template <typename T, int N>
TString<T, N>::TString(const TString& other) : buffer(nullptr), length(0), capacity(0), flags(0) {
  const int n = other.length > 0 ? other.length : jxstr::Measure(other.buffer);
  if (n >= 1) TString::SetBuffer(n + 1, other.buffer, n);
  flags = other.flags;
}

template <typename T, int N>
TString<T, N>::TString(TString&& other) noexcept
    : buffer(other.buffer), length(other.length), capacity(other.capacity), flags(other.flags) {
  other.buffer = nullptr;
  other.length = 0;
  other.capacity = 0;
}

template <typename T, int N>
TString<T, N>::~TString() {
  if (capacity != 0) delete[] buffer;
  buffer = nullptr;
  length = 0;
  capacity = 0;
}

template <typename T, int N>
void TString<T, N>::Init() {
  buffer = nullptr;
  length = 0;
  capacity = 0;
  flags = 0;
}

template <typename T, int N>
T* TString<T, N>::SetBuffer(int size, const T* source, int count) {
  T* fresh = nullptr;
  int cap = capacity;
  if (size > capacity) {
    cap = RoundCapacity(size);
    fresh = new T[cap];
    fresh[0] = 0;
  }
  T* target = fresh ? fresh : buffer;
  // A kept borrowed buffer (capacity 0) is never written to.
  if (source && source != target && target && cap > 0) {
    int n;
    if (count > 0) {
      n = count < cap - 1 ? count : cap - 1;
    } else {
      const int limit = (size < cap ? size : cap) - 1;
      n = 0;
      while (n < limit && source[n]) ++n;
    }
    // The source may lie inside the kept buffer: move, don't copy.
    std::memmove(target, source, sizeof(T) * static_cast<size_t>(n));
    target[n] = 0;
    length = n;
  }
  if (fresh) {
    if (capacity != 0) delete[] buffer;
    buffer = fresh;
    capacity = cap;
  }
  return buffer;
}

template <typename T, int N>
void TString<T, N>::Empty() {
  if (capacity != 0) delete[] buffer;
  buffer = nullptr;
  length = 0;
  capacity = 0;
  flags &= ~kReserved;
}

template <typename T, int N>
TString<T, N>& TString<T, N>::operator=(const TString& other) {
  if (this == &other) return *this;
  const int n = other.length > 0 ? other.length : jxstr::Measure(other.buffer);
  if (!other.buffer || n == 0)
    Empty();
  else
    SetBuffer(n + 1, other.buffer, n);
  flags = other.flags;
  return *this;
}

template <typename T, int N>
TString<T, N>& TString<T, N>::operator=(TString&& other) noexcept {
  if (this == &other) return *this;
  if (capacity != 0) delete[] buffer;
  buffer = other.buffer;
  length = other.length;
  capacity = other.capacity;
  flags = other.flags;
  other.buffer = nullptr;
  other.length = 0;
  other.capacity = 0;
  return *this;
}

template <typename T, int N>
TString<T, N>& TString<T, N>::operator=(const T* text) {
  const int n = jxstr::Measure(text);
  if (n == 0) {
    Empty();
  } else if (buffer && text >= buffer && text < buffer + (capacity ? capacity : length + 1)) {
    TString copy(text, n);  // text lies inside this string
    SetBuffer(n + 1, copy.buffer, n);
  } else {
    SetBuffer(n + 1, text, n);
  }
  return *this;
}

template <typename T, int N>
int TString<T, N>::Format(const T* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = FormatV(format, args);
  va_end(args);
  return n;
}

template <typename T, int N>
int TString<T, N>::FormatV(const T* format, va_list args) {
  // Measure in a scratch buffer first, then copy: the arguments may point into this string,
  // whose buffer may be replaced below.
  T scratch[kFormatLimit];
  va_list copy;
  va_copy(copy, args);
  const int n = jxstr::FormatText(scratch, kFormatLimit, format, copy);
  va_end(copy);
  if (n <= 0) return n < 0 ? -1 : 0;
  SetBuffer(n + 1, nullptr, 0);
  std::memcpy(buffer, scratch, sizeof(T) * static_cast<size_t>(n));
  buffer[n] = 0;
  length = n;
  return n;
}

template <typename T, int N>
TString<T, N>& TString<T, N>::Append(const T* text, int count) {
  if (!text) return *this;
  int n = 0;
  if (count < 0) {
    n = jxstr::Measure(text);
  } else {
    while (n < count && text[n]) ++n;
  }
  if (n == 0) return *this;
  const int old = buffer ? (length > 0 ? length : jxstr::Measure(buffer)) : 0;
  const bool inside = buffer && text >= buffer && text < buffer + (capacity ? capacity : old + 1);
  if (inside) {
    TString copy(text, n);
    return Append(copy.buffer, n);
  }
  if (old + n + 1 > capacity) SetBuffer(old + n + 1, buffer, old);
  std::memcpy(buffer + old, text, sizeof(T) * static_cast<size_t>(n));
  buffer[old + n] = 0;
  length = old + n;
  return *this;
}

// The instances built into the library.
extern template class TString<char, 8>;
extern template class TString<wchar_t, 8>;
extern template class TString<char, 4096>;

using CStrA = TString<char, 8>;
using CStrW = TString<wchar_t, 8>;
using CLineStrA = TString<char, 4096>;

// A wide string that always compares without regard to ASCII case.
class JXCORE_EXPORT CIStrW : public TString<wchar_t, 8> {
 public:
  CIStrW() { flags |= kNoCase; }
  CIStrW(const wchar_t* text) : TString(text) { flags |= kNoCase; }  // NOLINT
  CIStrW(const wchar_t* text, int count) : TString(text, count) { flags |= kNoCase; }
  CIStrW(const CIStrW& other) : TString(other) { flags |= kNoCase; }
  CIStrW(const TString<wchar_t, 8>& other) : TString(other) { flags |= kNoCase; }  // NOLINT
  CIStrW& operator=(const CIStrW& other) {
    TString::operator=(other);
    flags |= kNoCase;
    return *this;
  }
  CIStrW& operator=(const TString<wchar_t, 8>& other) {
    TString::operator=(other);
    flags |= kNoCase;
    return *this;
  }
  CIStrW& operator=(const wchar_t* text) {
    TString::operator=(text);
    flags |= kNoCase;
    return *this;
  }
};

// The value of an INI entry.
class JXCORE_EXPORT CVauleStrW : public TString<wchar_t, 8> {
 public:
  CVauleStrW() = default;
  CVauleStrW(const wchar_t* text) : TString(text) {}  // NOLINT
  CVauleStrW(const wchar_t* text, int count) : TString(text, count) {}
  CVauleStrW(const CVauleStrW& other) = default;
  CVauleStrW(const TString<wchar_t, 8>& other) : TString(other) {}  // NOLINT
  ~CVauleStrW() override;
  CVauleStrW& operator=(const CVauleStrW& other) = default;
  CVauleStrW& operator=(const TString<wchar_t, 8>& other) {
    TString::operator=(other);
    return *this;
  }
  CVauleStrW& operator=(const wchar_t* text) {
    TString::operator=(text);
    return *this;
  }
};

// Two wide strings kept together: a key text and a value text (the language list's element).
struct JXCORE_EXPORT TStringPairW {
  TString<wchar_t, 8> key;
  TString<wchar_t, 8> value;
  TStringPairW() = default;
  TStringPairW(const wchar_t* k, const wchar_t* v) : key(k), value(v) {}
};

// Text of a signed 64-bit value in radix 2..36 (lower-case letters) into out; returns out.
// A radix outside 2..36 gives the empty text. out must hold 66 characters.
JXCORE_EXPORT wchar_t* I64ToWStr(int64_t value, wchar_t* out, int radix);
// Decimal text with "," between groups of three digits; out must hold 28 characters.
JXCORE_EXPORT wchar_t* I64ToGroupedWStr(int64_t value, wchar_t* out);

Q_DECLARE_METATYPE(CStrA)
Q_DECLARE_METATYPE(CStrW)

namespace jxstr {
// Wide text as a QString; a null text gives the empty string.
inline QString ToQString(const wchar_t* text) {
  return text ? QString::fromWCharArray(text) : QString();
}
inline QString ToQString(const TString<wchar_t, 8>& text) { return ToQString(text.c_str()); }
}  // namespace jxstr
