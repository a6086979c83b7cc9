// The version check and the statistics requests against nginx on 127.0.0.1:80 (its access log
// counts the requests), with events received by a real widget.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <cwchar>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CJXQuery.h"
#include "CMultiLanguage.h"
#include "NativeWindow.h"
#include "PathHelpers.h"
#include "TestSupport.h"
#include "URLVisit.h"
#include "UpdateTestUtil.h"
#include "online/update/private/UpdateAddress.h"

namespace {

using updatetest::HostConfig;
using updatetest::MessageWindow;
using updatetest::ServerCase;

QStringList VersionFile(const QString& latest, const QStringList& more = {}) {
  QStringList lines{"[Update]", "LatestVersion=" + latest};
  return lines + more;
}

int64_t Now() { return QDateTime::currentSecsSinceEpoch(); }

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JX_REQUIRE_HTTP_SERVERS();
    gMultiLanguage.m_EffectiveName = L"English";
  }
  // Init and LoadSetting as a host does, the events going to m_Window.
  void Start(CJXQuery& query, HostConfig& host) {
    query.Init(host.Make());
    query.SetMainWnd(jxplatform::WindowHandle(&m_Window));
    query.LoadSetting();
  }

  jxtest::ScopedEnv m_Online{"JXCORE_ONLINE", "1"};
  MessageWindow m_Window;
  ServerCase m_Case;
};

// ---- addresses ----

TEST(UpdateAddress, WebAddressesFileNamesAndSafeNames) {
  struct {
    const char* address;
    bool web;
  } const addresses[] = {
      {"http://127.0.0.1/a.exe", true},
      {"HTTPS://host.example/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/home/user/setup.exe", false},
      {"ftp://host.example/a.exe", false},
      {"http:///nohost", false},
      {"magnet:?xt=urn:btih:00", false},
      {"", false},
  };
  for (const auto& a : addresses)
    EXPECT_EQ(jxupdate::IsWebAddress(QString::fromUtf8(a.address)), a.web) << a.address;

  struct {
    const char* address;
    const char* name;
    bool found;
  } const names[] = {
      {"http://h/dir/Setup.EXE", "Setup.EXE", true},
      {"http://h/get?file=a.exe", "get?file=a.exe", true},
      {"magnet:?xt=urn:btih:00&dn=JX.exe", "JX.exe", true},
      {"plain", "", false},
  };
  for (const auto& n : names) {
    bool found = !n.found;
    EXPECT_EQ(jxupdate::AddressFileName(QString::fromUtf8(n.address), &found),
              QString::fromUtf8(n.name));
    EXPECT_EQ(found, n.found) << n.address;
  }

  struct {
    const char* name;
    const char* safe;
  } const safe[] = {
      {"Setup.exe", "Setup.exe"},
      {"a\\..\\..\\evil.exe", "evil.exe"},
      {"..", ""},
      {".", ""},
      {"", ""},
      {"a\tb.exe", "a_b.exe"},
  };
  for (const auto& s : safe)
    EXPECT_EQ(jxupdate::SafeFileName(QString::fromUtf8(s.name)), QString::fromUtf8(s.safe))
        << s.name;
}

// ---- statistics ----

TEST_F(QueryTest, StatisticsAddressesGetTheQueryPartWithOneSeparator) {
  HostConfig host;
  CJXQuery query;
  Start(query, host);
  const QString base = "http://127.0.0.1/update/stat/sep" + m_Case.Path("").mid(14).chopped(1);
  struct {
    QString address;
    QString sent;  // the request as the server logs it
  } const cases[] = {
      {base + "a", base + "a?ver=5.2.0&App=My_App&Lang=English"},
      {base + "b?", base + "b?ver=5.2.0&App=My_App&Lang=English"},
      {base + "c?x=1", base + "c?x=1&ver=5.2.0&App=My_App&Lang=English"},
      {base + "d?x=1&", base + "d?x=1&ver=5.2.0&App=My_App&Lang=English"},
      {base + "e f", base + "e_f?ver=5.2.0&App=My_App&Lang=English"},
  };
  for (const auto& c : cases) query.InvokeStatisticsURL(c.address.toStdWString().c_str());
  ASSERT_TRUE(WaitURLVisits(20000));
  for (const auto& c : cases)
    EXPECT_EQ(httptest::AccessLogFor(c.sent.mid(16), false, 1).size(), 1) << c.sent.toStdString();
}

QStringList gMessages;
void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text) { gMessages << text; }

TEST_F(QueryTest, StatisticsVisitsEndTheirRequestsOnce) {
  HostConfig host;
  CJXQuery query;
  Start(query, host);
  // An answer the server gives, an error status of nginx and one of the misbehaving server,
  // a few times each: how a request ends twice depends on when its header is handled.
  const wchar_t* const addresses[] = {L"http://127.0.0.1/update/stat/once",
                                      L"http://127.0.0.1/nothing-here",
                                      L"http://127.0.0.2/query-500"};
  gMessages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(&KeepMessage);
  for (int round = 0; round < 10; ++round)
    for (const wchar_t* address : addresses) query.InvokeStatisticsURL(address);
  const bool idle = WaitURLVisits(20000);
  updatetest::Settle(300);  // what the visits' thread still prints
  qInstallMessageHandler(previous);
  ASSERT_TRUE(idle);
  const QString sent = "?ver=5.2.0&App=My_App&Lang=English";
  EXPECT_EQ(httptest::AccessLogFor("/update/stat/once" + sent, false, 10).size(), 10);
  EXPECT_EQ(httptest::AccessLogFor("/nothing-here" + sent, false, 10).size(), 10);
  for (const QString& message : gMessages)
    EXPECT_FALSE(message.contains("QNetworkReply")) << message.toStdString();
}

TEST_F(QueryTest, StatisticsDaySequence) {
  HostConfig host;
  const QString stat = "http://127.0.0.1/update/stat/seq" + m_Case.Path("").mid(14).chopped(1);
  host.first = (stat + "first").toStdWString();
  host.daily = (stat + "daily").toStdWString();
  host.month = (stat + "month").toStdWString();
  CJXQuery query;
  Start(query, host);
  const QString tail = "?ver=5.2.0&App=My_App&Lang=English";
  const auto hits = [&](const char* which, int atLeast) {
    return httptest::AccessLogFor((stat + which + tail).mid(16), false, atLeast).size();
  };
  const QDate today = QDate::currentDate();
  TString<wchar_t, 8> value;

  // The first use ever: first use, daily and monthly.
  query.Statistics();
  ASSERT_TRUE(WaitURLVisits(20000));
  EXPECT_EQ(hits("first", 1), 1);
  EXPECT_EQ(hits("daily", 1), 1);
  EXPECT_EQ(hits("month", 1), 1);
  EXPECT_EQ(
      QString::fromWCharArray(query.m_Cfg.GetString(value, nullptr, L"LastDailyUse", L"").c_str()),
      today.toString("yyyy-MM-dd"));
  EXPECT_EQ(
      QString::fromWCharArray(query.m_Cfg.GetString(value, nullptr, L"LastMonthUse", L"").c_str()),
      today.toString("yyyy-MM"));

  // The same day: nothing.
  query.Statistics();
  ASSERT_TRUE(WaitURLVisits(20000));
  // The next day of the same month: the daily request only.
  query.m_Cfg.SetString(nullptr, L"LastDailyUse", L"1999-12-31");
  query.Statistics();
  ASSERT_TRUE(WaitURLVisits(20000));
  EXPECT_EQ(hits("daily", 2), 2);
  EXPECT_EQ(hits("first", 1), 1);
  EXPECT_EQ(hits("month", 1), 1);
}

TEST_F(QueryTest, StatisticsWithoutConnectionSendNothingAndWriteNoDates) {
  jxtest::ScopedEnv offline("JXCORE_ONLINE", "0");
  HostConfig host;
  host.daily = L"http://127.0.0.1/update/stat/offline";
  CJXQuery query;
  Start(query, host);
  query.Statistics();
  EXPECT_FALSE(query.m_Cfg.IsValueExist(nullptr, L"LastDailyUse"));
  EXPECT_FALSE(query.m_Cfg.IsValueExist(nullptr, L"LastMonthUse"));
}

// ---- the start-up check's period ----

TEST_F(QueryTest, StartupCheckWaitsForItsPeriod) {
  struct {
    const char* name;
    int64_t secondsAgo;
    bool checks;
  } const cases[] = {
      {"23 hours ago", 23 * 3600, false},
      {"25 hours ago", 25 * 3600, true},
      {"in the future", -3600, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerCase server;
    server.Write("Version.ini", VersionFile("5.2.0", {"QueryPeriod=24"}));
    HostConfig host;
    host.ServeFrom(server);
    CJXQuery query;
    Start(query, host);
    const int64_t last = Now() - c.secondsAgo;
    query.m_Cfg.SetInt64(nullptr, L"LastCheckUpdate", last);
    query.CheckUpdateStartup();
    ASSERT_TRUE(updatetest::WaitChecked(query));
    EXPECT_EQ(server.Hits("Version.ini", c.checks ? 1 : 0), c.checks ? 1 : 0);
    const int64_t stored = query.m_Cfg.GetInt64(nullptr, L"LastCheckUpdate", 0);
    if (c.checks)
      EXPECT_NEAR(static_cast<double>(stored), static_cast<double>(Now()), 60.0);
    else
      EXPECT_EQ(stored, last);
  }
}

TEST_F(QueryTest, StartupCheckWithoutConnectionWritesNoTimeStamp) {
  jxtest::ScopedEnv offline("JXCORE_ONLINE", "0");
  HostConfig host;
  host.ServeFrom(m_Case);
  m_Case.Write("Version.ini", VersionFile("9.0.0"));
  CJXQuery query;
  Start(query, host);
  query.CheckUpdateStartup();
  EXPECT_FALSE(query.IsChecking());
  EXPECT_FALSE(query.m_Cfg.IsValueExist(nullptr, L"LastCheckUpdate"));
  EXPECT_EQ(m_Case.Hits("Version.ini"), 0);
}

// Two processes share one registry file: the first reads a period of 72 hours from the server,
// the second (a restart) waits for it.
TEST_F(QueryTest, ServerPeriodSurvivesARestart) {
  m_Case.Write("Version.ini", VersionFile("5.2.0", {"QueryPeriod=72"}));
  const QString registry = jxtest::IsolatedRoot() + "/restart.sqlite3";
  const QStringList env{"JXTEST_UPDATE_REGISTRY=" + registry,
                        "JXTEST_UPDATE_ROOT=http://127.0.0.1" + m_Case.Path("")};
  QByteArray out;
  ASSERT_EQ(jxtest::RunSelf("QueryRestart.DISABLED_First", env, &out), 0) << out.toStdString();
  EXPECT_EQ(m_Case.Hits("Version.ini", 1), 1);
  ASSERT_EQ(jxtest::RunSelf("QueryRestart.DISABLED_Second", env, &out), 0) << out.toStdString();
  EXPECT_EQ(m_Case.Hits("Version.ini", 2), 2);
}

class QueryRestart : public QueryTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("JXTEST_UPDATE_REGISTRY"))
        << "run by QueryTest.ServerPeriodSurvivesARestart";
    QueryTest::SetUp();
    qputenv("JXCORE_REGISTRY", qgetenv("JXTEST_UPDATE_REGISTRY"));
    m_Host.reg = L"Jaxtorin\\UpdateRestart";
    m_Host.root = qgetenv("JXTEST_UPDATE_ROOT").toStdString();
  }
  HostConfig m_Host;
};

TEST_F(QueryRestart, DISABLED_First) {
  CJXQuery query;
  Start(query, m_Host);
  query.CheckUpdateStartup();
  ASSERT_TRUE(updatetest::WaitChecked(query));
  EXPECT_EQ(query.m_nQueryPeriod, 72);
}

TEST_F(QueryRestart, DISABLED_Second) {
  CJXQuery query;
  Start(query, m_Host);  // the host's default is 24 hours
  EXPECT_EQ(query.m_nQueryPeriod, 72);
  query.m_Cfg.SetInt64(nullptr, L"LastCheckUpdate", Now() - 50 * 3600);
  query.CheckUpdateStartup();
  EXPECT_FALSE(query.IsChecking());
  query.m_Cfg.SetInt64(nullptr, L"LastCheckUpdate", Now() - 73 * 3600);
  query.CheckUpdateStartup();
  ASSERT_TRUE(updatetest::WaitChecked(query));
}

// ---- the two events ----

TEST_F(QueryTest, EventsOfStartupAndUserChecks) {
  struct {
    const char* name;
    bool startup;
    const char* latest;  // null: the server is unreachable; "": no LatestVersion
    int read;
    int failed;
    int padding = 0;  // bytes of a comment line after the keys
  } const cases[] = {
      {"start-up, same version", true, "5.2.0", 0, 0},
      {"start-up, newer version", true, "5.3.0", 1, 0},
      {"user, same version", false, "5.2.0", 1, 0},
      {"user, no LatestVersion", false, "", 0, 0},
      {"user, server unreachable", false, nullptr, 0, 1},
      {"start-up, server unreachable", true, nullptr, 0, 0},
      // Longer than the 4096 bytes a version file may have: not read at all.
      {"user, version file too long", false, "5.3.0", 0, 1, CJXQuery::kVersionFileSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerCase server;
    HostConfig host;
    host.ServeFrom(server);
    if (!c.latest)
      host.root = "http://127.0.0.9/";  // no server there
    else if (*c.latest)
      server.Write("Version.ini", VersionFile(c.latest, {"[URL]", "LatestEXE=http://h/x.exe",
                                                         ";" + QString(c.padding, 'x')}));
    else
      server.Write("Version.ini", {"[Update]", "QueryPeriod=5"});
    MessageWindow window;
    CJXQuery query;
    query.Init(host.Make());
    query.SetMainWnd(jxplatform::WindowHandle(&window));
    if (c.startup)
      query.CheckUpdateStartup();
    else
      query.UserQueryLatestVersion();
    ASSERT_TRUE(query.IsChecking());
    ASSERT_TRUE(updatetest::WaitChecked(query));
    EXPECT_EQ(window.read, c.read);
    EXPECT_EQ(window.failed, c.failed);
    if (c.read) {
      EXPECT_STREQ(query.m_szLatestVersion, QString(c.latest).toStdWString().c_str());
      EXPECT_STREQ(query.m_szLatestEXE, L"http://h/x.exe");
      EXPECT_EQ(query.CompareVersion(host.version.c_str(), query.m_szLatestVersion),
                !c.startup ? false : true);
    }
  }
}

TEST_F(QueryTest, AMessageForAWindowThatIsGoneIsDropped) {
  int delivered = 0;
  struct Filter : QObject {
    int* count;
    explicit Filter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == JXQUERY_EVENT_CHECK_FAILED) ++*count;
      return false;
    }
  } filter(&delivered);
  qApp->installEventFilter(&filter);
  HostConfig host;
  host.root = "http://127.0.0.9/";
  CJXQuery query;
  query.Init(host.Make());
  auto window = std::make_unique<MessageWindow>();
  query.SetMainWnd(jxplatform::WindowHandle(window.get()));
  query.UserQueryLatestVersion();
  window.reset();  // gone before the failure can be reported
  ASSERT_TRUE(updatetest::WaitChecked(query));
  qApp->removeEventFilter(&filter);
  EXPECT_EQ(delivered, 0);
}

TEST_F(QueryTest, ChineseLanguageFetchesTheChineseFile) {
  for (const wchar_t* language : {L"Chinese Simplified", L"English", L"chinese"}) {
    SCOPED_TRACE(QString::fromWCharArray(language).toStdString());
    ServerCase server;
    server.Write("Version.ini", VersionFile("1.0"));
    server.Write("VersionCN.ini", VersionFile("1.0"));
    HostConfig host;
    host.ServeFrom(server);
    gMultiLanguage.m_EffectiveName = language;
    CJXQuery query;
    Start(query, host);
    query.UserQueryLatestVersion();
    ASSERT_TRUE(updatetest::WaitChecked(query));
    const bool chinese = std::wcscmp(language, L"Chinese Simplified") == 0;  // letter case counts
    EXPECT_EQ(server.Hits("VersionCN.ini", chinese ? 1 : 0), chinese ? 1 : 0);
    EXPECT_EQ(server.Hits("Version.ini", chinese ? 0 : 1), chinese ? 0 : 1);
  }
  gMultiLanguage.m_EffectiveName = L"English";
}

// ---- what a check keeps ----

TEST_F(QueryTest, ACheckKeepsAddressesTextsAndServerDates) {
  m_Case.Write(
      "Version.ini",
      VersionFile("6.0.1",
                  {"QueryPeriod=48", "[URL]", "DailyUseStat=http://127.0.0.1/update/stat/d2",
                   "FirstUseStat=", "UpdateLog=http://127.0.0.1/log.txt",
                   "LatestURL=http://127.0.0.1/news", "LatestInfo=One|Two", "LatestSHA256=00ff",
                   "[SrvLatestUpdate]", "Skins=20200101", "modules=99991231"}));
  HostConfig host;
  host.ServeFrom(m_Case);
  host.daily = L"http://127.0.0.1/update/stat/d1";
  host.month = L"http://127.0.0.1/update/stat/m1";
  host.first = L"http://127.0.0.1/update/stat/f1";
  host.rowNames = {L"Skins", L"Modules", L"Fonts"};
  CJXQuery query;
  Start(query, host);
  query.UserQueryLatestVersion();
  ASSERT_TRUE(updatetest::WaitChecked(query));
  ASSERT_EQ(m_Window.read, 1);
  EXPECT_EQ(query.m_nQueryPeriod, 48);
  EXPECT_STREQ(query.m_strDailyUseStat.c_str(), L"http://127.0.0.1/update/stat/d2");
  EXPECT_STREQ(query.m_strMonthUseStat.c_str(), L"http://127.0.0.1/update/stat/m1");
  EXPECT_STREQ(query.m_strFirstUseStat.c_str(), L"");  // present and empty
  EXPECT_STREQ(query.m_strUpdateLog.c_str(), L"http://127.0.0.1/log.txt");
  EXPECT_STREQ(query.m_szLatestURL, L"http://127.0.0.1/news");
  EXPECT_STREQ(query.m_szLatestInfo, L"One|Two");
  EXPECT_STREQ(query.m_szLatestEXE, L"");
  EXPECT_STREQ(query.m_szLatestSHA256, L"00ff");
  EXPECT_EQ(host.rows[0].nDate, 20200101);
  EXPECT_EQ(host.rows[1].nDate, 99991231);
  EXPECT_EQ(host.rows[2].nDate, 20000101);

  // Stored for the next start.
  EXPECT_EQ(query.m_Cfg.GetInt(nullptr, L"QueryPeriod", 0), 48);
  EXPECT_EQ(query.m_Cfg.GetInt(nullptr, L"Skins", 0), 20200101);
  TString<wchar_t, 8> value;
  EXPECT_STREQ(query.m_Cfg.GetString(value, nullptr, L"DailyUseStat", L"").c_str(),
               L"http://127.0.0.1/update/stat/d2");

  // Server dates: never later than today (the local date), -1 when unknown.
  const QDate today = QDate::currentDate();
  EXPECT_EQ(query.GetSrvLatestUpdate(L"skins"), 20200101);
  EXPECT_EQ(query.GetSrvLatestUpdate(L"MODULES"),
            today.year() * 10000 + today.month() * 100 + today.day());
  EXPECT_EQ(query.GetSrvLatestUpdate(L"Unknown"), -1);
}

TEST(QueryCopy, ACopyOrAnAssignmentTakesEverySettingAndResult) {
  HostConfig host;
  CJXQuery source;
  source.Init(host.Make());
  source.SetMainWnd(HWND(WId(77)));
  source.m_nQueryPeriod = 72;
  source.m_bUpdateDownloading = true;
  source.m_bUseLocalFile = source.m_bStartupUpdate = source.m_bStartupStatistics = true;
  source.m_strUpdateLog = L"http://h/log";
  source.m_strMonthUseStat = L"http://h/m";
  source.m_strDailyUseStat = L"http://h/d";
  source.m_strFirstUseStat = L"http://h/f";
  wcscpy(source.m_szLatestVersion, L"9.1.0");
  wcscpy(source.m_szLatestURL, L"http://h/");
  wcscpy(source.m_szLatestEXE, L"http://h/s.exe");
  wcscpy(source.m_szLatestInfo, L"one|two");
  wcscpy(source.m_szLatestSHA256, L"abc");
  const auto same = [&](const CJXQuery& q) {
    TString<wchar_t, 8> app;
    const_cast<CJXQuery&>(q).m_Cfg.GetAppName(app);
    EXPECT_STREQ(app.c_str(), host.reg.c_str());
    EXPECT_EQ(q.m_pConfig, source.m_pConfig);
    EXPECT_TRUE(q.m_hMainWnd == HWND(WId(77)));
    EXPECT_EQ(q.m_nQueryPeriod, 72);
    EXPECT_TRUE(q.m_bUpdateDownloading);
    EXPECT_TRUE(q.m_bUseLocalFile && q.m_bStartupUpdate && q.m_bStartupStatistics);
    EXPECT_STREQ(q.m_strUpdateLog.c_str(), L"http://h/log");
    EXPECT_STREQ(q.m_strMonthUseStat.c_str(), L"http://h/m");
    EXPECT_STREQ(q.m_strDailyUseStat.c_str(), L"http://h/d");
    EXPECT_STREQ(q.m_strFirstUseStat.c_str(), L"http://h/f");
    EXPECT_STREQ(q.m_szLatestVersion, L"9.1.0");
    EXPECT_STREQ(q.m_szLatestURL, L"http://h/");
    EXPECT_STREQ(q.m_szLatestEXE, L"http://h/s.exe");
    EXPECT_STREQ(q.m_szLatestInfo, L"one|two");
    EXPECT_STREQ(q.m_szLatestSHA256, L"abc");
    EXPECT_FALSE(q.IsChecking());
  };
  {
    SCOPED_TRACE("copy");
    same(CJXQuery(source));
  }
  {
    SCOPED_TRACE("assignment");
    HostConfig other;
    CJXQuery target;
    target.Init(other.Make());
    wcscpy(target.m_szLatestInfo, L"a longer text than the source's, to be overwritten");
    target = source;
    same(target);
  }
}

TEST(QueryDates, NoTableOrAnEmptyTableGivesMinusOne) {
  ST_SrvLatestUpdate empty[] = {{nullptr, 0}};
  ST_JXQueryConfig config{};
  CJXQuery query;
  query.Init(&config);
  EXPECT_EQ(query.GetSrvLatestUpdate(L"Skins"), -1);
  config.pSrvLatestUpdate = empty;
  EXPECT_EQ(query.GetSrvLatestUpdate(L"Skins"), -1);
}

TEST_F(QueryTest, TestSwitchesComeFromTheRegistry) {
  // A version file beside the program, read instead of the server's; every version is newer.
  wchar_t folder[JX_MAX_PATH];
  ASSERT_GT(GetModulePath(folder, true), 0u);
  const QString name =
      QStringLiteral("jxtest-local-%1.ini").arg(QCoreApplication::applicationPid());
  const QString local = QString::fromWCharArray(folder) + name;
  ASSERT_TRUE(httptest::WriteAll(local, "[Update]\r\nLatestVersion=5.2.0\r\n"));
  HostConfig host;
  host.root = "http://127.0.0.9/";  // never asked
  host.file = name.toStdString();
  CCfg cfg;
  cfg.SetAppName(host.reg.c_str());
  cfg.SetInt(L"UpdateTest", L"UseLocalFile", 1);
  cfg.SetInt(L"UpdateTest", L"StartupUpdate", 1);
  CJXQuery query;
  Start(query, host);
  EXPECT_TRUE(query.m_bUseLocalFile);
  EXPECT_TRUE(query.m_bStartupUpdate);
  EXPECT_FALSE(query.m_bStartupStatistics);
  query.m_Cfg.SetInt64(nullptr, L"LastCheckUpdate", Now());  // a check just now
  query.CheckUpdateStartup();                                // checks all the same
  ASSERT_TRUE(updatetest::WaitChecked(query));
  QFile::remove(local);
  EXPECT_EQ(m_Window.read, 1);
  EXPECT_TRUE(query.CompareVersion(L"5.2.0", L"5.2.0"));
}

TEST_F(QueryTest, AnAddressTooLongFailsTheRead) {
  HostConfig host;
  host.file = std::string(1100, 'a');
  CJXQuery query;
  Start(query, host);
  char buffer[16];
  EXPECT_EQ(query.ReadURLFile(buffer, host.file.c_str(), sizeof buffer), -1);
}

// ---- the check's thread ----

TEST_F(QueryTest, ASecondCheckWhileOneRunsIsRefusedAndTheDestructorStopsIt) {
  HostConfig host;
  host.root = "http://127.0.0.2/";  // the misbehaving server: a header, then nothing
  const QString file = "stall" + httptest::UniqueQuery("check");
  host.file = file.toStdString();
  QElapsedTimer clock;
  {
    CJXQuery query;
    Start(query, host);
    query.UserQueryLatestVersion();
    ASSERT_EQ(httptest::AccessLogFor("/" + file, true, 1).size(), 1);
    EXPECT_TRUE(query.IsChecking());
    query.UserQueryLatestVersion();
    query.CheckUpdateStartup();
    clock.start();
  }
  // The server holds the connection for 8 s; a stopped check does not wait for that.
  EXPECT_LT(clock.elapsed(), 6000);
  updatetest::Settle();
  EXPECT_EQ(httptest::AccessLogFor("/" + file, true, 1).size(), 1);
  EXPECT_EQ(m_Window.read + m_Window.failed, 0);
}

// ---- the connection test ----

// Any interface up, running and not loopback, as the kernel answers for this process's own
// network namespace (sysfs may be mounted from another one inside a container).
bool KernelSaysOnline() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool online = false;
  if (struct if_nameindex* names = ::if_nameindex()) {
    for (struct if_nameindex* n = names; n->if_index != 0 && n->if_name; ++n) {
      struct ifreq req {};
      std::strncpy(req.ifr_name, n->if_name, IFNAMSIZ - 1);
      if (::ioctl(fd, SIOCGIFFLAGS, &req) != 0) continue;
      const auto flags = req.ifr_flags;
      if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) online = true;
    }
    ::if_freenameindex(names);
  }
  ::close(fd);
  return online;
}

TEST(InternetEnabled, FollowsTheInterfacesUnlessOverridden) {
  {
    jxtest::ScopedEnv unset("JXCORE_ONLINE", nullptr);
    EXPECT_EQ(IsInternetEnabled(), KernelSaysOnline());
  }
  {
    jxtest::ScopedEnv online("JXCORE_ONLINE", "1");
    EXPECT_TRUE(IsInternetEnabled());
  }
  {
    jxtest::ScopedEnv offline("JXCORE_ONLINE", "0");
    EXPECT_FALSE(IsInternetEnabled());
  }
}

}  // namespace
