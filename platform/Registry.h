#pragma once
// The per-user registry: a small hierarchical key/value store kept in one SQLite file.
//
// A value is addressed by (root, key path, value name) and holds a type and its bytes,
// exactly as a Windows registry value does. Key paths are separated by "\" and, like value
// names, compare without regard to ASCII case. All six roots live in the same per-user file.
// Every call goes to the file (nothing is cached); a write that returns RegStatus::Ok is on
// disk. Each thread has its own connection, opened on first use, so the functions may be
// called from any thread and from several processes at once.
//
// The file is $JXCORE_REGISTRY, else $XDG_CONFIG_HOME/jxcore/registry.sqlite3 (with
// ~/.config when XDG_CONFIG_HOME is unset). A folder the store creates is 0700; the file 0600.
#include <cstddef>
#include <cstdint>
#include <string>

// Value types, numbered as the registry numbers them.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_QWORD = 11;

namespace jxplatform {

// The predefined root keys; the numbers are what the file stores.
enum class RegRoot : int {
  ClassesRoot = 0,    // "HKCR"
  CurrentUser = 1,    // "HKCU"
  LocalMachine = 2,   // "HKLM"
  Users = 3,          // "HKU"
  CurrentConfig = 4,  // "HKCC"
  DynData = 5,        // "HKDD"
};

enum class RegStatus {
  Ok,
  NotFound,  // the key or the value does not exist
  MoreData,  // the value is larger than the buffer; the size holds the size needed
  Failed,    // the file could not be opened or written, or the path is malformed
};

// Parses a root abbreviation of `len` characters; upper case only ("hkcu" is not a root).
bool RegParseRoot(const wchar_t* text, size_t len, RegRoot* out);

// An open key. It only names the key: once the key is deleted, its calls give NotFound
// (SetValue does not bring the key back).
class RegKey {
 public:
  RegKey() = default;

  // Opens an existing key. An empty path is the root key itself, which always exists.
  static RegStatus Open(RegRoot root, const std::wstring& path, RegKey* out);
  // Opens a key, creating it and every missing parent first.
  static RegStatus Create(RegRoot root, const std::wstring& path, RegKey* out);

  // Reads a value the way RegQueryValueEx does. On entry *size is the buffer size in bytes
  // (data may be null to ask for the size only); on return it is the value's size. A buffer
  // that is too small gives MoreData and receives nothing. type may be null.
  RegStatus QueryValue(const std::wstring& name, uint32_t* type, void* data, uint32_t* size) const;
  // Stores `size` bytes as the value, replacing its type and bytes when it exists.
  RegStatus SetValue(const std::wstring& name, uint32_t type, const void* data,
                     uint32_t size) const;
  RegStatus DeleteValue(const std::wstring& name) const;

  RegRoot root() const { return m_root; }
  const std::wstring& path() const { return m_path; }
  bool isValid() const { return m_valid; }

 private:
  RegRoot m_root = RegRoot::CurrentUser;
  std::wstring m_path;
  bool m_valid = false;
};

// The same as RegKey::QueryValue and RegKey::DeleteValue without opening the key first
// (a missing key gives NotFound, as a missing value does); one query each.
RegStatus RegQueryValue(RegRoot root, const std::wstring& keyPath, const std::wstring& name,
                        uint32_t* type, void* data, uint32_t* size);
RegStatus RegDeleteValue(RegRoot root, const std::wstring& keyPath, const std::wstring& name);

// Deletes a key with all its subkeys and values. The root key itself cannot be deleted.
RegStatus RegDeleteKeyTree(RegRoot root, const std::wstring& path);

// The file the calling thread's next call will use (the environment is read on every call,
// so a changed $JXCORE_REGISTRY takes effect at once on every thread).
std::string RegistryFilePath();

// String values are stored as UTF-16LE bytes. RegEncodeString turns `len` wide characters
// (a terminator counts when it is among them) into those bytes; RegDecodeString turns bytes
// back into wide text, stopping at the first zero code unit and never reading past `size`.
std::string RegEncodeString(const wchar_t* text, size_t len);
std::wstring RegDecodeString(const void* bytes, size_t size);

}  // namespace jxplatform
