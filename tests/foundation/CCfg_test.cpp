// The settings store over the registry file, checked against the file itself with python's
// sqlite3 module (an independent reader of the stored types and bytes).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "CCfg.h"
#include "Registry.h"
#include "RegistryPath.h"
#include "TestSupport.h"

namespace {

struct StoredValue {
  int type = -1;
  std::string hex;  // upper-case hex of the stored bytes
};

// name -> (type, bytes) of every value of one key, read straight from the file.
std::map<std::string, StoredValue> ReadKeyWithPython(const std::string& keyPath) {
  static const char kScript[] =
      "import sqlite3, sys\n"
      "db = sqlite3.connect(sys.argv[1])\n"
      "for name, t, data in db.execute('SELECT name, type, hex(data) FROM reg_value"
      " WHERE root = 1 AND path = ? COLLATE NOCASE', (sys.argv[2],)):\n"
      "    print('%s|%d|%s' % (name, t, data))\n";
  QByteArray out;
  const int rc =
      jxtest::RunProgram("python3",
                         {"-c", kScript, QString::fromStdString(jxplatform::RegistryFilePath()),
                          QString::fromStdString(keyPath)},
                         &out);
  EXPECT_EQ(rc, 0) << "python3 could not read the registry file";
  std::map<std::string, StoredValue> values;
  for (const QByteArray& line : out.split('\n')) {
    const QList<QByteArray> f = line.split('|');
    if (f.size() != 3) continue;
    values[f[0].toStdString()] = {f[1].toInt(), f[2].toStdString()};
  }
  return values;
}

std::string Utf8(const TString<wchar_t, 8>& s) {
  return QString::fromWCharArray(s.c_str(), s.GetLength()).toStdString();
}

class CCfgTest : public ::testing::Test {
 protected:
  void SetUp() override { cfg.SetAppName(L"JXTest\\CfgTests"); }
  CCfg cfg;
};

}  // namespace

TEST(CCfgPaths, MakeValuePathTable) {
  const struct {
    const wchar_t* app;  // nullptr: SetAppName never called
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } cases[] = {
      {L"Jaxtorin\\Veltrabox", L"MainWindow", L"Width",
       L"HKCU\\Software\\Jaxtorin\\Veltrabox\\MainWindow\\Width"},
      {L"Jaxtorin\\Veltrabox", nullptr, L"Skin", L"HKCU\\Software\\Jaxtorin\\Veltrabox\\Skin"},
      {L"Jaxtorin\\Veltrabox", L"", L"Skin", L"HKCU\\Software\\Jaxtorin\\Veltrabox\\Skin"},
      {L"A\\B", L"S", L"K", L"HKCU\\Software\\A\\B\\S\\K"},
      {L"A\\B", L"S", nullptr, L"HKCU\\Software\\A\\B\\S"},
      {L"A\\B", L"Widget\\1920x1040\\Main", L"CX",
       L"HKCU\\Software\\A\\B\\Widget\\1920x1040\\Main\\CX"},
      {nullptr, L"S", L"K", L"S\\K"},
      {nullptr, nullptr, L"K", L"K"},
      {nullptr, nullptr, nullptr, L""},
  };
  for (const auto& c : cases) {
    CCfg cfg;
    if (c.app) cfg.SetAppName(c.app);
    TString<wchar_t, 8> path;
    cfg.MakeValuePath(path, c.section, c.key);
    EXPECT_STREQ(path.c_str(), c.expected);
  }
}

TEST(CCfgPaths, AppNameAndBasePath) {
  CCfg cfg;
  cfg.SetAppName(L"Jaxtorin\\Veltrabox");
  TString<wchar_t, 8> name;
  cfg.GetAppName(name);
  EXPECT_STREQ(name.c_str(), L"Jaxtorin\\Veltrabox");
  EXPECT_STREQ(cfg.m_strBasePath.c_str(), L"HKCU\\Software\\Jaxtorin\\Veltrabox");

  cfg.SetAppName(cfg.m_strAppName.c_str());  // its own buffer
  EXPECT_STREQ(cfg.m_strAppName.c_str(), L"Jaxtorin\\Veltrabox");
  EXPECT_STREQ(cfg.m_strBasePath.c_str(), L"HKCU\\Software\\Jaxtorin\\Veltrabox");

  cfg.SetBasePath(L"HKLM\\Elsewhere");
  EXPECT_STREQ(cfg.m_strBasePath.c_str(), L"HKLM\\Elsewhere");
  EXPECT_STREQ(cfg.m_strAppName.c_str(), L"Jaxtorin\\Veltrabox");
  cfg.SetBasePath(cfg.m_strBasePath.c_str());
  EXPECT_STREQ(cfg.m_strBasePath.c_str(), L"HKLM\\Elsewhere");
  cfg.SetBasePath(nullptr);
  EXPECT_TRUE(cfg.m_strBasePath.IsEmpty());

  cfg.SetAppName(nullptr);
  EXPECT_TRUE(cfg.m_strAppName.IsEmpty());
  EXPECT_STREQ(cfg.m_strBasePath.c_str(), L"HKCU\\Software\\");
}

TEST(CCfgPaths, GlobalStoreIsReadyAtLoad) {
  EXPECT_EQ(gpCfg, &theCfg);
  EXPECT_TRUE(theCfg.m_strBasePath.IsEmpty());
  // Without a root every read gives the default and every write fails.
  CCfg unrooted;
  EXPECT_FALSE(unrooted.SetInt(L"S", L"K", 1));
  EXPECT_EQ(unrooted.GetInt(L"S", L"K", 77), 77);
  TString<wchar_t, 8> s;
  EXPECT_STREQ(unrooted.GetString(s, L"S", L"K", L"dflt").c_str(), L"dflt");
}

TEST_F(CCfgTest, TypedRoundTripsAsStoredBytes) {
  const unsigned char bin[4] = {0xDE, 0xAD, 0x00, 0xBE};
  ASSERT_TRUE(cfg.SetString(L"Typed", L"Str", L"Hi\u00e9"));
  ASSERT_TRUE(cfg.SetString(L"Typed", L"Wide", L"\U0001F600"));
  ASSERT_TRUE(cfg.SetString(L"Typed", L"Null", nullptr));
  ASSERT_TRUE(cfg.SetInt(L"Typed", L"Int", -2));
  ASSERT_TRUE(cfg.SetInt64(L"Typed", L"I64", int64_t{0x0102030405060708}));
  ASSERT_TRUE(cfg.SetInt64(L"Typed", L"I64LL", -5LL));
  ASSERT_TRUE(cfg.SetBool(L"Typed", L"Bool", true));
  ASSERT_TRUE(cfg.SetBinary(L"Typed", L"Bin", bin, sizeof bin));
  ASSERT_TRUE(cfg.SetBinary(L"Typed", L"Bin0", nullptr, 0));
  ASSERT_TRUE(cfg.SetFloat(L"Typed", L"Flt", 0.1f));
  ASSERT_TRUE(cfg.SetInt(nullptr, L"RootInt", 0x12345678));

  const struct {
    const char* name;
    int type;
    const char* hex;
  } expected[] = {
      {"Str", 1, "48006900E9000000"},
      {"Wide", 1, "3DD800DE0000"},
      {"Null", 1, "0000"},
      {"Int", 4, "FEFFFFFF"},
      {"I64", 11, "0807060504030201"},
      {"I64LL", 11, "FBFFFFFFFFFFFFFF"},
      {"Bool", 4, "01000000"},
      {"Bin", 3, "DEAD00BE"},
      {"Bin0", 3, ""},
      {"Flt", 1, "30002E003100300030003000300030000000"},  // "0.100000"
  };
  const auto stored = ReadKeyWithPython("Software\\JXTest\\CfgTests\\Typed");
  for (const auto& e : expected) {
    auto it = stored.find(e.name);
    ASSERT_NE(it, stored.end()) << "value " << e.name << " is not in the file";
    EXPECT_EQ(it->second.type, e.type) << e.name;
    EXPECT_EQ(it->second.hex, e.hex) << e.name;
  }
  const auto root = ReadKeyWithPython("Software\\JXTest\\CfgTests");
  ASSERT_EQ(root.count("RootInt"), 1u);
  EXPECT_EQ(root.at("RootInt").hex, "78563412");

  TString<wchar_t, 8> s;
  EXPECT_STREQ(cfg.GetString(s, L"Typed", L"Str", L"x").c_str(), L"Hi\u00e9");
  EXPECT_STREQ(cfg.GetString(s, L"Typed", L"Wide", L"x").c_str(), L"\U0001F600");
  EXPECT_STREQ(cfg.GetString(s, L"Typed", L"Null", L"x").c_str(), L"");
  EXPECT_EQ(cfg.GetInt(L"Typed", L"Int", 0), -2);
  EXPECT_EQ(cfg.GetInt64(L"Typed", L"I64", int64_t{0}), int64_t{0x0102030405060708});
  EXPECT_EQ(cfg.GetInt64(L"Typed", L"I64LL", 0LL), -5LL);
  EXPECT_TRUE(cfg.GetBool(L"Typed", L"Bool", false));
  unsigned char buf[8] = {};
  EXPECT_EQ(cfg.GetBinary(L"Typed", L"Bin", buf, sizeof buf), 4u);
  EXPECT_EQ(std::memcmp(buf, bin, 4), 0);
  EXPECT_EQ(cfg.GetBinary(L"Typed", L"Bin", buf, 3), 0u);  // larger than the buffer
  EXPECT_EQ(cfg.GetBinary(L"Typed", L"Bin0", buf, sizeof buf), 0u);
  EXPECT_FLOAT_EQ(cfg.GetFloat(L"Typed", L"Flt", 9.f), 0.1f);
  EXPECT_EQ(cfg.GetInt(nullptr, L"RootInt", 0), 0x12345678);
  EXPECT_EQ(cfg.GetInt(L"", L"RootInt", 0), 0x12345678);

  EXPECT_TRUE(cfg.IsValueExist(L"Typed", L"Int"));
  EXPECT_TRUE(cfg.DeleteValue(L"Typed", L"Int"));
  EXPECT_FALSE(cfg.IsValueExist(L"Typed", L"Int"));
  EXPECT_FALSE(cfg.DeleteValue(L"Typed", L"Int"));
  EXPECT_EQ(cfg.GetInt(L"Typed", L"Int", 31), 31);
}

// What a host writes with plain literals compiles and reaches the 64-bit values: a literal is
// an int or an unsigned, which converts to either 64-bit overload equally well.
TEST_F(CCfgTest, SixtyFourBitCallsTakePlainLiterals) {
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"Missing", 0), 0);
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"Missing", -1), -1);
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"Missing", 7u), 7);
  ASSERT_TRUE(cfg.SetInt64(L"Literal", L"K", 0));
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"K", 5), 0);
  ASSERT_TRUE(cfg.SetInt64(L"Literal", L"K", 3000000000u));
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"K", 0), 3000000000LL);
  ASSERT_TRUE(cfg.SetInt64(L"Literal", L"K", -2));
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"K", 0L), -2);
  EXPECT_EQ(cfg.GetInt64(L"Literal", L"K", 0LL), -2);
}

TEST_F(CCfgTest, SeesAnotherWriterAtOnce) {
  ASSERT_TRUE(cfg.SetInt(L"Fresh", L"Value", 1));
  ASSERT_EQ(cfg.GetInt(L"Fresh", L"Value", 0), 1);
  static const char kScript[] =
      "import sqlite3, sys\n"
      "db = sqlite3.connect(sys.argv[1])\n"
      "db.execute(\"UPDATE reg_value SET data = X'02000000' WHERE root = 1 AND path = ?"
      " AND name = 'Value'\", (sys.argv[2],))\n"
      "db.commit()\n";
  ASSERT_EQ(jxtest::RunProgram(
                "python3", {"-c", kScript, QString::fromStdString(jxplatform::RegistryFilePath()),
                            "Software\\JXTest\\CfgTests\\Fresh"}),
            0);
  EXPECT_EQ(cfg.GetInt(L"Fresh", L"Value", 0), 2);  // nothing is cached
}

TEST_F(CCfgTest, SectionsAndKeysIgnoreAsciiCase) {
  ASSERT_TRUE(cfg.SetInt(L"MainWindow", L"Width", 800));
  ASSERT_TRUE(cfg.SetInt(L"MAINWINDOW", L"WIDTH", 1024));
  EXPECT_EQ(cfg.GetInt(L"mainwindow", L"width", 0), 1024);
  CCfg other;
  other.SetAppName(L"jxtest\\CFGTESTS");
  EXPECT_EQ(other.GetInt(L"MainWindow", L"Width", 0), 1024);
  EXPECT_EQ(ReadKeyWithPython("Software\\JXTest\\CfgTests\\MainWindow").size(), 1u);
}

TEST_F(CCfgTest, StringLimitIs1023Characters) {
  const std::wstring fits(1023, L'a');
  const std::wstring tooLong(1024, L'b');
  ASSERT_TRUE(cfg.SetString(L"Limit", L"Fits", fits.c_str()));
  ASSERT_TRUE(cfg.SetString(L"Limit", L"TooLong", tooLong.c_str()));
  TString<wchar_t, 8> s;
  EXPECT_EQ(cfg.GetString(s, L"Limit", L"Fits", L"dflt").GetLength(), 1023);
  EXPECT_TRUE(cfg.IsValueExist(L"Limit", L"Fits"));
  EXPECT_STREQ(cfg.GetString(s, L"Limit", L"TooLong", L"dflt").c_str(), L"dflt");
  EXPECT_FALSE(cfg.IsValueExist(L"Limit", L"TooLong"));
  EXPECT_STREQ(cfg.GetString(s, L"Limit", L"TooLong", nullptr).c_str(), L"");
  // The limit is in stored UTF-16 bytes: 1022 characters outside the BMP need 2044 units.
  const std::wstring pairs(1022, L'\U0001F600');
  ASSERT_TRUE(cfg.SetString(L"Limit", L"Pairs", pairs.c_str()));
  EXPECT_STREQ(cfg.GetString(s, L"Limit", L"Pairs", L"dflt").c_str(), L"dflt");
  const std::wstring halfPairs(511, L'\U0001F600');
  ASSERT_TRUE(cfg.SetString(L"Limit", L"HalfPairs", halfPairs.c_str()));
  EXPECT_EQ(cfg.GetString(s, L"Limit", L"HalfPairs", L"dflt").GetLength(), 511);
}

TEST_F(CCfgTest, EmptyAndUnterminatedStrings) {
  TString<wchar_t, 8> s;
  ASSERT_TRUE(cfg.SetString(L"Empty", L"Text", L""));
  EXPECT_STREQ(cfg.GetString(s, L"Empty", L"Text", L"dflt").c_str(), L"");
  // A REG_SZ of zero bytes reads as missing.
  ASSERT_TRUE(
      RegSetPathValue(L"HKCU\\Software\\JXTest\\CfgTests\\Empty\\Zero", nullptr, REG_SZ, 0));
  EXPECT_STREQ(cfg.GetString(s, L"Empty", L"Zero", L"dflt").c_str(), L"dflt");
  // Bytes without a terminator are read no further than they go.
  ASSERT_TRUE(
      RegSetPathValue(L"HKCU\\Software\\JXTest\\CfgTests\\Empty\\Cut", L"abcdef", REG_SZ, 6));
  EXPECT_STREQ(cfg.GetString(s, L"Empty", L"Cut", L"dflt").c_str(), L"abc");
  // The default may be the out string's own text.
  s = L"mine";
  EXPECT_STREQ(cfg.GetString(s, L"Empty", L"Missing", s.c_str()).c_str(), L"mine");
}

TEST_F(CCfgTest, ShortValuesKeepTheDefaultsUpperBytes) {
  const unsigned char two[2] = {0x34, 0x12};
  const unsigned char four[4] = {0x78, 0x56, 0x34, 0x12};
  const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(RegSetPathValue(L"HKCU\\Software\\JXTest\\CfgTests\\Short\\Two", two, REG_DWORD, 2));
  ASSERT_TRUE(
      RegSetPathValue(L"HKCU\\Software\\JXTest\\CfgTests\\Short\\Four", four, REG_DWORD, 4));
  ASSERT_TRUE(
      RegSetPathValue(L"HKCU\\Software\\JXTest\\CfgTests\\Short\\Eight", eight, REG_QWORD, 8));
  ASSERT_TRUE(cfg.SetInt(L"Short", L"Two2", 2));

  EXPECT_EQ(cfg.GetInt(L"Short", L"Two", 0x7F7F7F7F), 0x7F7F1234);
  EXPECT_EQ(cfg.GetInt(L"Short", L"Two", -1), static_cast<int32_t>(0xFFFF1234));
  EXPECT_EQ(cfg.GetInt64(L"Short", L"Four", int64_t{-1}),
            static_cast<int64_t>(0xFFFFFFFF12345678ull));
  EXPECT_EQ(cfg.GetInt64(L"Short", L"Two", 0LL), 0x1234LL);
  // The stored type is not compared: a QWORD is too large for an int, and a DWORD 2 is true.
  EXPECT_EQ(cfg.GetInt(L"Short", L"Eight", 5), 5);
  EXPECT_TRUE(cfg.GetBool(L"Short", L"Two2", false));
  EXPECT_EQ(cfg.GetInt(L"Short", L"Missing", 99), 99);
  EXPECT_FALSE(cfg.GetBool(L"Short", L"Missing", false));
  EXPECT_TRUE(cfg.GetBool(L"Short", L"Missing", true));
}

TEST_F(CCfgTest, FloatsAsSixDecimalText) {
  // A missing value gives the default through its text form.
  EXPECT_FLOAT_EQ(cfg.GetFloat(L"Float", L"Missing", 1.2345678f), 1.234568f);
  EXPECT_EQ(cfg.GetFloat(L"Float", L"Missing", 1.2345678f), static_cast<float>(1.234568));

  const struct {
    const wchar_t* text;
    float value;
  } parsed[] = {
      {L"0.100000", 0.1f}, {L"  3.5abc", 3.5f}, {L"\t-2.25", -2.25f}, {L"+7", 7.f},
      {L"abc", 0.f},       {L"", 0.f},          {L"1e3", 1000.f},     {L"1e", 1.f},
      {L"0x1p3", 8.f},     {L"0x", 0.f},        {L"1e-400", 0.f},     {L".5", 0.5f},
      {L"3,5", 3.f},  // a comma is never a decimal separator here
  };
  for (const auto& p : parsed) {
    ASSERT_TRUE(cfg.SetString(L"Float", L"Text", p.text));
    EXPECT_EQ(cfg.GetFloat(L"Float", L"Text", 42.f), p.value) << "text \"" << p.text << "\"";
  }
  ASSERT_TRUE(cfg.SetString(L"Float", L"Text", L"1e400"));
  EXPECT_TRUE(std::isinf(cfg.GetFloat(L"Float", L"Text", 0.f)));
  ASSERT_TRUE(cfg.SetString(L"Float", L"Text", L"-1e39"));  // beyond float range
  EXPECT_EQ(cfg.GetFloat(L"Float", L"Text", 0.f), -HUGE_VALF);

  const struct {
    float value;
    const wchar_t* text;
  } formatted[] = {
      {0.1f, L"0.100000"},       {-2.5f, L"-2.500000"},
      {0.f, L"0.000000"},        {1e10f, L"10000000000.000000"},
      {1.0000005f, L"1.000000"},
  };
  TString<wchar_t, 8> s;
  for (const auto& f : formatted) {
    ASSERT_TRUE(cfg.SetFloat(L"Float", L"Value", f.value));
    EXPECT_STREQ(cfg.GetString(s, L"Float", L"Value", nullptr).c_str(), f.text);
  }
}

// A comma-decimal locale made for the test with localedef (into the test's own folder).
class CCfgLocaleTest : public CCfgTest {
 protected:
  static void SetUpTestSuite() {
    const QString dir = jxtest::IsolatedRoot() + "/locales";
    QDir().mkpath(dir);
    if (jxtest::HaveProgram("localedef") &&
        jxtest::RunProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"}) >= 0)
      ::setenv("LOCPATH", dir.toLocal8Bit().constData(), 1);
  }
  void SetUp() override {
    CCfgTest::SetUp();
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    m_oldLocale = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
      GTEST_SKIP() << "no comma-decimal locale could be made (localedef -i de_DE failed)";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    if (std::strcmp(probe, "0,5") != 0) GTEST_SKIP() << "the de_DE locale does not use a comma";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, m_oldLocale.c_str()); }
  std::string m_oldLocale;
};

TEST_F(CCfgLocaleTest, FloatsIgnoreTheProcessLocale) {
  ASSERT_TRUE(cfg.SetFloat(L"Locale", L"Value", 2.5f));
  TString<wchar_t, 8> s;
  EXPECT_STREQ(cfg.GetString(s, L"Locale", L"Value", nullptr).c_str(), L"2.500000");
  EXPECT_EQ(cfg.GetFloat(L"Locale", L"Value", 0.f), 2.5f);
  EXPECT_EQ(cfg.GetFloat(L"Locale", L"Missing", 1.25f), 1.25f);
  ASSERT_TRUE(cfg.SetString(L"Locale", L"Comma", L"2,5"));
  EXPECT_EQ(cfg.GetFloat(L"Locale", L"Comma", 0.f), 2.f);
}

// Runs only inside a child process started by the test below.
TEST(CCfgChild, DISABLED_WriteKeys) {
  const char* id = std::getenv("JXTEST_CFG_CHILD");
  const char* file = std::getenv("JXTEST_CFG_FILE");
  const char* go = std::getenv("JXTEST_CFG_GO");
  ASSERT_TRUE(id && file && go) << "only run as the child of TwoProcessesWriteAtOnce";
  ::setenv("JXCORE_REGISTRY", file, 1);
  while (!QFile::exists(QString::fromLocal8Bit(go))) QThread::usleep(500);
  CCfg cfg;
  cfg.SetAppName(L"JXTest\\Processes");
  const std::wstring section = L"P" + QString::fromLatin1(id).toStdWString();
  for (int i = 0; i < 500; ++i) {
    const std::wstring key = L"K" + std::to_wstring(i);
    ASSERT_TRUE(cfg.SetInt(section.c_str(), key.c_str(), i * 3 + 1)) << "write " << i;
  }
}

TEST(CCfgProcesses, TwoProcessesWriteAtOnce) {
  const QString root = jxtest::IsolatedRoot();
  const QString file = root + "/shared/registry.sqlite3";  // made by the children, at once
  const QString go = root + "/go";
  QProcess children[2];
  for (int c = 0; c < 2; ++c) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("JXTEST_CFG_CHILD", QString::number(c));
    env.insert("JXTEST_CFG_FILE", file);
    env.insert("JXTEST_CFG_GO", go);
    // A child's exit code tells about its writes; leaks inside Qt's platform plugin don't count.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    children[c].setProcessEnvironment(env);
    children[c].setProcessChannelMode(QProcess::ForwardedErrorChannel);
    children[c].start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=CCfgChild.DISABLED_WriteKeys",
                       "--gtest_also_run_disabled_tests", "--gtest_brief=1"});
    ASSERT_TRUE(children[c].waitForStarted(10000));
  }
  QThread::msleep(300);  // both children wait at the start line
  {
    QFile f(go);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  for (auto& child : children) {
    ASSERT_TRUE(child.waitForFinished(90000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
  }

  const std::string old = std::getenv("JXCORE_REGISTRY");
  ::setenv("JXCORE_REGISTRY", file.toLocal8Bit().constData(), 1);
  CCfg cfg;
  cfg.SetAppName(L"JXTest\\Processes");
  int lost = 0;
  for (int c = 0; c < 2; ++c) {
    const std::wstring section = L"P" + std::to_wstring(c);
    for (int i = 0; i < 500; ++i) {
      const std::wstring key = L"K" + std::to_wstring(i);
      if (cfg.GetInt(section.c_str(), key.c_str(), -1) != i * 3 + 1) ++lost;
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(ReadKeyWithPython("Software\\JXTest\\Processes\\P0").size(), 500u);
  EXPECT_EQ(ReadKeyWithPython("Software\\JXTest\\Processes\\P1").size(), 500u);
  ::setenv("JXCORE_REGISTRY", old.c_str(), 1);
}
