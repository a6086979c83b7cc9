#pragma once
// Typed settings in the registry below one root key per host ("HKCU\Software\" plus the
// application name), addressed by section and key. Every call reads or writes the registry
// file; nothing is cached. The store holds no lock: the root is set once at start-up.
#include <cstdint>
#include <type_traits>

#include "TString.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CCfg {
 public:
  CCfg();
  virtual ~CCfg();

  // Sections, keys and texts may be null (none or the empty text).
  // out = base path, then "\" section when given, then "\" key when given.
  virtual void MakeValuePath(TString<wchar_t, 8>& out, const wchar_t* section, const wchar_t* key);
  virtual void SetBasePath(const wchar_t* path);
  // Stores the name and roots the store at "HKCU\Software\" followed by it.
  virtual void SetAppName(const wchar_t* name);
  virtual void GetAppName(TString<wchar_t, 8>& out);
  virtual bool IsValueExist(const wchar_t* section, const wchar_t* key);
  virtual bool DeleteValue(const wchar_t* section, const wchar_t* key);
  // Strings are REG_SZ; a value over 2048 bytes (1024 characters or more) reads as missing.
  virtual TString<wchar_t, 8>& GetString(TString<wchar_t, 8>& out, const wchar_t* section,
                                         const wchar_t* key, const wchar_t* def);
  virtual bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text);
  // A value shorter than the integer replaces only the default's low bytes.
  virtual int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t def);
  virtual bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value);
  virtual int64_t GetInt64(const wchar_t* section, const wchar_t* key, int64_t def);
  virtual bool SetInt64(const wchar_t* section, const wchar_t* key, int64_t value);
  virtual bool GetBool(const wchar_t* section, const wchar_t* key, bool def);
  virtual bool SetBool(const wchar_t* section, const wchar_t* key, bool value);
  // The same as the two above for `long long` (qint64) values.
  virtual long long GetInt64(const wchar_t* section, const wchar_t* key, long long def);
  virtual bool SetInt64(const wchar_t* section, const wchar_t* key, long long value);
  // Any other integer, a plain literal such as 0 above all, which would convert to both
  // 64-bit types equally well.
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  int64_t GetInt64(const wchar_t* section, const wchar_t* key, T def) {
    return GetInt64(section, key, static_cast<int64_t>(def));
  }
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  bool SetInt64(const wchar_t* section, const wchar_t* key, T value) {
    return SetInt64(section, key, static_cast<int64_t>(value));
  }
  // Returns the bytes read: 0 when the value is missing or larger than size.
  virtual uint32_t GetBinary(const wchar_t* section, const wchar_t* key, void* buffer,
                             uint32_t size);
  virtual bool SetBinary(const wchar_t* section, const wchar_t* key, const void* data,
                         uint32_t size);
  // Floats are stored as "%f" text (six decimals), always with a "." whatever the locale.
  virtual float GetFloat(const wchar_t* section, const wchar_t* key, float def);
  virtual bool SetFloat(const wchar_t* section, const wchar_t* key, float value);

  TString<wchar_t, 8> m_strBasePath;  // "HKCU\Software\" + m_strAppName; empty before SetAppName
  TString<wchar_t, 8> m_strAppName;
};

// The process-wide store and a pointer to it (valid from load time on).
extern JXCORE_EXPORT CCfg theCfg;
extern JXCORE_EXPORT CCfg* gpCfg;
