// Registry values addressed by one path string.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Registry.h"
#include "RegistryPath.h"

using jxplatform::RegKey;
using jxplatform::RegRoot;
using jxplatform::RegStatus;

TEST(RegistryPath, PathFormsTable) {
  const uint32_t v = 0xCAFE;
  const struct {
    const wchar_t* path;
    bool ok;
  } cases[] = {
      {L"HKCU\\Software\\PathForms\\V", true},
      {L"HKCR\\PathForms\\V", true},
      {L"HKLM\\PathForms\\V", true},
      {L"HKU\\PathForms\\V", true},
      {L"HKCC\\PathForms\\V", true},
      {L"HKDD\\PathForms\\V", true},
      {L"hkcu\\Software\\PathForms\\V", false},  // roots are upper case
      {L"HKPD\\PathForms\\V", false},
      {L"HKEY_CURRENT_USER\\PathForms\\V", false},
      {L"HKCU", false},  // no separator at all
      {L"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegSetPathValue(c.path, &v, REG_DWORD, 0), c.ok) << "path " << c.path;
    uint32_t got = 0;
    EXPECT_EQ(RegGetPathValue(c.path, &got, sizeof got), c.ok ? 4u : 0u);
    if (c.ok) EXPECT_EQ(got, v);
    EXPECT_EQ(RegDeletePathValue(c.path), c.ok);
  }
}

TEST(RegistryPath, SingleSeparatorNamesKeyAndValue) {
  const uint32_t v = 5;
  ASSERT_TRUE(RegSetPathValue(L"HKCU\\Solo", &v, REG_DWORD, 0));
  RegKey key;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, L"Solo", &key), RegStatus::Ok);
  uint32_t got = 0, size = 4;
  EXPECT_EQ(key.QueryValue(L"Solo", nullptr, &got, &size), RegStatus::Ok);
  EXPECT_EQ(got, 5u);
}

TEST(RegistryPath, RootsAreSeparate) {
  const uint32_t a = 1, b = 2;
  ASSERT_TRUE(RegSetPathValue(L"HKCU\\Software\\Roots\\V", &a, REG_DWORD, 4));
  ASSERT_TRUE(RegSetPathValue(L"HKLM\\Software\\Roots\\V", &b, REG_DWORD, 4));
  uint32_t got = 0;
  ASSERT_EQ(RegGetPathValue(L"HKCU\\Software\\Roots\\V", &got, 4), 4u);
  EXPECT_EQ(got, 1u);
  ASSERT_EQ(RegGetPathValue(L"HKLM\\Software\\Roots\\V", &got, 4), 4u);
  EXPECT_EQ(got, 2u);
}

TEST(RegistryPath, LengthLimitIs255Characters) {
  const std::wstring head = L"HKCU\\Software\\Long\\";
  const uint32_t v = 9;
  const std::wstring ok = head + std::wstring(255 - head.size(), L'x');
  const std::wstring tooLong = head + std::wstring(256 - head.size(), L'y');
  ASSERT_EQ(ok.size(), 255u);
  EXPECT_TRUE(RegSetPathValue(ok.c_str(), &v, REG_DWORD, 0));
  uint32_t got = 0;
  EXPECT_EQ(RegGetPathValue(ok.c_str(), &got, 4), 4u);
  EXPECT_FALSE(RegSetPathValue(tooLong.c_str(), &v, REG_DWORD, 0));
  EXPECT_EQ(RegGetPathValue(tooLong.c_str(), &got, 4), 0u);
  EXPECT_FALSE(RegDeletePathValue(tooLong.c_str()));
}

TEST(RegistryPath, SizeFollowsTypeWhenZero) {
  const wchar_t* text = L"folder";
  const uint64_t q = 0x8877665544332211ull;
  const unsigned char bin[3] = {1, 2, 3};
  const struct {
    const wchar_t* path;
    const void* data;
    uint32_t type;
    int32_t size;
    uint32_t stored;
  } cases[] = {
      {L"HKCU\\Software\\Sizes\\Sz", text, REG_SZ, 0, 14},      // 6 characters and the terminator
      {L"HKCU\\Software\\Sizes\\SzGiven", text, REG_SZ, 8, 8},  // four characters, no terminator
      {L"HKCU\\Software\\Sizes\\Expand", text, REG_EXPAND_SZ, 0, 14},
      {L"HKCU\\Software\\Sizes\\Dword", &q, REG_DWORD, 0, 4},
      {L"HKCU\\Software\\Sizes\\Qword", &q, REG_QWORD, 0, 8},
      {L"HKCU\\Software\\Sizes\\Binary0", bin, REG_BINARY, 0, 0},
      {L"HKCU\\Software\\Sizes\\Binary3", bin, REG_BINARY, 3, 3},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(RegSetPathValue(c.path, c.data, c.type, c.size));
    EXPECT_EQ(RegGetPathValue(c.path, nullptr, 0), c.stored) << "size of value " << c.path;
  }
  EXPECT_FALSE(RegSetPathValue(L"HKCU\\Software\\Sizes\\Neg", bin, REG_BINARY, -1));

  // The stored string is UTF-16LE; a buffer one byte short reads nothing.
  unsigned char buf[16] = {};
  ASSERT_EQ(RegGetPathValue(L"HKCU\\Software\\Sizes\\Sz", buf, 14), 14u);
  EXPECT_EQ(std::memcmp(buf, "f\0o\0l\0d\0e\0r\0\0\0", 14), 0);
  EXPECT_EQ(RegGetPathValue(L"HKCU\\Software\\Sizes\\Sz", buf, 13), 0u);
}

TEST(RegistryPath, GetPathString) {
  TString<wchar_t, 8> s(L"old");
  EXPECT_FALSE(RegGetPathString(L"HKCU\\Software\\PathString\\Missing", s, L"default"));
  EXPECT_STREQ(s.c_str(), L"default");
  EXPECT_FALSE(RegGetPathString(L"HKCU\\Software\\PathString\\Missing", s, nullptr));
  EXPECT_STREQ(s.c_str(), L"");

  ASSERT_TRUE(RegSetPathValue(L"HKCU\\Software\\PathString\\Folder", L"/home/u/Pictures \u00e9",
                              REG_SZ, 0));
  EXPECT_TRUE(RegGetPathString(L"HKCU\\Software\\PathString\\folder", s, L"default"));
  EXPECT_STREQ(s.c_str(), L"/home/u/Pictures \u00e9");

  // The default may be the string's own text.
  s = L"self";
  EXPECT_FALSE(RegGetPathString(L"HKCU\\Software\\PathString\\Missing", s, s.c_str()));
  EXPECT_STREQ(s.c_str(), L"self");

  // A case-insensitive string stays case-insensitive.
  CIStrW ci;
  EXPECT_TRUE(RegGetPathString(L"HKCU\\Software\\PathString\\Folder", ci, nullptr));
  EXPECT_TRUE(ci.IsNoCase());
}

TEST(RegistryPath, DeleteValueLeavesSubkey) {
  const uint32_t v = 3;
  ASSERT_TRUE(RegSetPathValue(L"HKCU\\Software\\Del\\Sub\\V", &v, REG_DWORD, 0));
  EXPECT_TRUE(RegDeletePathValue(L"HKCU\\Software\\Del\\Sub\\v"));
  EXPECT_FALSE(RegDeletePathValue(L"HKCU\\Software\\Del\\Sub\\V"));
  EXPECT_FALSE(RegDeletePathValue(L"HKCU\\Software\\Del\\Nokey\\V"));
  RegKey key;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, L"Software\\Del\\Sub", &key), RegStatus::Ok);
  uint32_t got = 0;
  EXPECT_EQ(RegGetPathValue(L"HKCU\\Software\\Del\\Sub\\V", &got, 4), 0u);
}
