#include "CCfg.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <type_traits>

#include "CLocale.h"
#include "RegistryPath.h"

// theCfg and gpCfg are defined with the library's other process-wide objects (core/Globals.cpp).

namespace {

constexpr uint32_t kStringReadLimit = 2048;  // bytes: 1023 UTF-16 characters and the terminator

// "%f" in the C locale: six decimals and a "." whatever the process locale says.
TString<wchar_t, 8> FormatFloat(float value) {
  jxplatform::CLocaleScope cLocale;
  TString<wchar_t, 8> text;
  text.Format(L"%f", static_cast<double>(value));
  return text;
}

// The runtime's wide text-to-double conversion in the C locale: leading blanks skipped, the
// longest number prefix taken, 0 when there is none.
double ParseDouble(const wchar_t* text) {
  jxplatform::CLocaleScope cLocale;
  return std::wcstod(text, nullptr);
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
