#include "RegistryPath.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr size_t kPathBuffer = 256;

struct ValuePath {
  jxplatform::RegRoot root;
  std::wstring subkey;
  std::wstring name;
};

bool SplitPath(const wchar_t* path, ValuePath* out) {
  if (!path) return false;
  const size_t len = std::wcslen(path);
  if (len >= kPathBuffer) return false;
  const std::wstring p(path, len);
  const size_t first = p.find(L'\\');
  if (first == std::wstring::npos) return false;
  if (!jxplatform::RegParseRoot(p.c_str(), first, &out->root)) return false;
  const size_t last = p.rfind(L'\\');
  out->name = p.substr(last + 1);
  out->subkey = first == last ? out->name : p.substr(first + 1, last - first - 1);
  return true;
}

bool IsStringType(uint32_t type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

}  // namespace

uint32_t RegGetPathValue(const wchar_t* path, void* data, uint32_t size) {
  ValuePath vp;
  if (!SplitPath(path, &vp)) return 0;
  uint32_t got = size;
  if (jxplatform::RegQueryValue(vp.root, vp.subkey, vp.name, nullptr, data, &got) !=
      jxplatform::RegStatus::Ok)
    return 0;
  return got;
}

bool RegSetPathValue(const wchar_t* path, const void* data, uint32_t type, int32_t size) {
  ValuePath vp;
  if (!SplitPath(path, &vp) || size < 0) return false;
  if (size > 0 && !data) return false;
  std::string text;  // the UTF-16LE form of a string value
  const void* bytes = data;
  uint32_t count = static_cast<uint32_t>(size);
  if (IsStringType(type)) {
    const auto* wide = static_cast<const wchar_t*>(data);
    size_t chars = static_cast<size_t>(size) / 2;
    if (size == 0 && type != REG_MULTI_SZ && wide) chars = std::wcslen(wide) + 1;
    text = jxplatform::RegEncodeString(wide, chars);
    bytes = text.data();
    count = static_cast<uint32_t>(text.size());
  } else if (size == 0) {
    count = type == REG_DWORD ? 4 : type == REG_QWORD ? 8 : 0;
    if (count && !data) return false;
  }
  jxplatform::RegKey key;
  if (jxplatform::RegKey::Create(vp.root, vp.subkey, &key) != jxplatform::RegStatus::Ok)
    return false;
  return key.SetValue(vp.name, type, bytes, count) == jxplatform::RegStatus::Ok;
}

bool RegDeletePathValue(const wchar_t* path) {
  ValuePath vp;
  if (!SplitPath(path, &vp)) return false;
  return jxplatform::RegDeleteValue(vp.root, vp.subkey, vp.name) == jxplatform::RegStatus::Ok;
}

bool RegGetPathString(const wchar_t* path, TString<wchar_t, 8>& out, const wchar_t* def) {
  out = def;  // null empties; the string's flags stay
  unsigned char buf[4096];
  const uint32_t got = RegGetPathValue(path, buf, sizeof buf);
  if (got == 0) return false;
  const std::wstring text = jxplatform::RegDecodeString(buf, got);
  out = text.c_str();
  return true;
}
