// The module dialog under the offscreen platform against the test servers: installs over HTTP
// and BitTorrent, the table's states, Cancel during a trickled transfer, failures in the status
// line, removal, and hostile lists, answers and archives that must change nothing outside the
// module folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <memory>

#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "ModuleEntryPoints.h"
#include "ModuleTestUtil.h"
#include "QDlgJXModDL.h"
#include "tests/online/torrent/TorrentFixture.h"
#include "tests/ui/UiTestUtil.h"

using namespace modtest;

namespace {

constexpr int kLong = 60000;  // bounds for what must happen on a loaded machine

QJsonObject Module(const QString& name, const QString& version = "1.0",
                   const QString& checkList = "run.sh;data/a.txt") {
  QJsonObject r{{"Name", name}, {"Type", "Free"}, {"Size", "<1M"}, {"Descr", "A test module"}};
  if (!version.isEmpty()) r.insert("Version", version);
  if (!checkList.isEmpty()) r.insert("FileCheckList", checkList);
  return r;
}

// The widgets of a dialog, by the form's object names.
struct Form {
  explicit Form(QDlgJXModDL& d)
      : table(d.findChild<QTableWidget*>("tableWidget")),
        msg(d.findChild<QLabel*>("LabelMsg")),
        progress(d.findChild<QProgressBar*>("progressBar")),
        download(d.findChild<QPushButton*>("btDownload")),
        remove(d.findChild<QPushButton*>("btRemove")),
        refresh(d.findChild<QPushButton*>("btRefresh")) {}
  int Row(const QString& name) const {
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 1) && table->item(r, 1)->text() == name) return r;
    return -1;
  }
  QString Cell(const QString& name, int column) const {
    const int r = Row(name);
    return r < 0 ? QString("<no row>") : table->item(r, column)->text();
  }
  bool Bold(const QString& name, int column) const {
    const int r = Row(name);
    return r >= 0 && table->item(r, column)->font().bold();
  }
  bool Idle() const { return download->text() == "Download" && refresh->isEnabled(); }
  QTableWidget* table;
  QLabel* msg;
  QProgressBar* progress;
  QPushButton* download;
  QPushButton* remove;
  QPushButton* refresh;
};

// Answers every message box that comes up with the given button (OK where it has none),
// recording "title: text" of each.
class BoxAnswers {
 public:
  explicit BoxAnswers(QMessageBox::StandardButton button) : m_Button(button) {
    m_Timer.setInterval(20);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      m_Texts << box->windowTitle() + ": " + box->text();
      m_Icons << box->icon();
      if (m_BeforeClick) m_BeforeClick();
      QAbstractButton* b = box->button(m_Button);
      if (!b) b = box->button(QMessageBox::Ok);
      if (b) b->click();
    });
    m_Timer.start();
  }
  QStringList m_Texts;
  QList<QMessageBox::Icon> m_Icons;  // one per text
  std::function<void()> m_BeforeClick;

 private:
  QMessageBox::StandardButton m_Button;
  QTimer m_Timer;
};

// Rejects a modal module dialog that is still up after timeoutMs, so that a failing install
// ends the test instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(int timeoutMs) {
    m_Timer.setSingleShot(true);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDlgJXModDL*>(w); d && d->isVisible()) {
          fired = true;
          d->reject();
        }
    });
    m_Timer.start(timeoutMs);
  }
  bool fired = false;

 private:
  QTimer m_Timer;
};

class ModuleDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.11.0");
    torrentfixture::KeepEnginesOnLoopback();  // the dialog's engine runs against loopback peers
  }
  void SetUp() override {
    JX_REQUIRE_HTTP_SERVERS();
    ClearModuleFolder();
    QDir().mkpath(GetJXModPath() + "/Icon");  // no icon archive unless a test asks for one
  }
  static QString Mod() { return GetJXModPath(); }
  // A package zip below the case's folder and the query answer that names it.
  static void Offer(const ServerCase& server, const QString& name, const QString& file,
                    const QStringList& entries) {
    ASSERT_TRUE(MakeZip(server.Dir() + "/pkg/" + file, entries));
    ASSERT_TRUE(server.Answer(name, server.Url("pkg/" + file).toUtf8()));
  }
  // Opens a dialog (not modal) and waits until its table shows rows rows.
  static std::unique_ptr<QDlgJXModDL> Open(const QString& name, int rows) {
    auto dlg = std::make_unique<QDlgJXModDL>(name);
    dlg->show();
    Form f(*dlg);
    EXPECT_TRUE(WaitFor([&] { return f.table->rowCount() == rows; }, kLong))
        << "rows: " << f.table->rowCount() << " status: " << f.msg->text().toStdString();
    return dlg;
  }
  static void WaitIdle(const Form& f) {
    ASSERT_TRUE(WaitFor([&] { return f.Idle(); }, 3 * kLong)) << f.msg->text().toStdString();
  }
};

}  // namespace

TEST_F(ModuleDialogTest, NamedModuleInstallsOverHttp) {
  ServerCase server("http");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo")})));
  Offer(server, "Demo", "Demo-1.0.zip", {"run.sh=echo demo", "data/a.txt=a"});

  Watchdog watchdog(3 * kLong);
  EXPECT_TRUE(ShowDownloadJXModDlg("Demo"));
  EXPECT_FALSE(watchdog.fired) << "the dialog did not close by itself";
  EXPECT_EQ(httptest::ReadAll(Mod() + "/Demo/run.sh"), "echo demo");
  EXPECT_EQ(httptest::ReadAll(Mod() + "/Demo/data/a.txt"), "a");
  EXPECT_EQ(httptest::ReadAll(Mod() + "/Demo/Mod.ini"), "Version=1.0\r\n");
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Download")) << "the work folder outlived the dialog";
  EXPECT_EQ(GetInstalledJXModPath("Demo"), Mod() + "/Demo");
  EXPECT_EQ(server.Queries(), QStringList{server.Uri("JXMod?n=Demo")});
  EXPECT_EQ(server.Hits(server.Uri("pkg/Demo-1.0.zip"), 1), 1);
}

TEST_F(ModuleDialogTest, NamedModuleInstallsOverBitTorrent) {
  using namespace torrentfixture;
  if (!jxtest::HaveProgram("aria2c") || !jxtest::HaveProgram("opentracker"))
    GTEST_SKIP() << "aria2c or opentracker missing";
  ServerCase server("bt");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("DemoBT", "2.0")})));
  // The package, seeded by aria2c; its torrent is served by nginx under an upper-case suffix.
  const QString seed = server.Dir() + "/seed";
  ASSERT_TRUE(MakeZip(seed + "/DemoBT-2.0.zip",
                      {"run.sh=echo bt", "data/a.txt=a", "data/blob.bin@600000"}));
  const QByteArray package = httptest::ReadAll(seed + "/DemoBT-2.0.zip");
  const int trackerPort = FreePort();
  const QByteArray announce = QString("http://127.0.0.1:%1/announce").arg(trackerPort).toUtf8();
  const QByteArray torrent = MakeTorrent("DemoBT-2.0.zip", package, 1 << 16, announce, {});
  ASSERT_TRUE(WriteText(server.Dir() + "/pkg/DemoBT-2.0.TORRENT", torrent));
  ASSERT_TRUE(WriteText(seed + "/seed.torrent", torrent));
  Processes peers;
  ASSERT_TRUE(StartTracker(peers, server.Dir() + "/tracker", trackerPort, {InfoHashHex(torrent)}));
  const int seedPort = FreePort();
  ASSERT_TRUE(peers.Start("aria2c", SeederArgs(seed + "/seed.torrent", seed, seedPort), seedPort));
  ASSERT_TRUE(server.Answer("DemoBT", server.Url("pkg/DemoBT-2.0.TORRENT").toUtf8()));

  Watchdog watchdog(3 * kLong);
  EXPECT_TRUE(ShowDownloadJXModDlg("DemoBT"));
  EXPECT_FALSE(watchdog.fired) << "the dialog did not close by itself";
  EXPECT_EQ(httptest::ReadAll(Mod() + "/DemoBT/run.sh"), "echo bt");
  EXPECT_EQ(QFileInfo(Mod() + "/DemoBT/data/blob.bin").size(), 600000);
  EXPECT_EQ(httptest::ReadAll(Mod() + "/DemoBT/Mod.ini"), "Version=2.0\r\n");
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Download"));
  EXPECT_EQ(GetInstalledJXModPath("DemoBT"), Mod() + "/DemoBT");
  EXPECT_EQ(server.Hits(server.Uri("pkg/DemoBT-2.0.TORRENT"), 1), 1);
}

TEST_F(ModuleDialogTest, InstalledCurrentModuleStartsNothing) {
  ServerCase server("current");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo")})));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/run.sh", "x"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/data/a.txt", "x"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/Mod.ini", "Version=1.0\r\n"));
  auto dlg = Open("Demo", 1);
  Form f(*dlg);
  EXPECT_EQ(f.table->currentRow(), 0);
  EXPECT_FALSE(f.download->isEnabled());
  EXPECT_TRUE(f.remove->isEnabled());
  jxuitest::ProcessEvents(500);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(server.Queries().isEmpty());
}

TEST_F(ModuleDialogTest, TableShowsStatesAndVersions) {
  ServerCase server("states");
  server.Use();
  QJsonObject located = Module("Located", "3.0", "bin/x");
  located.insert("Location", "Elsewhere");
  ASSERT_TRUE(server.WriteList(
      ListJson({Module("Current", "1.1.0"), Module("Older", "1.1.0"), Module("Partial", "1.0"),
                Module("Absent", "2.0"), Module("NoVersion", "", ""), located})));
  for (const char* m : {"Current", "Older", "Partial"})
    ASSERT_TRUE(WriteText(Mod() + "/" + m + "/run.sh", "x"));
  for (const char* m : {"Current", "Older"})
    ASSERT_TRUE(WriteText(Mod() + "/" + m + "/data/a.txt", "x"));
  ASSERT_TRUE(WriteText(Mod() + "/Current/Mod.ini", "Version=1.1.0\r\n"));
  ASSERT_TRUE(WriteText(Mod() + "/Older/Mod.ini", "Version=1.0.0\r\n"));
  ASSERT_TRUE(WriteText(Mod() + "/Elsewhere/bin/x", "x"));
  auto dlg = Open(QString(), 6);
  Form f(*dlg);
  struct Case {
    const char* name;
    const char* state;
    bool stateBold;
    const char* version;
    bool versionBold;
    bool download;
    bool remove;
  } cases[] = {
      {"Current", "Installed", false, "1.1.0", false, false, true},
      {"Older", "Installed", false, "1.0.0->1.1.0", true, true, true},
      {"Partial", "Incomplete", true, "->1.0", true, true, false},
      {"Absent", "Free", true, "->2.0", true, true, false},
      {"NoVersion", "Free", true, "", false, true, false},
      {"Located", "Installed", false, "->3.0", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.Cell(c.name, 2), c.state);
    EXPECT_EQ(f.Bold(c.name, 2), c.stateBold);
    EXPECT_EQ(f.Bold(c.name, 1), c.stateBold);
    EXPECT_EQ(f.Cell(c.name, 3), c.version);
    EXPECT_EQ(f.Bold(c.name, 3), c.versionBold);
    f.table->setCurrentCell(f.Row(c.name), 1);
    EXPECT_EQ(f.download->isEnabled(), c.download);
    EXPECT_EQ(f.remove->isEnabled(), c.remove);
    EXPECT_EQ(f.table->item(f.Row(c.name), 0)->text(), "");
  }
  // The Version header sorts by its text, ascending; the rows keep their records.
  f.table->horizontalHeader()->sectionClicked(3);
  QStringList versions;
  for (int r = 0; r < f.table->rowCount(); ++r) versions << f.table->item(r, 3)->text();
  QStringList sorted = versions;
  sorted.sort();
  EXPECT_EQ(versions, sorted);
  f.table->setCurrentCell(f.Row("Current"), 1);
  ASSERT_TRUE(dlg->GetCurrentItemJsonObj());
  EXPECT_EQ(dlg->GetCurrentItemJsonObj()->value("Name").toString(), "Current");
}

TEST_F(ModuleDialogTest, CancelDuringTrickledTransfer) {
  ServerCase server("cancel");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Slow")})));
  // nginx serves www/files/ under /slow/ at 256 KB/s: 8 MB take half a minute.
  const QString file = server.Name() + "-slow.zip";
  ASSERT_TRUE(
      MakeZip(httptest::WwwFile("files/" + file), {"run.sh=x", "data/a.txt=a", "big.bin@8000000"}));
  ASSERT_TRUE(server.Answer("Slow", ("http://127.0.0.1/slow/" + file).toUtf8()));
  auto dlg = Open(QString(), 1);
  Form f(*dlg);
  const QString partial = Mod() + "/Download/HTTP/" + file + "_tmp";
  auto start = [&] {
    f.table->setCurrentCell(0, 1);
    f.download->click();
    ASSERT_EQ(f.download->text(), "Cancel");
    ASSERT_FALSE(f.refresh->isEnabled());
    ASSERT_TRUE(WaitFor(
        [&] { return f.msg->text().contains(" / ") && QFileInfo(partial).size() > 0; }, kLong))
        << f.msg->text().toStdString();
  };
  start();

  // Closing asks; No keeps the dialog and the transfer.
  {
    BoxAnswers no(QMessageBox::No);
    jxuitest::ClickTitleClose(dlg.get());
    ASSERT_EQ(no.m_Texts.size(), 1);
    EXPECT_TRUE(no.m_Texts[0].contains("Do you want to exit ?"));
  }
  EXPECT_TRUE(dlg->isVisible());
  const qint64 before = QFileInfo(partial).size();
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(partial).size() > before; }, kLong));

  // Cancel, Yes: the transfer ends within a second and leaves nothing behind.
  QElapsedTimer clock;
  {
    BoxAnswers yes(QMessageBox::Yes);
    yes.m_BeforeClick = [&] { clock.start(); };
    f.download->click();
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_EQ(yes.m_Texts.size(), 1);
    EXPECT_TRUE(yes.m_Texts[0].contains("Are you sure to stop downloading ?"));
  }
  WaitIdle(f);
  EXPECT_EQ(f.msg->text(), "User canceled");
  EXPECT_FALSE(QFileInfo::exists(partial));
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Download/HTTP/" + file));
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Slow"));
  EXPECT_EQ(QDir(Mod()).entryList({".*unzip*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
  EXPECT_TRUE(f.download->isEnabled());

  // Closing during a transfer with Yes stops it and closes.
  start();
  {
    BoxAnswers yes(QMessageBox::Yes);
    jxuitest::ClickTitleClose(dlg.get());
  }
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(QFileInfo::exists(partial));
  dlg.reset();
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Download"));
}

// Every transfer of the dialog meets a server that stalls (a header and a few bytes, then
// nothing for 8 s; the query server answers nothing for 20 s): a stop ends it within about a
// second and keeps nothing partial.
TEST_F(ModuleDialogTest, StopEndsEveryStalledTransfer) {
  QStringList timerWarnings;
  static QStringList* warnings = nullptr;
  warnings = &timerWarnings;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains("Timers can only be used")) *warnings << text;
      });
  const QString stall = "http://127.0.0.2/stall-partial?";
  struct Case {
    const char* stage;
    bool stopByClose;  // else StopDownload
  } cases[] = {
      {"list", true}, {"icons", false}, {"query", false}, {"torrent", false}, {"package", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ClearModuleFolder();
    ServerCase server(c.stage);
    const QString id = server.Name();  // names this case's requests in the server's log
    const QString stage = c.stage;
    const QString name = "Stalled" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(server.WriteList(ListJson({Module(name)})));
    QString listUrl = server.Url("JXMod/JXMod.json"), iconUrl;
    QString queryRoot = "http://127.0.0.2/jxmod/" + id + "/";
    QString needle;
    if (stage == "list") {
      listUrl = stall + id + "-list";
      needle = id + "-list";
    } else if (stage == "icons") {
      // A fresh local list, so that the icon archive is the thread's first transfer.
      ASSERT_TRUE(WriteText(Mod() + "/JXMod.json", ListJson({Module(name)})));
      iconUrl = stall + id + "-icons";
      needle = id + "-icons";
    } else if (stage == "query") {
      queryRoot = "http://127.0.0.2/jxmod/sleep/";
      needle = "/jxmod/sleep/JXMod?n=" + name;
    } else {
      const QString file = stage == "torrent" ? "/m.torrent" : "/m.zip";
      ASSERT_TRUE(server.Answer(name, (stall + id + file).toUtf8()));
      needle = id + file;
    }
    if (stage != "icons") QDir().mkpath(Mod() + "/Icon");
    SetJXModServer(listUrl, iconUrl, queryRoot);
    const auto arrived = [&] {
      return httptest::ReadAll(httptest::ServerDir() + "/misbehave.log").contains(needle.toUtf8());
    };
    auto dlg =
        std::make_unique<QDlgJXModDL>(stage == "list" || stage == "icons" ? QString() : name);
    dlg->show();
    ASSERT_TRUE(WaitFor(arrived, kLong));
    jxuitest::ProcessEvents(300);  // the transfer is under way
    QElapsedTimer clock;
    clock.start();
    if (c.stopByClose)
      dlg->close();
    else
      dlg->StopDownload();
    const qint64 took = clock.elapsed();
    EXPECT_LT(took, 3000) << "the stop took " << took << " ms";
    dlg.reset();
    QStringList partial;
    for (const QString& entry : Tree(Mod()))
      if (entry.contains("_tmp") || entry.contains(".zip") || entry.contains(".torrent") ||
          entry.startsWith("/" + name) || (stage == "list" && entry.startsWith("/JXMod.json")))
        partial << entry;
    EXPECT_EQ(partial, QStringList());
  }
  qInstallMessageHandler(previous);
  EXPECT_EQ(timerWarnings, QStringList());
}

TEST_F(ModuleDialogTest, FailuresShowInTheStatusLineAndInstallNothing) {
  ServerCase server("fail");
  server.Use();
  const QStringList names = {"NoSlash", "NoSlashBT", "Empty",   "Gone",
                             "NotZip",  "DotDot",    "NoAnswer"};
  QJsonArray modules;
  for (const QString& n : names) modules.append(Module(n));
  modules.append(QJsonObject{{"Descr", "no name"}, {"Type", "Free"}});
  ASSERT_TRUE(server.WriteList(ListJson(modules)));
  ASSERT_TRUE(server.Answer("NoSlash", "package.zip"));
  ASSERT_TRUE(server.Answer("NoSlashBT", "package.torrent"));
  ASSERT_TRUE(server.Answer("Empty", ""));
  ASSERT_TRUE(server.Answer("Gone", server.Url("pkg/missing.zip").toUtf8()));
  ASSERT_TRUE(WriteText(server.Dir() + "/pkg/notzip.zip", "this is no archive"));
  ASSERT_TRUE(server.Answer("NotZip", server.Url("pkg/notzip.zip").toUtf8()));
  ASSERT_TRUE(server.Answer("DotDot", server.Url("pkg/..").toUtf8()));
  auto dlg = Open(QString(), names.size() + 1);
  Form f(*dlg);
  struct Case {
    const char* name;  // "" selects the record without a name
    const char* root;  // null: the case's own query root
    const char* status;
  } cases[] = {
      {"NoSlash", nullptr, "Error to parse Query URL file name in json"},
      {"NoSlashBT", nullptr, "Error to parse Query URL in json"},
      {"Empty", nullptr, "Error to parse Query URL file name in json"},
      {"Gone", nullptr, "404"},
      {"NotZip", nullptr, "Fail to extract module packet!"},
      {"DotDot", nullptr, "Refused package name \"..\""},
      {"NoAnswer", nullptr, "Module NoAnswer"},
      {"NoAnswer", "http://127.0.0.2/jxmod/refuse/", "Module NoAnswer"},
      {"", nullptr, "Modules name is empty!"},
      {"Gone", "", "No module server address is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.root ? c.root : "-"));
    if (c.root)
      SetJXModServer(server.Url("JXMod/JXMod.json"), server.Url("JXMod/Icon.zip"), c.root);
    else
      server.Use();
    const int row = f.Row(c.name);
    ASSERT_GE(row, 0);
    f.table->setCurrentCell(row, 1);
    f.download->click();
    WaitIdle(f);
    EXPECT_TRUE(f.msg->text().contains(c.status)) << f.msg->text().toStdString();
    EXPECT_FALSE(f.msg->text().contains("jxmod/")) << "the query's address is shown";
    EXPECT_TRUE(dlg->isVisible());
  }
  for (const QString& n : names)
    EXPECT_FALSE(QFileInfo::exists(Mod() + "/" + n)) << n.toStdString();
}

TEST_F(ModuleDialogTest, QueryTimeOutIsAnError) {
  ServerCase server("timeout");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Late")})));
  SetJXModServer(server.Url("JXMod/JXMod.json"), QString(), "http://127.0.0.2/jxmod/sleep/");
  auto dlg = Open(QString(), 1);
  Form f(*dlg);
  QElapsedTimer clock;
  clock.start();
  f.table->setCurrentCell(0, 1);
  f.download->click();
  WaitIdle(f);
  EXPECT_GE(clock.elapsed(), QDlgJXModDL::kQueryTimeLimitMs - 1000);
  EXPECT_FALSE(f.msg->text().isEmpty());
  EXPECT_FALSE(f.msg->text().contains("127.0.0.2")) << f.msg->text().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Late"));
}

TEST_F(ModuleDialogTest, QueryCarriesTheEncodedNameAndTheChineseMark) {
  ServerCase server("query");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("My Module&Co"), Module("Plain")})));
  auto dlg = Open(QString(), 2);
  Form f(*dlg);
  const CIStrW language = gMultiLanguage.m_EffectiveName;
  for (bool chinese : {false, true}) {
    gMultiLanguage.m_EffectiveName = chinese ? L"ChineseSimplified" : L"English";
    for (const char* name : {"My Module&Co", "Plain"}) {
      f.table->setCurrentCell(f.Row(name), 1);
      f.download->click();
      WaitIdle(f);
    }
  }
  gMultiLanguage.m_EffectiveName = language;
  const QString q = server.Uri("JXMod?n=");
  EXPECT_EQ(server.Queries(), (QStringList{q + "My%20Module%26Co", q + "Plain",
                                           q + "My%20Module%26Co&CN", q + "Plain&CN"}));
}

TEST_F(ModuleDialogTest, InstallWithoutANameKeepsTheDialogOpen) {
  ServerCase server("unnamed");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo", "1.2"), Module("Other")})));
  Offer(server, "Demo", "Demo.zip", {"run.sh=x", "data/a.txt=a"});
  auto dlg = Open(QString(), 2);
  Form f(*dlg);
  EXPECT_EQ(f.table->currentRow(), -1);
  EXPECT_FALSE(f.download->isEnabled());
  f.table->setCurrentCell(f.Row("Demo"), 1);
  f.download->click();
  WaitIdle(f);
  ASSERT_TRUE(WaitFor([&] { return f.Cell("Demo", 2) == "Installed"; }, kLong));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(f.Cell("Demo", 3), "1.2");
  EXPECT_EQ(f.table->currentRow(), -1);
  EXPECT_FALSE(f.download->isEnabled());
  EXPECT_FALSE(f.remove->isEnabled());
  // A second download of the same module replaces the package in the work folder.
  ASSERT_TRUE(WriteText(Mod() + "/Demo/Mod.ini", "Version=1.0\r\n"));
  dlg->UpdateModuleInfoStr(f.Row("Demo"));
  f.table->setCurrentCell(f.Row("Demo"), 1);
  ASSERT_TRUE(f.download->isEnabled());
  f.download->click();
  WaitIdle(f);
  EXPECT_EQ(httptest::ReadAll(Mod() + "/Demo/Mod.ini"), "Version=1.2\r\n");
  EXPECT_EQ(QDir(Mod() + "/Download/HTTP").entryList(QDir::Files), QStringList{"Demo.zip"});
}

TEST_F(ModuleDialogTest, FailedInstallKeepsTheEarlierCopy) {
  ServerCase server("keep");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo", "1.1")})));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/run.sh", "version one"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/data/a.txt", "a"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/Mod.ini", "Version=1.0\r\n"));
  const QStringList before = Tree(Mod() + "/Demo");
  // The new package holds a good file and then one that would leave the folder.
  Offer(server, "Demo", "Demo-1.1.zip", {"run.sh=version two", "../../evil.sh=x"});
  auto dlg = Open(QString(), 1);
  Form f(*dlg);
  f.table->setCurrentCell(0, 1);
  f.download->click();
  WaitIdle(f);
  EXPECT_EQ(f.msg->text(), "Fail to extract module packet!");
  EXPECT_EQ(httptest::ReadAll(Mod() + "/Demo/run.sh"), "version one");
  EXPECT_EQ(httptest::ReadAll(Mod() + "/Demo/Mod.ini"), "Version=1.0\r\n");
  EXPECT_EQ(Tree(Mod() + "/Demo"), before);
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/evil.sh"));
  EXPECT_EQ(QDir(Mod()).entryList({".*unzip*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
  EXPECT_EQ(f.Cell("Demo", 3), "1.0->1.1");
  // The row stays current and its buttons follow it again.
  EXPECT_TRUE(f.remove->isEnabled());
  EXPECT_TRUE(f.download->isEnabled());
}

TEST_F(ModuleDialogTest, RemoveDeletesTheModuleAndNothingElse) {
  ServerCase server("remove");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo"), Module("Linked")})));
  const QString outside = jxtest::IsolatedRoot() + "/home/keep.txt";
  // A module folder that is a link to a folder elsewhere: Remove takes the link only.
  const QString target = jxtest::IsolatedRoot() + "/home/linked";
  ASSERT_TRUE(WriteText(target + "/run.sh", "x"));
  ASSERT_TRUE(WriteText(target + "/data/a.txt", "x"));
  ASSERT_TRUE(QFile::link(target, Mod() + "/Linked"));
  ASSERT_TRUE(WriteText(outside, "keep"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/run.sh", "x"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo/data/a.txt", "x"));
  ASSERT_TRUE(QFile::link(jxtest::IsolatedRoot() + "/home", Mod() + "/Demo/home-link"));
  ASSERT_TRUE(WriteText(Mod() + "/Demo_deleted_/left-over", "x"));  // an earlier failed removal
  auto dlg = Open(QString(), 2);
  Form f(*dlg);
  BoxAnswers yes(QMessageBox::Yes);
  f.table->setCurrentCell(f.Row("Linked"), 1);
  ASSERT_TRUE(f.remove->isEnabled());
  f.remove->click();
  EXPECT_FALSE(QFileInfo(Mod() + "/Linked").isSymLink());
  EXPECT_EQ(Tree(target), (QStringList{"/data/", "/data/a.txt 1", "/run.sh 1"}));
  yes.m_Texts.clear();
  f.table->setCurrentCell(f.Row("Demo"), 1);
  ASSERT_TRUE(f.remove->isEnabled());
  f.remove->click();
  EXPECT_EQ(yes.m_Texts, (QStringList{"Demo: Are you sure to delete it ?",
                                      "Modules: Demo\r\nModule is removed!"}));
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Demo"));
  EXPECT_FALSE(QFileInfo::exists(Mod() + "/Demo_deleted_"));
  EXPECT_EQ(httptest::ReadAll(outside), "keep");
  EXPECT_EQ(f.Cell("Demo", 2), "Free");
  EXPECT_FALSE(f.remove->isEnabled());
  EXPECT_TRUE(f.download->isEnabled());
}

TEST_F(ModuleDialogTest, HostileListAnswersAndArchivesChangeNothingOutside) {
  ServerCase server("hostile");
  server.Use();
  const QString root = jxtest::IsolatedRoot();
  ASSERT_TRUE(WriteText(root + "/home/keep/file.txt", "keep"));
  ASSERT_TRUE(WriteText(root + "/data/outside/file.txt", "keep"));
  auto located = [](const char* name, const char* location) {
    QJsonObject r = Module(name);
    r.insert("Location", location);
    return r;
  };
  QJsonObject pictures = Module("Pictures");
  pictures.insert("IconURL", "../../home/keep/file.txt");
  pictures.insert("TagIcon", "/etc/hostname");
  pictures.insert("FileCheckList", "../../home/keep/file.txt");
  ASSERT_TRUE(server.WriteList(
      ListJson({located("Up", ".."), located("Root", "/"), located("Deep", "..\\..\\home"),
                located("Dot", "."), Module("../../home/keep"), located("Work", "Download"),
                pictures, Module("EvilZip"), Module("LinkZip"), Module("Backslash")},
               "2999-01-01")));
  ASSERT_TRUE(server.WriteIcons({"ok.png=x", "../../escape.png=x"}));
  Offer(server, "EvilZip", "evil.zip", {"run.sh=x", "/tmp/abs-escape.txt=x", "C:/drive.txt=x"});
  Offer(server, "LinkZip", "link.zip", {"run.sh=x", "home->../../home", "home/keep/file.txt=x"});
  ASSERT_TRUE(server.Answer("Backslash", server.Url("pkg/..\\..\\x.zip").toUtf8()));
  for (const char* n : {"Up", "Root", "Deep", "Dot", "Work", "Pictures"})
    ASSERT_TRUE(server.Answer(n, server.Url("pkg/evil.zip").toUtf8()));
  QDir(GetJXModPath() + "/Icon").removeRecursively();  // the hostile icon archive is fetched
  const QStringList before = Tree(root, Mod());

  {
    BoxAnswers answers(QMessageBox::Yes);  // the broken icon archive, the removals
    auto dlg = Open(QString(), 10);
    Form f(*dlg);
    EXPECT_TRUE(f.msg->text().startsWith("Refused")) << f.msg->text().toStdString();
    for (int row = 0; row < f.table->rowCount(); ++row) {
      SCOPED_TRACE(f.table->item(row, 1)->text().toStdString());
      f.table->setCurrentCell(row, 1);
      if (f.download->isEnabled()) {
        f.download->click();
        WaitIdle(f);
      }
      dlg->on_btRemove_clicked();  // also where the button is disabled
    }
    const int icons = answers.m_Texts.indexOf("Error: Fail to extract Icon.zip!");
    ASSERT_GE(icons, 0) << answers.m_Texts.join('|').toStdString();
    EXPECT_EQ(answers.m_Icons.at(icons), QMessageBox::Warning);
  }
  EXPECT_EQ(Tree(root, Mod()), before);
  EXPECT_FALSE(QFileInfo::exists("/tmp/abs-escape.txt"));
  EXPECT_EQ(httptest::ReadAll(root + "/home/keep/file.txt"), "keep");
  // What unpacked is below the module folder, and no link came out of an archive.
  for (const QString& entry : Tree(Mod()))
    EXPECT_FALSE(entry.contains(" -> ")) << entry.toStdString();
}

// A module folder that is a link to a folder outside, or lies below one: the install fails
// and writes nothing there.
TEST_F(ModuleDialogTest, InstallThroughALinkedFolderFails) {
  ServerCase server("linked");
  server.Use();
  const QString outside = jxtest::IsolatedRoot() + "/data/linked-" + server.Name();
  ASSERT_TRUE(QDir().mkpath(outside));
  QJsonObject below = Module("Below");
  below.insert("Location", "Sub/Below");
  ASSERT_TRUE(server.WriteList(ListJson({Module("Linked"), below})));
  ASSERT_TRUE(QFile::link(outside, Mod() + "/Linked"));
  ASSERT_TRUE(QFile::link(outside, Mod() + "/Sub"));
  for (const char* name : {"Linked", "Below"})
    Offer(server, name, QString(name) + ".zip", {"run.sh=x", "data/a.txt=a"});
  auto dlg = Open(QString(), 2);
  Form f(*dlg);
  for (const char* name : {"Linked", "Below"}) {
    SCOPED_TRACE(name);
    f.table->setCurrentCell(f.Row(name), 1);
    f.download->click();
    WaitIdle(f);
    EXPECT_EQ(f.msg->text(), "Fail to extract module packet!");
    EXPECT_EQ(Tree(outside), QStringList());
  }
  EXPECT_TRUE(QFileInfo(Mod() + "/Linked").isSymLink());
  EXPECT_TRUE(QFileInfo(Mod() + "/Sub").isSymLink());
}

TEST_F(ModuleDialogTest, NoListAndNoServerKeepsWaitingUntilRefresh) {
  ServerCase server("nolist");
  server.Use();  // nothing served yet
  auto dlg = std::make_unique<QDlgJXModDL>(QString());
  dlg->show();
  Form f(*dlg);
  ASSERT_TRUE(WaitFor([&] { return f.msg->text().contains("404"); }, kLong))
      << f.msg->text().toStdString();
  jxuitest::ProcessEvents(200);
  EXPECT_EQ(f.table->rowCount(), 0);
  EXPECT_TRUE(f.progress->isVisible());
  EXPECT_EQ(f.progress->maximum(), 0);  // the busy indicator
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo")})));
  f.refresh->click();
  ASSERT_TRUE(WaitFor([&] { return f.table->rowCount() == 1; }, kLong));
  EXPECT_FALSE(f.progress->isVisible());
  EXPECT_TRUE(f.refresh->isEnabled());
  EXPECT_EQ(server.Hits(server.ListUri(), 2), 2);
}

TEST_F(ModuleDialogTest, QueryInstalledOffersTheDownload) {
  ServerCase server("offer");
  server.Use();
  ASSERT_TRUE(server.WriteList(ListJson({Module("Demo")})));
  Offer(server, "Demo", "Demo.zip", {"run.sh=x", "data/a.txt=a"});
  {
    BoxAnswers no(QMessageBox::No);
    EXPECT_TRUE(QueryInstalledJXModPath("Demo").isNull());
    EXPECT_EQ(
        no.m_Texts,
        QStringList{"Warning: \"Demo\" Module is not installed !\r\nDo you want to download ?"});
  }
  EXPECT_TRUE(server.Queries().isEmpty());
  {
    BoxAnswers yes(QMessageBox::Yes);
    Watchdog watchdog(3 * kLong);
    EXPECT_EQ(QueryInstalledJXModPath("Demo"), Mod() + "/Demo");
    EXPECT_FALSE(watchdog.fired);
  }
  // Installed now: no question.
  BoxAnswers none(QMessageBox::No);
  EXPECT_EQ(QueryInstalledJXModPath("Demo"), Mod() + "/Demo");
  EXPECT_TRUE(none.m_Texts.isEmpty());
}
