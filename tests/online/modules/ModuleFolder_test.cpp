// The module folder, the path rules for what the module list names, the listing tests of the
// records, Mod.ini, the server settings and the host's query for an installed module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "CCfg.h"
#include "CJXCore.h"
#include "CJXModList.h"
#include "ModuleEntryPoints.h"
#include "ModuleFolder.h"
#include "ModuleTestUtil.h"
#include "online/modules/private/ModuleRecord.h"

using namespace modtest;

namespace {

QJsonObject Record(std::initializer_list<std::pair<const char*, const char*>> fields) {
  QJsonObject r;
  for (const auto& f : fields) r.insert(QLatin1String(f.first), QString::fromUtf8(f.second));
  return r;
}

class ModuleFolderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.11.0"); }
  void SetUp() override { ClearModuleFolder(); }
};

}  // namespace

TEST_F(ModuleFolderTest, FolderIsBesideTheTemporaryFolderAndPrivate) {
  QDir(GetJXModPath()).removeRecursively();
  const QString path = GetJXModPath();
  EXPECT_EQ(path, QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/JXMod");
  EXPECT_TRUE(QFileInfo(path).isDir());
  // Owner bits only; group and others get nothing.
  EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, 0x7000);
}

TEST_F(ModuleFolderTest, PicturePathsOfTheList) {
  const QString mod = GetJXModPath();
  struct Case {
    const char* in;
    QString out;
  } cases[] = {
      {"Icon/Demo.svg", mod + "/Icon/Demo.svg"},
      {"Icon\\Demo.svg", mod + "/Icon/Demo.svg"},
      {"./Icon//Demo.svg", mod + "/Icon/Demo.svg"},
      {"C:/x.svg", "C:/x.svg"},  // a ":" means: used unchanged
      {":/res/SVG/Download.svg", ":/res/SVG/Download.svg"},
      {"", QString()},
      {"../x.svg", QString()},
      {"Icon/../../x.svg", QString()},
      {"Icon\\..\\..\\x.svg", QString()},
      {"/etc/passwd", QString()},
      {"\\etc\\passwd", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const QString got = JSonURLToJXModPath(QString::fromUtf8(c.in));
    EXPECT_EQ(got, c.out);
    EXPECT_EQ(got.isNull(), c.out.isNull());
  }
}

TEST_F(ModuleFolderTest, FileListRows) {
  const QString folder = GetJXModPath() + "/Checked";
  ASSERT_TRUE(WriteText(folder + "/a.exe", "x"));
  ASSERT_TRUE(WriteText(folder + "/sub/b.dat", "x"));
  ASSERT_TRUE(WriteText(GetJXModPath() + "/outside.dat", "x"));
  struct Case {
    QString list;
    bool exists;
  } cases[] = {
      {"a.exe;sub/b.dat;", true},
      {"", true},
      {"sub", true},               // a folder counts
      {"a.exe;;sub/b.dat", true},  // an empty entry names the folder itself
      {"a.exe;sub\\b.dat", true},
      {"a.exe;missing.dat", false},
      {"a.exe;sub/b.dat;;", true},  // one separator dropped, the other is an empty entry
      {"../outside.dat", false},    // exists, but outside the module's folder
      {GetJXModPath() + "/outside.dat", false},           // absolute
      {"a.exe;" + QString(1100, ';') + "missing", true},  // only 1,023 characters are read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.left(60).toStdString());
    EXPECT_EQ(TestFileListExist(folder, c.list), c.exists);
  }
}

TEST_F(ModuleFolderTest, FolderNamesOfRecords) {
  const QString mod = GetJXModPath();
  struct Case {
    QJsonObject record;
    QString folder;  // null: refused
  } cases[] = {
      {Record({{"Name", "Demo"}}), mod + "/Demo"},
      {Record({{"Name", "Demo"}, {"Location", "DemoDir"}}), mod + "/DemoDir"},
      {Record({{"Name", "Demo"}, {"Location", "Group\\Demo"}}), mod + "/Group/Demo"},
      {Record({{"Name", "Demo"}, {"Location", ".."}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", "/"}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", "."}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", ""}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", "C:\\Demo"}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", "a\\..\\..\\b"}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", "/home/user"}}), QString()},
      {Record({{"Name", "../Demo"}}), QString()},
      {Record({{"Name", "Download"}}), QString()},  // the work folders, list and icons
      {Record({{"Name", "Icon"}}), QString()},
      {Record({{"Name", "Demo"}, {"Location", "JXMod.json"}}), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QJsonDocument(c.record).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(jxmod::Folder(c.record), c.folder);
    EXPECT_EQ(jxmod::Refusal(c.record).isEmpty(), !c.folder.isNull());
  }
  // Pictures and check-list entries that leave the folder are named too; ":" pictures are not.
  EXPECT_FALSE(jxmod::Refusal(Record({{"Name", "D"}, {"IconURL", "../../x.png"}})).isEmpty());
  EXPECT_FALSE(jxmod::Refusal(Record({{"Name", "D"}, {"TagIcon", "/x.png"}})).isEmpty());
  EXPECT_FALSE(jxmod::Refusal(Record({{"Name", "D"}, {"FileCheckList", "a;../b"}})).isEmpty());
  EXPECT_TRUE(jxmod::Refusal(Record({{"Name", "D"}, {"IconURL", ":/res/x.png"}})).isEmpty());
  EXPECT_TRUE(jxmod::Refusal(Record({{"Descr", "no name"}})).isEmpty());
}

TEST_F(ModuleFolderTest, ListingTests) {
  struct Case {
    const wchar_t* key;
    const wchar_t* version;
    QJsonObject record;
    bool listed;
  } cases[] = {
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}, {"Type", "VIP"}}), false},
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}, {"Type", "vip"}}), false},
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}, {"Type", "TEST"}}), false},
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}, {"Type", "Free"}}), true},
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}, {"Type", "Platinum"}}), true},
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}}), true},
      {L"Jaxtorin\\Veltrabox", L"5.10.2", Record({{"Name", "A"}, {"ReqVer", "5.11.0"}}), false},
      {L"Jaxtorin\\Veltrabox", L"5.11.0", Record({{"Name", "A"}, {"ReqVer", "5.11.0"}}), true},
      {L"Jaxtorin\\Veltrabox", L"5.12", Record({{"Name", "A"}, {"ReqVer", "5.11.0"}}), true},
      {L"Jaxtorin\\Veltrabox", L"5.12", Record({{"Name", "A"}, {"AppName", "*Veltrabox*"}}), true},
      {L"Jaxtorin\\GlimmoraShows", L"5.12", Record({{"Name", "A"}, {"AppName", "*Veltrabox*"}}),
       false},
      {L"Jaxtorin\\Veltrabox", L"5.12",
       Record({{"Name", "A"}, {"AppName", "*Veltrabox*;*Glimmora*"}}), true},
      {L"Jaxtorin\\GlimmoraShows", L"5.12",
       Record({{"Name", "A"}, {"AppName", "*Veltrabox*;*Glimmora*"}}), true},
      {L"Jaxtorin\\GlimmoraShows", L"5.12", Record({{"Name", "A"}, {"AppName", "*VELTRABOX*"}}),
       false},
      {L"Jaxtorin\\Veltrabox", L"5.12", Record({{"Name", "A"}, {"AppName", "*VELTRABOX*"}}), true},
      {L"Jaxtorin\\GlimmoraShows", L"5.12", Record({{"Name", "A"}}), true},
  };
  QDir().mkpath(GetJXModPath() + "/Icon");  // no icon fetch
  for (const Case& c : cases) {
    SCOPED_TRACE(QJsonDocument(c.record).toJson(QJsonDocument::Compact).toStdString() + " " +
                 QString::fromWCharArray(c.key).toStdString() + " " +
                 QString::fromWCharArray(c.version).toStdString());
    gJXCore.Init(c.key, c.version);
    CJXModList list;
    int shown = 0;
    QObject::connect(&list, &CJXModList::SignalShowModulesList, [&] { ++shown; });
    list.Load(QJsonDocument::fromJson(ListJson(QJsonArray{c.record})));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(list.Records().size(), c.listed ? 1 : 0);
  }
  // Records keep their order; a document without Modules lists nothing but still signals.
  gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.12");
  CJXModList list;
  int shown = 0;
  QObject::connect(&list, &CJXModList::SignalShowModulesList, [&] { ++shown; });
  list.Load(QJsonDocument::fromJson(
      ListJson({Record({{"Name", "B"}}), Record({{"Name", "X"}, {"Type", "Test"}}),
                Record({{"Name", "A"}})})));
  ASSERT_EQ(list.Records().size(), 2);
  EXPECT_EQ(list.Records()[0].value("Name").toString(), "B");
  EXPECT_EQ(list.Records()[1].value("Name").toString(), "A");
  list.Load(QJsonDocument::fromJson("[1, 2]"));
  EXPECT_EQ(list.Records().size(), 0);
  EXPECT_EQ(shown, 2);
}

TEST_F(ModuleFolderTest, VersionFileRoundTrip) {
  const QString folder = GetJXModPath() + "/Demo";
  QDir().mkpath(folder);
  EXPECT_TRUE(jxmod::LocalVersion(folder).isNull());
  ASSERT_TRUE(jxmod::WriteVersionFile(folder, "1.2.0"));
  EXPECT_EQ(jxmod::LocalVersion(folder), "1.2.0");
  EXPECT_EQ(httptest::ReadAll(folder + "/Mod.ini"), "Version=1.2.0\r\n");
  // Written anew as a whole by each install.
  ASSERT_TRUE(jxmod::WriteVersionFile(folder, "1.3"));
  EXPECT_EQ(jxmod::LocalVersion(folder), "1.3");
  EXPECT_EQ(httptest::ReadAll(folder + "/Mod.ini"), "Version=1.3\r\n");
}

TEST_F(ModuleFolderTest, ServerAddressesAreSettings) {
  SetJXModServer("http://a.test/JXMod/JXMod.json", "http://a.test/JXMod/Icon.zip",
                 "http://a.test/");
  EXPECT_EQ(GetJXModListURL(), "http://a.test/JXMod/JXMod.json");
  EXPECT_EQ(GetJXModIconURL(), "http://a.test/JXMod/Icon.zip");
  EXPECT_EQ(GetJXModQueryRoot(), "http://a.test/");
  EXPECT_TRUE(theCfg.IsValueExist(L"JXMod", L"QueryURL"));
  SetJXModServer(QString(), QString(), QString());
  EXPECT_TRUE(GetJXModListURL().isEmpty());
}

TEST_F(ModuleFolderTest, InstalledModuleQuery) {
  const QString mod = GetJXModPath();
  // With no local list the built-in one answers: its first module, with its check list.
  EXPECT_TRUE(GetInstalledJXModPath("VideoCodecPack").isNull());
  ASSERT_TRUE(WriteText(mod + "/VideoCodecPack/codecs.dat", "x"));
  EXPECT_TRUE(GetInstalledJXModPath("VideoCodecPack").isNull()) << "incomplete";
  ASSERT_TRUE(WriteText(mod + "/VideoCodecPack/bin/decoder.so", "x"));
  EXPECT_EQ(GetInstalledJXModPath("VideoCodecPack"), mod + "/VideoCodecPack");
  // A record hidden from this host (another host's pattern, a Test type) is still found.
  ASSERT_TRUE(WriteText(mod + "/RawDecoder/raw.dat", "x"));
  EXPECT_EQ(GetInstalledJXModPath("RawDecoder"), mod + "/RawDecoder");
  QDir().mkpath(mod + "/TestModule");
  EXPECT_EQ(GetInstalledJXModPath("TestModule"), mod + "/TestModule");

  // A local list replaces the built-in one.
  ASSERT_TRUE(WriteText(
      mod + "/JXMod.json",
      ListJson({Record({{"Name", "Demo"}, {"Location", "DemoDir"}, {"FileCheckList", "run.sh"}}),
                Record({{"Name", "Demo"}, {"Location", "Second"}}),
                Record({{"Name", "Escape"}, {"Location", ".."}}), Record({{"Name", "Bare"}})})));
  EXPECT_TRUE(GetInstalledJXModPath("VideoCodecPack").isNull());
  EXPECT_TRUE(GetInstalledJXModPath("Demo").isNull());
  ASSERT_TRUE(WriteText(mod + "/DemoDir/run.sh", "x"));
  QDir().mkpath(mod + "/Second");
  EXPECT_EQ(GetInstalledJXModPath("Demo"), mod + "/DemoDir");
  EXPECT_TRUE(GetInstalledJXModPath("demo").isNull()) << "letter case matters";
  EXPECT_TRUE(GetInstalledJXModPath("Escape").isNull()) << "a folder outside is never answered";
  EXPECT_TRUE(GetInstalledJXModPath("Bare").isNull());
  QDir().mkpath(mod + "/Bare");
  EXPECT_EQ(GetInstalledJXModPath("Bare"), mod + "/Bare");

  // A list that does not parse, or has no Modules, answers nothing.
  for (const QByteArray& bad : {QByteArray("{\"Modules\": ["), QByteArray("{\"x\": 1}")}) {
    ASSERT_TRUE(WriteText(mod + "/JXMod.json", bad));
    EXPECT_TRUE(GetInstalledJXModPath("Bare").isNull()) << bad.toStdString();
  }
}
