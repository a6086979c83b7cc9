#include "CCfg.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <type_traits>

#include "RegistryPath.h"

// theCfg and gpCfg are defined with the library's other process-wide objects (core/Globals.cpp).

namespace {

constexpr uint32_t kStringReadLimit = 2048;  // bytes: 1023 UTF-16 characters and the terminator

// "%f" in the C locale: six decimals and a "." whatever the process locale says.
TString<wchar_t, 8> FormatFloat(float value) {
  char text[400];
  const auto res = std::to_chars(text, text + sizeof text - 1, static_cast<double>(value),
                                 std::chars_format::fixed, 6);
  *res.ptr = 0;
  wchar_t wide[400];
  size_t i = 0;
  for (; text[i]; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  wide[i] = 0;
  return TString<wchar_t, 8>(wide);
}

// Reads a number the way the C runtime's text-to-double conversion does in the C locale:
// leading blanks skipped, an optional sign, the longest decimal or hexadecimal number (or
// inf/nan) taken, 0 when there is none.
double ParseDouble(const wchar_t* text) {
  if (!text) return 0.0;
  while (*text == L' ' || (*text >= L'\t' && *text <= L'\r')) ++text;
  std::string s;  // the ASCII run that can hold the number
  for (const wchar_t* p = text; *p > 0 && *p < 0x80; ++p) s += static_cast<char>(*p);
  bool negative = false;
  size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
  const char* begin = s.data() + at;
  const char* end = s.data() + s.size();
  double value = 0.0;
  std::from_chars_result res{begin, std::errc::invalid_argument};
  bool hex = false;
  if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
    res = std::from_chars(begin + 2, end, value, std::chars_format::hex);
    hex = res.ec != std::errc::invalid_argument;
    if (!hex) value = 0.0;  // "0x" alone reads as the 0 before it
  }
  if (!hex) res = std::from_chars(begin, end, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; the runtime gives HUGE_VAL or 0 by the exponent's sign.
    const char* e = begin;
    while (e < res.ptr && *e != (hex ? 'p' : 'e') && *e != (hex ? 'P' : 'E')) ++e;
    value = (e + 1 < res.ptr && e[1] == '-') ? 0.0 : HUGE_VAL;
  } else if (res.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

float NarrowToFloat(double d) {
  if (std::isnan(d)) return static_cast<float>(d);
  if (d > FLT_MAX) return HUGE_VALF;
  if (d < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(d);
}

}  // namespace

CCfg::CCfg() = default;

CCfg::~CCfg() = default;

void CCfg::MakeValuePath(TString<wchar_t, 8>& out, const wchar_t* section, const wchar_t* key) {
  out = m_strBasePath;
  if (section && *section) {
    if (!out.IsEmpty()) out += L"\\";
    out += section;
  }
  if (key && *key) {
    if (!out.IsEmpty()) out += L"\\";
    out += key;
  }
}

void CCfg::SetBasePath(const wchar_t* path) { m_strBasePath = path; }

void CCfg::SetAppName(const wchar_t* name) {
  m_strAppName = name;
  m_strBasePath = L"HKCU\\Software\\";
  m_strBasePath += m_strAppName;
}

void CCfg::GetAppName(TString<wchar_t, 8>& out) { out = m_strAppName; }

bool CCfg::IsValueExist(const wchar_t* section, const wchar_t* key) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  unsigned char buf[kStringReadLimit];
  return RegGetPathValue(path.c_str(), buf, sizeof buf) > 0;
}

bool CCfg::DeleteValue(const wchar_t* section, const wchar_t* key) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return RegDeletePathValue(path.c_str());
}

TString<wchar_t, 8>& CCfg::GetString(TString<wchar_t, 8>& out, const wchar_t* section,
                                     const wchar_t* key, const wchar_t* def) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  unsigned char buf[kStringReadLimit];
  const uint32_t got = RegGetPathValue(path.c_str(), buf, sizeof buf);
  if (got > 0) {
    // Up to the first zero character, and never past the bytes read.
    out = jxplatform::RegDecodeString(buf, got).c_str();
  } else {
    out = def;  // null gives the empty text; def may point into out
  }
  return out;
}

bool CCfg::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  if (!text) text = L"";
  const size_t bytes = (std::wcslen(text) + 1) * 2;
  return RegSetPathValue(path.c_str(), text, REG_SZ, static_cast<int32_t>(bytes));
}

namespace {

// A read of up to sizeof(T) bytes over the default's little-endian bytes: a shorter value
// replaces only the low bytes, the rest of the default stays.
template <typename T>
T ReadInteger(const wchar_t* path, T def) {
  using U = std::make_unsigned_t<T>;
  unsigned char bytes[sizeof(T)];
  U v = static_cast<U>(def);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
  if (RegGetPathValue(path, bytes, sizeof bytes) == 0) return def;
  v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(bytes[i]) << (8 * i);
  return static_cast<T>(v);
}

template <typename T>
bool WriteInteger(const wchar_t* path, T value, uint32_t type) {
  using U = std::make_unsigned_t<T>;
  unsigned char bytes[sizeof(T)];
  const U v = static_cast<U>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
  return RegSetPathValue(path, bytes, type, sizeof bytes);
}

}  // namespace

int32_t CCfg::GetInt(const wchar_t* section, const wchar_t* key, int32_t def) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return ReadInteger<int32_t>(path.c_str(), def);
}

bool CCfg::SetInt(const wchar_t* section, const wchar_t* key, int32_t value) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return WriteInteger<int32_t>(path.c_str(), value, REG_DWORD);
}

int64_t CCfg::GetInt64(const wchar_t* section, const wchar_t* key, int64_t def) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return ReadInteger<int64_t>(path.c_str(), def);
}

bool CCfg::SetInt64(const wchar_t* section, const wchar_t* key, int64_t value) {
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return WriteInteger<int64_t>(path.c_str(), value, REG_QWORD);
}

bool CCfg::GetBool(const wchar_t* section, const wchar_t* key, bool def) {
  return GetInt(section, key, def ? 1 : 0) != 0;
}

bool CCfg::SetBool(const wchar_t* section, const wchar_t* key, bool value) {
  return SetInt(section, key, value ? 1 : 0);
}

long long CCfg::GetInt64(const wchar_t* section, const wchar_t* key, long long def) {
  return GetInt64(section, key, static_cast<int64_t>(def));
}

bool CCfg::SetInt64(const wchar_t* section, const wchar_t* key, long long value) {
  return SetInt64(section, key, static_cast<int64_t>(value));
}

uint32_t CCfg::GetBinary(const wchar_t* section, const wchar_t* key, void* buffer, uint32_t size) {
  if (!buffer) return 0;
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return RegGetPathValue(path.c_str(), buffer, size);
}

bool CCfg::SetBinary(const wchar_t* section, const wchar_t* key, const void* data, uint32_t size) {
  if (size > INT32_MAX) return false;
  TString<wchar_t, 8> path;
  MakeValuePath(path, section, key);
  return RegSetPathValue(path.c_str(), data, REG_BINARY, static_cast<int32_t>(size));
}

float CCfg::GetFloat(const wchar_t* section, const wchar_t* key, float def) {
  // The default goes through its six-decimal text too, as the stored values do.
  const TString<wchar_t, 8> defText = FormatFloat(def);
  TString<wchar_t, 8> text;
  GetString(text, section, key, defText.c_str());
  return NarrowToFloat(ParseDouble(text.c_str()));
}

bool CCfg::SetFloat(const wchar_t* section, const wchar_t* key, float value) {
  return SetString(section, key, FormatFloat(value).c_str());
}
