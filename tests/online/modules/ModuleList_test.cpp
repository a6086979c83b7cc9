// The module list against the test servers: when the list is fetched (counted in server hits),
// what happens to a corrupt list on either side, and when the icon archive is fetched.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTime>

#include "CJXCore.h"
#include "CJXModList.h"
#include "ModuleTestUtil.h"

using namespace modtest;

namespace {

QJsonArray OneModule(const QString& name) {
  return QJsonArray{QJsonObject{{"Name", name}, {"Version", "1.0"}}};
}

// Runs one load and records what it reported.
struct Load {
  explicit Load(CJXModList& list) {
    QObject::connect(&list, &CJXModList::SignalShowMsg, &context,
                     [this](const QString& text) { messages << text; });
    QObject::connect(&list, &CJXModList::SignalShowModulesList, &context, [this] { ++shown; });
    QObject::connect(&list, &CJXModList::SignalIconArchiveBroken, &context, [this] { ++broken; });
  }
  QObject context;
  QStringList messages;
  int shown = 0;
  int broken = 0;
};

QStringList Names(const CJXModList& list) {
  QStringList out;
  for (const QJsonObject& r : list.Records()) out << r.value("Name").toString();
  return out;
}

class ModuleListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.11.0"); }
  void SetUp() override {
    JX_REQUIRE_HTTP_SERVERS();
    ClearModuleFolder();
  }
  static QString LocalList() { return GetJXModPath() + "/JXMod.json"; }
  static QString Icons() { return GetJXModPath() + "/Icon"; }
};

}  // namespace

TEST_F(ModuleListTest, FetchedWhenOldMissingOrForced) {
  const QDate today = QDate::currentDate();
  struct Case {
    const char* what;
    QDateTime modified;  // invalid: no local list
    bool forced;
    int hits;
  } cases[] = {
      {"yesterday", QDateTime(today.addDays(-1), QTime(0, 0, 1)), false, 0},
      {"two days", QDateTime(today.addDays(-2), QTime(0, 0, 1)), false, 0},
      {"three calendar days", QDateTime(today.addDays(-3), QTime(23, 59, 59)), false, 1},
      {"a month", QDateTime(today.addDays(-30), QTime(12, 0)), false, 1},
      {"missing", QDateTime(), false, 1},
      {"yesterday, Refresh", QDateTime(today.addDays(-1), QTime(0, 0, 1)), true, 1},
      {"just now, Refresh", QDateTime::currentDateTime(), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearModuleFolder();
    QDir().mkpath(Icons());
    ServerCase server("age");
    server.Use();
    ASSERT_TRUE(server.WriteList(ListJson(OneModule("FromServer"))));
    if (c.modified.isValid()) {
      ASSERT_TRUE(WriteText(LocalList(), ListJson(OneModule("FromLocal"))));
      SetModified(LocalList(), c.modified);
    }
    CJXModList list;
    Load load(list);
    list.Update(c.forced);
    EXPECT_EQ(server.Hits(server.ListUri(), c.hits), c.hits);
    EXPECT_EQ(Names(list), QStringList{c.hits ? "FromServer" : "FromLocal"});
    EXPECT_TRUE(load.messages.isEmpty()) << load.messages.join('|').toStdString();
    EXPECT_EQ(load.shown, 1);
  }
}

TEST_F(ModuleListTest, FailedDownloadFallsBackToTheLocalCopy) {
  QDir().mkpath(Icons());
  ServerCase server("gone");
  server.Use();  // nothing is served there: 404
  ASSERT_TRUE(WriteText(LocalList(), ListJson(OneModule("FromLocal"))));
  SetModified(LocalList(), QDateTime::currentDateTime().addDays(-10));
  CJXModList list;
  Load load(list);
  list.Update(false);
  EXPECT_EQ(server.Hits(server.ListUri(), 1), 1);
  ASSERT_EQ(load.messages.size(), 1);
  EXPECT_TRUE(load.messages[0].contains("404") || load.messages[0].contains("Not Found"))
      << load.messages[0].toStdString();
  EXPECT_EQ(Names(list), QStringList{"FromLocal"});

  // With no local copy either the table stays empty and nothing is signalled.
  QFile::remove(LocalList());
  CJXModList empty;
  Load none(empty);
  empty.Update(false);
  EXPECT_EQ(none.messages.size(), 1);
  EXPECT_EQ(none.shown, 0);

  // No address set at all: a clear message, no request.
  SetJXModServer(QString(), QString(), QString());
  CJXModList unset;
  Load noAddress(unset);
  unset.Update(true);
  EXPECT_EQ(noAddress.messages, QStringList{"No module server address is set"});
}

TEST_F(ModuleListTest, CorruptListsGetOneMoreDownload) {
  const QByteArray corrupt = "{\"Modules\": [ {\"Name\": ";
  const QString parseMessage = "Error: Fail to parse JXMod.json in locate!";
  struct Case {
    const char* what;
    QByteArray local;  // empty: none
    bool localFresh;
    QByteArray server;
    int hits;
    QStringList listed;
  } cases[] = {
      {"corrupt local, good server",
       corrupt,
       true,
       ListJson(OneModule("FromServer")),
       1,
       {"FromServer"}},
      {"old local, corrupt server", ListJson(OneModule("FromLocal")), false, corrupt, 2, {}},
      {"no local, corrupt server", QByteArray(), false, corrupt, 2, {}},
      {"corrupt both", corrupt, true, corrupt, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearModuleFolder();
    QDir().mkpath(Icons());
    ServerCase server("corrupt");
    server.Use();
    ASSERT_TRUE(server.WriteList(c.server));
    if (!c.local.isEmpty()) {
      ASSERT_TRUE(WriteText(LocalList(), c.local));
      if (!c.localFresh) SetModified(LocalList(), QDateTime::currentDateTime().addDays(-5));
    }
    CJXModList list;
    Load load(list);
    list.Update(false);
    EXPECT_EQ(server.Hits(server.ListUri(), c.hits), c.hits);
    EXPECT_EQ(load.messages, QStringList{parseMessage});
    EXPECT_EQ(Names(list), c.listed);
    EXPECT_EQ(load.shown, c.listed.isEmpty() ? 0 : 1);
  }
}

TEST_F(ModuleListTest, IconArchiveFetchedByLastUpdate) {
  const QDateTime lastUpdate(QDate(2024, 3, 1), QTime(0, 0));
  struct Case {
    const char* what;
    QDateTime iconFolder;  // invalid: no folder
    const char* lastUpdateText;
    int hits;
  } cases[] = {
      {"no folder", QDateTime(), "2024-03-01", 1},
      {"folder newer", lastUpdate.addSecs(60), "2024-03-01", 0},
      {"folder older", lastUpdate.addSecs(-60), "2024-03-01", 1},
      {"no LastUpdate", lastUpdate.addDays(-100), nullptr, 0},
      {"malformed LastUpdate", lastUpdate.addDays(-100), "2024/03/01", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearModuleFolder();
    ServerCase server("icons");
    server.Use();
    ASSERT_TRUE(server.WriteIcons({"sub/Demo.png=picture"}));
    if (c.iconFolder.isValid()) {
      // The archive's names are there already: an unpack only overwrites a file of "sub".
      ASSERT_TRUE(WriteText(Icons() + "/sub/Demo.png", "old"));
      ASSERT_EQ(jxtest::RunProgram("touch", {"-d", c.iconFolder.toString(Qt::ISODate), Icons()}),
                0);
    }
    CJXModList list;
    Load load(list);
    const QByteArray json = ListJson(
        OneModule("Demo"), c.lastUpdateText ? QString::fromLatin1(c.lastUpdateText) : QString());
    list.Load(QJsonDocument::fromJson(json));
    EXPECT_EQ(server.Hits(server.IconUri(), c.hits), c.hits);
    EXPECT_EQ(load.broken, 0);
    EXPECT_EQ(Names(list), QStringList{"Demo"});
    if (c.hits) {
      EXPECT_EQ(httptest::ReadAll(Icons() + "/sub/Demo.png"), "picture");
      // The unpack renewed the folder's time, also where it only overwrote: the next load
      // with the same LastUpdate fetches nothing.
      list.Load(QJsonDocument::fromJson(json));
      EXPECT_EQ(server.Hits(server.IconUri(), 1), 1);
    }
  }
}

TEST_F(ModuleListTest, BrokenIconArchiveIsReportedAndTheListStays) {
  struct Case {
    const char* what;
    QStringList entries;  // empty: not a zip at all
  } cases[] = {
      {"not a zip", {}},
      {"leaves the folder", {"ok.png=x", "../escape.png=x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearModuleFolder();
    ServerCase server("broken");
    server.Use();
    if (c.entries.isEmpty())
      ASSERT_TRUE(WriteText(server.Dir() + "/JXMod/Icon.zip", "this is no archive"));
    else
      ASSERT_TRUE(server.WriteIcons(c.entries));
    CJXModList list;
    Load load(list);
    list.Load(QJsonDocument::fromJson(ListJson(OneModule("Demo"), "2024-03-01")));
    EXPECT_EQ(load.broken, 1);
    EXPECT_EQ(Names(list), QStringList{"Demo"});
    EXPECT_FALSE(QFileInfo::exists(GetJXModPath() + "/escape.png"));
    EXPECT_FALSE(QFileInfo::exists(Icons() + "/ok.png"));
  }
}

TEST_F(ModuleListTest, StoppedListDownloadsNothing) {
  QDir().mkpath(Icons());
  ServerCase server("stopped");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson(OneModule("FromServer"))));
  CJXModList list;
  Load load(list);
  list.Stop();
  list.Update(true);
  EXPECT_EQ(server.Hits(server.ListUri(), 0), 0);
  EXPECT_EQ(load.shown, 0);
  list.Resume();
  list.Update(true);
  EXPECT_EQ(server.Hits(server.ListUri(), 1), 1);
  EXPECT_EQ(Names(list), QStringList{"FromServer"});
}
