// The registry layer over its SQLite file: keys, values, sizes, case, modes and threads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "Registry.h"
#include "TestSupport.h"

using jxplatform::RegKey;
using jxplatform::RegRoot;
using jxplatform::RegStatus;

namespace {

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_had)
      ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }

 private:
  std::string m_name, m_old;
  bool m_had = false;
};

std::string Fresh(const char* name) { return (jxtest::IsolatedRoot() + "/" + name).toStdString(); }

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

RegKey CreateKey(RegRoot root, const std::wstring& path) {
  RegKey key;
  EXPECT_EQ(RegKey::Create(root, path, &key), RegStatus::Ok) << "creating a key";
  return key;
}

}  // namespace

// Declared first so that it runs before any other test touches the registry.
TEST(RegistryFile, LoadingTheLibraryOpensNothing) {
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(jxplatform::RegistryFilePath())))
      << "the registry file was created before the first registry call";
}

TEST(RegistryFile, PathFollowsTheEnvironment) {
  const std::string root = jxtest::IsolatedRoot().toStdString();
  struct Case {
    const char* registry;
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/x/reg.db", "/cfg", "/h", "/x/reg.db"},
      {"", "/cfg", "/h", "/cfg/jxcore/registry.sqlite3"},
      {nullptr, "/cfg", "/h", "/cfg/jxcore/registry.sqlite3"},
      {nullptr, nullptr, "/h", "/h/.config/jxcore/registry.sqlite3"},
      {nullptr, "", "/h", "/h/.config/jxcore/registry.sqlite3"},
      // A relative XDG_CONFIG_HOME is not a valid setting and is ignored.
      {nullptr, "rel/cfg", "/h", "/h/.config/jxcore/registry.sqlite3"},
  };
  for (const Case& c : cases) {
    ScopedEnv r("JXCORE_REGISTRY", c.registry);
    ScopedEnv x("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv h("HOME", c.home);
    EXPECT_EQ(jxplatform::RegistryFilePath(), c.expected)
        << (c.registry ? c.registry : "(unset)") << " / " << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(RegistryFile, DefaultFileIsCreatedPrivate) {
  const std::string config = Fresh("modes-config");
  ScopedEnv r("JXCORE_REGISTRY", nullptr);
  ScopedEnv x("XDG_CONFIG_HOME", config.c_str());
  const mode_t oldMask = ::umask(0);  // even a permissive umask must not widen the modes
  RegKey key = CreateKey(RegRoot::CurrentUser, L"Software\\Modes");
  const uint32_t v = 7;
  EXPECT_EQ(key.SetValue(L"v", REG_DWORD, &v, 4), RegStatus::Ok);
  ::umask(oldMask);
  const std::string file = config + "/jxcore/registry.sqlite3";
  EXPECT_EQ(jxplatform::RegistryFilePath(), file);
  EXPECT_EQ(ModeOf(config + "/jxcore"), 0700u);
  EXPECT_EQ(ModeOf(file), 0600u);
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(file + "-wal")));
  EXPECT_EQ(ModeOf(file + "-wal"), 0600u);
  EXPECT_EQ(ModeOf(file + "-shm"), 0600u);
}

TEST(RegistryFile, UnusableFileFailsWithoutDamage) {
  const std::string file = Fresh("not-a-database");
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("this is not an SQLite file, and it must stay as it is\n", f);
    std::fclose(f);
  }
  ScopedEnv r("JXCORE_REGISTRY", file.c_str());
  RegKey key;
  EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, L"A", &key), RegStatus::Failed);
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, L"", &key), RegStatus::Failed);
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("this is not an SQLite file"));
}

TEST(RegistryKeys, CreateMakesParentsAndOpenNeedsAnExistingKey) {
  RegKey key;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, L"Software\\Parents\\A\\B", &key),
            RegStatus::NotFound);
  CreateKey(RegRoot::CurrentUser, L"Software\\Parents\\A\\B");
  for (const wchar_t* p :
       {L"Software", L"Software\\Parents", L"Software\\Parents\\A", L"Software\\Parents\\A\\B",
        L"software\\PARENTS\\a\\b", L"Software\\Parents\\A\\B\\", L""}) {
    EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, p, &key), RegStatus::Ok) << "key " << p;
  }
  // The roots are separate trees in the one file.
  EXPECT_EQ(RegKey::Open(RegRoot::LocalMachine, L"Software\\Parents", &key), RegStatus::NotFound);
  // Empty names inside a path are malformed.
  for (const wchar_t* p : {L"\\Software", L"Software\\\\Parents"})
    EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, p, &key), RegStatus::Failed) << "key " << p;
}

TEST(RegistryValues, QueryFollowsSizeRules) {
  RegKey key = CreateKey(RegRoot::CurrentUser, L"Software\\Sizes");
  const unsigned char data[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(key.SetValue(L"Six", REG_BINARY, data, 6), RegStatus::Ok);

  unsigned char buf[8] = {};
  uint32_t type = 0, size = 5;
  EXPECT_EQ(key.QueryValue(L"Six", &type, buf, &size), RegStatus::MoreData);
  EXPECT_EQ(size, 6u);  // the size needed
  EXPECT_EQ(buf[0], 0) << "a buffer that is too small receives nothing";

  size = 0;
  EXPECT_EQ(key.QueryValue(L"Six", &type, nullptr, &size), RegStatus::Ok);
  EXPECT_EQ(size, 6u);

  size = sizeof buf;
  EXPECT_EQ(key.QueryValue(L"Six", &type, buf, &size), RegStatus::Ok);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(std::memcmp(buf, data, 6), 0);

  // A value of zero bytes exists and is empty.
  ASSERT_EQ(key.SetValue(L"Empty", REG_SZ, nullptr, 0), RegStatus::Ok);
  size = sizeof buf;
  EXPECT_EQ(key.QueryValue(L"Empty", &type, buf, &size), RegStatus::Ok);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, REG_SZ);

  size = sizeof buf;
  EXPECT_EQ(key.QueryValue(L"Missing", &type, buf, &size), RegStatus::NotFound);
}

TEST(RegistryValues, RewriteReplacesTypeAndBytesAndNamesIgnoreAsciiCase) {
  RegKey key = CreateKey(RegRoot::CurrentUser, L"Software\\Case\\Key");
  const uint32_t dword = 0x11223344;
  const uint64_t qword = 0x0102030405060708ull;
  ASSERT_EQ(key.SetValue(L"Value", REG_DWORD, &dword, 4), RegStatus::Ok);

  RegKey other;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, L"SOFTWARE\\case\\KEY", &other), RegStatus::Ok);
  ASSERT_EQ(other.SetValue(L"vALUE", REG_QWORD, &qword, 8), RegStatus::Ok);

  uint64_t got = 0;
  uint32_t type = 0, size = sizeof got;
  EXPECT_EQ(key.QueryValue(L"value", &type, &got, &size), RegStatus::Ok);
  EXPECT_EQ(type, REG_QWORD);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(got, qword);

  // Only ASCII letters fold: "Ä" and "ä" are two names.
  ASSERT_EQ(key.SetValue(L"\u00c4", REG_DWORD, &dword, 4), RegStatus::Ok);
  size = 4;
  EXPECT_EQ(key.QueryValue(L"\u00e4", &type, &got, &size), RegStatus::NotFound);
}

TEST(RegistryValues, NamesAreDataNotSql) {
  const std::wstring nasty = L"x'); DROP TABLE reg_value; --%_\"";
  RegKey key = CreateKey(RegRoot::CurrentUser, L"Software\\" + nasty);
  const uint32_t v = 42;
  ASSERT_EQ(key.SetValue(nasty, REG_DWORD, &v, 4), RegStatus::Ok);
  uint32_t got = 0, size = 4;
  EXPECT_EQ(key.QueryValue(nasty, nullptr, &got, &size), RegStatus::Ok);
  EXPECT_EQ(got, 42u);
  size = 4;
  EXPECT_EQ(key.QueryValue(L"x", nullptr, &got, &size), RegStatus::NotFound);
}

TEST(RegistryValues, DeleteValueKeepsTheKey) {
  RegKey key = CreateKey(RegRoot::CurrentUser, L"Software\\Delete");
  const uint32_t v = 1;
  ASSERT_EQ(key.SetValue(L"v", REG_DWORD, &v, 4), RegStatus::Ok);
  EXPECT_EQ(key.DeleteValue(L"V"), RegStatus::Ok);
  EXPECT_EQ(key.DeleteValue(L"v"), RegStatus::NotFound);
  RegKey again;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, L"Software\\Delete", &again), RegStatus::Ok);
}

TEST(RegistryKeys, DeleteTreeTakesSubkeysOnly) {
  const uint32_t v = 1;
  for (const wchar_t* p : {L"Software\\Tree\\A", L"Software\\Tree\\A\\B\\C", L"Software\\Tree\\AB",
                           L"Software\\Tree\\A_"}) {
    ASSERT_EQ(CreateKey(RegRoot::CurrentUser, p).SetValue(L"v", REG_DWORD, &v, 4), RegStatus::Ok);
  }
  CreateKey(RegRoot::LocalMachine, L"Software\\Tree\\A");

  EXPECT_EQ(jxplatform::RegDeleteKeyTree(RegRoot::CurrentUser, L"software\\tree\\a"),
            RegStatus::Ok);
  RegKey key;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, L"Software\\Tree\\A", &key), RegStatus::NotFound);
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, L"Software\\Tree\\A\\B\\C", &key),
            RegStatus::NotFound);
  // Siblings that merely begin with the same letters, and other roots, stay.
  for (const wchar_t* p : {L"Software\\Tree\\AB", L"Software\\Tree\\A_"}) {
    ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, p, &key), RegStatus::Ok) << "key " << p;
    uint32_t got = 0, size = 4;
    EXPECT_EQ(key.QueryValue(L"v", nullptr, &got, &size), RegStatus::Ok);
  }
  EXPECT_EQ(RegKey::Open(RegRoot::LocalMachine, L"Software\\Tree\\A", &key), RegStatus::Ok);

  // A key handle outliving its key does not bring it back.
  RegKey stale = CreateKey(RegRoot::CurrentUser, L"Software\\Stale");
  ASSERT_EQ(jxplatform::RegDeleteKeyTree(RegRoot::CurrentUser, L"Software\\Stale"), RegStatus::Ok);
  EXPECT_EQ(stale.SetValue(L"v", REG_DWORD, &v, 4), RegStatus::NotFound);
  EXPECT_EQ(jxplatform::RegDeleteKeyTree(RegRoot::CurrentUser, L""), RegStatus::Failed);
}

TEST(RegistryValues, ThreadsWriteAtOnceWithoutLoss) {
  constexpr int kThreads = 8;
  constexpr int kValues = 150;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      RegKey key;
      const std::wstring path = L"Software\\Threads\\T" + std::to_wstring(t);
      if (RegKey::Create(RegRoot::CurrentUser, path, &key) != RegStatus::Ok) ++failures;
      for (uint32_t i = 0; i < kValues; ++i) {
        if (key.SetValue(L"V" + std::to_wstring(i), REG_DWORD, &i, 4) != RegStatus::Ok) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    RegKey key;
    ASSERT_EQ(
        RegKey::Open(RegRoot::CurrentUser, L"Software\\Threads\\T" + std::to_wstring(t), &key),
        RegStatus::Ok);
    for (uint32_t i = 0; i < kValues; ++i) {
      uint32_t got = ~0u, size = 4;
      ASSERT_EQ(key.QueryValue(L"V" + std::to_wstring(i), nullptr, &got, &size), RegStatus::Ok);
      EXPECT_EQ(got, i);
    }
  }
}

TEST(RegistryStrings, Utf16RoundTripAndLimits) {
  const std::wstring text = L"A\u00e9\u4e2d\U0001F600";
  const std::string bytes = jxplatform::RegEncodeString(text.c_str(), text.size() + 1);
  const unsigned char expected[] = {0x41, 0x00, 0xE9, 0x00, 0x2D, 0x4E,
                                    0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00};
  ASSERT_EQ(bytes.size(), sizeof expected);
  EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
  EXPECT_EQ(jxplatform::RegDecodeString(bytes.data(), bytes.size()), text);
  // Never past the bytes given, stops at the first zero unit, an odd byte is dropped.
  EXPECT_EQ(jxplatform::RegDecodeString("a\0b\0c\0", 4), L"ab");
  EXPECT_EQ(jxplatform::RegDecodeString("a\0\0\0c\0", 6), L"a");
  EXPECT_EQ(jxplatform::RegDecodeString("a\0b", 3), L"a");
  // A lone surrogate becomes the replacement character.
  EXPECT_EQ(jxplatform::RegDecodeString("\x3d\xd8", 2), L"\ufffd");
}

TEST(RegistryRoots, SixUpperCaseNames) {
  const struct {
    const wchar_t* text;
    bool ok;
    RegRoot root;
  } cases[] = {
      {L"HKCR", true, RegRoot::ClassesRoot},
      {L"HKCU", true, RegRoot::CurrentUser},
      {L"HKLM", true, RegRoot::LocalMachine},
      {L"HKU", true, RegRoot::Users},
      {L"HKCC", true, RegRoot::CurrentConfig},
      {L"HKDD", true, RegRoot::DynData},
      {L"hkcu", false, RegRoot::CurrentUser},
      {L"HKPD", false, RegRoot::CurrentUser},
      {L"HKEY_CURRENT_USER", false, RegRoot::CurrentUser},
      {L"", false, RegRoot::CurrentUser},
  };
  for (const auto& c : cases) {
    RegRoot r = RegRoot::CurrentUser;
    EXPECT_EQ(jxplatform::RegParseRoot(c.text, std::wcslen(c.text), &r), c.ok) << "root " << c.text;
    if (c.ok) EXPECT_EQ(r, c.root);
  }
  RegRoot r;
  EXPECT_TRUE(jxplatform::RegParseRoot(L"HKCU\\Software", 4, &r));  // only len characters count
}
