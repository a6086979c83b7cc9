// The update dialog under the offscreen platform: downloads from nginx on 127.0.0.1:80 and from
// an aria2c seeder on loopback into $HOME/Downloads (the test's own home), the launcher called
// only after the user's Yes and a matching digest, Retry, Cancel, the update log.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include "CDlgUpdate.h"
#include "CJXQuery.h"
#include "CMultiLanguage.h"
#include "NativeWindow.h"
#include "QIconPushButton.h"
#include "TestSupport.h"
#include "tests/core/CoreTestUtil.h"
#include "tests/online/torrent/TorrentFixture.h"
#include "UpdateTestUtil.h"

namespace {

using jxtest::WaitUntil;
using updatetest::HostConfig;
using updatetest::ServerCase;

// Stands in for the browser: the addresses the dialog opened.
class Browser : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};

QString Downloads() { return QDir::homePath() + "/Downloads"; }

QString SetupSha() {
  return QString::fromLatin1(httptest::Sha256OfFile(httptest::WwwFile("update/JXSetup.exe")));
}

void SetText(wchar_t* buffer, size_t size, const QString& text) {
  const std::wstring w = text.toStdWString();
  std::wcsncpy(buffer, w.c_str(), size - 1);
  buffer[size - 1] = 0;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JX_REQUIRE_HTTP_SERVERS();
    torrentfixture::KeepEnginesOnLoopback();  // a setup offered as a torrent: loopback peers
    gMultiLanguage.m_EffectiveName = L"English";
    QDir(Downloads()).removeRecursively();  // every test starts without earlier downloads
    CDlgUpdate::SetSetupLauncher([this](const QString& path) {
      m_Launched << path;
      return true;
    });
    QDesktopServices::setUrlHandler("http", &m_Browser, "Open");
    QDesktopServices::setUrlHandler("https", &m_Browser, "Open");
    m_Query.Init(m_Host.Make());
    SetLatest("9.1.0", "http://127.0.0.1/update/JXSetup.exe", "");
  }
  void TearDown() override {
    CDlgUpdate::SetSetupLauncher(nullptr);
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    if (m_Dialog) delete m_Dialog.data();
    m_Watchers.clear();
  }

  void SetLatest(const QString& version, const QString& exe, const QString& sha) {
    SetText(m_Query.m_szLatestVersion, 256, version);
    SetText(m_Query.m_szLatestEXE, 512, exe);
    SetText(m_Query.m_szLatestSHA256, 128, sha);
  }
  CDlgUpdate* Open() {
    m_Dialog = new CDlgUpdate(&m_Query);
    m_Dialog->show();
    return m_Dialog;
  }
  template <typename T>
  T* Child(const char* name) {
    return m_Dialog ? m_Dialog->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  }
  QString Report() { return Child<QLabel>("labelReport")->text(); }
  QIconPushButton* DownloadButton() { return Child<QIconPushButton>("pbtDownload"); }
  bool DownloadButtonReads(const char* text) {
    return DownloadButton()->TextLabel()->text() == QLatin1String(text);
  }
  // The dialog deletes itself when it closes.
  bool WaitClosed(int timeoutMs = 60000) {
    return WaitUntil(
        [this] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return m_Dialog.isNull();
        },
        timeoutMs);
  }
  // Runs action on the next modal widget (a message box) once it is up. The watchers end with
  // the test, so one that never fired cannot answer a later test's box.
  void OnModal(std::function<void(QWidget*)> action) {
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, action] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      t->stop();
      action(modal);
    });
    t->start(10);
    m_Watchers.push_back(std::move(timer));
  }
  // Answers the next question box with the button; its text goes to *text.
  void Answer(QMessageBox::StandardButton button, QString* text = nullptr,
              std::function<void()> meanwhile = nullptr) {
    OnModal([button, text, meanwhile](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      if (text) *text = box->text();
      if (meanwhile) meanwhile();
      box->button(button)->click();
    });
  }

  HostConfig m_Host;
  CJXQuery m_Query;
  Browser m_Browser;
  QStringList m_Launched;
  QPointer<CDlgUpdate> m_Dialog;
  ServerCase m_Case;
  std::vector<std::unique_ptr<QTimer>> m_Watchers;
};

// ---- what the dialog shows ----

TEST_F(DialogTest, ShowsTheVersionItsDescriptionAndTheSetting) {
  SetText(m_Query.m_szLatestInfo, 2048, "First line|Second line");
  Open();
  EXPECT_EQ(m_Dialog->windowTitle(), QStringLiteral("Download latest version"));
  EXPECT_EQ(Child<QCommandLinkButton>("cmdLinkBTHomepage")->text(), QStringLiteral("My App 9.1.0"));
  QTextBrowser* descr = Child<QTextBrowser>("textDescr");
  EXPECT_EQ(descr->document()->blockCount(), 2);
  EXPECT_EQ(descr->toPlainText(), QStringLiteral("First line\nSecond line"));
  EXPECT_TRUE(Report().isEmpty());
  EXPECT_TRUE(DownloadButtonReads("Download"));
  EXPECT_FALSE(Child<QIconPushButton>("pbtHomepage")->isEnabled());  // no download page given

  // The check box shows iCheckNewVersion (default 1) and writes it at once.
  QCheckBox* box = Child<QCheckBox>("CheckBoxStartup");
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(m_Query.m_Cfg.IsValueExist(nullptr, L"iCheckNewVersion"));  // showing stores nothing
  box->setChecked(false);
  EXPECT_EQ(m_Query.m_Cfg.GetInt(nullptr, L"iCheckNewVersion", -1), 0);
  box->setChecked(true);
  EXPECT_EQ(m_Query.m_Cfg.GetInt(nullptr, L"iCheckNewVersion", -1), 1);
  m_Query.m_Cfg.SetInt(nullptr, L"iCheckNewVersion", 0);
  delete m_Dialog.data();
  Open();
  EXPECT_FALSE(Child<QCheckBox>("CheckBoxStartup")->isChecked());
}

TEST_F(DialogTest, TheSameVersionSaysSoFirstInTheWordsOfTheLanguageFile) {
  SetLatest("5.2.0", "http://127.0.0.1/update/JXSetup.exe", "");
  const QString english = QStringLiteral("Your Veltrabox is already latest version!");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("German.txt");
  ASSERT_TRUE(
      jxcoretest::WriteUtf16(file, english + "\r\nIhr Veltrabox ist schon die neueste Version!\r\n"
                                             "Check new version\r\nNach neuer Version suchen\r\n"));
  for (const bool translated : {true, false}) {
    SCOPED_TRACE(translated ? "German" : "English");
    if (translated) {
      ASSERT_TRUE(gMultiLanguage.m_LangLib.LoadLangFile(file.toStdWString().c_str()));
    } else {
      gMultiLanguage.m_LangLib.ClearTranslations();
    }
    QString text, title;
    OnModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      text = box->text();
      title = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    });
    Open();  // the box comes before the dialog
    EXPECT_EQ(text, translated ? QStringLiteral("Ihr Veltrabox ist schon die neueste Version!")
                               : english);
    EXPECT_EQ(title, translated ? QStringLiteral("Nach neuer Version suchen")
                                : QStringLiteral("Check new version"));
    EXPECT_EQ(Report(), text);
    EXPECT_TRUE(DownloadButton()->isEnabled());
    delete m_Dialog.data();
  }
}

TEST_F(DialogTest, TheMakersPagesOpenInTheBrowser) {
  m_Host.home = L"https://www.jaxtorin.example/";
  m_Host.download = L"https://www.jaxtorin.example/download";
  m_Query.Init(m_Host.Make());
  Open();
  Child<QCommandLinkButton>("cmdLinkBTHomepage")->click();
  Child<QIconPushButton>("pbtHomepage")->click();
  ASSERT_EQ(m_Browser.opened.size(), 2);
  EXPECT_EQ(m_Browser.opened[0].toString(), QStringLiteral("https://www.jaxtorin.example/"));
  EXPECT_EQ(m_Browser.opened[1].toString(),
            QStringLiteral("https://www.jaxtorin.example/download"));
}

TEST_F(DialogTest, ShowUpdateDialogShowsItOrRunsItOverAHostWindow) {
  // Without a parent: shown, and the call returns at once.
  m_Query.ShowUpdateDialog(HWND());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CDlgUpdate*>(w)) m_Dialog = d;
  ASSERT_FALSE(m_Dialog.isNull());
  EXPECT_TRUE(m_Dialog->isVisible());
  EXPECT_FALSE(m_Dialog->isModal());
  Child<QIconPushButton>("pbtCancel")->click();
  ASSERT_TRUE(WaitClosed(5000));

  // Over a host window: modal, the host disabled meanwhile; closing deletes it.
  QWidget host;
  host.show();
  bool hostDisabled = false;
  OnModal([&](QWidget* modal) {
    m_Dialog = qobject_cast<CDlgUpdate*>(modal);
    ASSERT_FALSE(m_Dialog.isNull());
    hostDisabled = !host.isEnabled();
    Child<QIconPushButton>("pbtCancel")->click();
  });
  m_Query.ShowUpdateDialog(jxplatform::WindowHandle(&host));
  EXPECT_TRUE(hostDisabled);
  EXPECT_TRUE(host.isEnabled());
  EXPECT_TRUE(WaitClosed(5000));
}

// ---- HTTP downloads ----

TEST_F(DialogTest, AnHttpSetupIsOfferedAndLaunchedOnlyAfterYes) {
  m_Case.WriteBytes("Setup.EXE", httptest::ReadAll(httptest::WwwFile("update/JXSetup.exe")));
  struct {
    const char* name;
    QString exe;
    QString sha;
    QMessageBox::StandardButton answer;
  } const cases[] = {
      {"upper-case .EXE, no digest published, Yes", m_Case.Url("Setup.EXE"), QString(),
       QMessageBox::Yes},
      {"matching digest, No", "http://127.0.0.1/update/JXSetup.exe", SetupSha(), QMessageBox::No},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_Launched.clear();
    SetLatest("9.1.0", c.exe, c.sha);
    Open();
    const QString target = Downloads() + "/" + QUrl(c.exe).fileName();
    QFile::remove(target);
    QString question;
    int maximum = 0, value = 0;
    QString status;
    Answer(c.answer, &question, [&] {
      maximum = Child<QProgressBar>("progressBar")->maximum();
      value = Child<QProgressBar>("progressBar")->value();
      status = Report();
      EXPECT_TRUE(m_Launched.isEmpty());  // nothing is started before the answer
    });
    DownloadButton()->click();
    EXPECT_FALSE(DownloadButton()->isEnabled());
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(target))) << question.toStdString();
    EXPECT_EQ(maximum, 2000000);
    EXPECT_EQ(value, 2000000);
    EXPECT_TRUE(QRegularExpression("^\\S+ / \\S+ , \\S+/S$").match(status).hasMatch())
        << status.toStdString();
    EXPECT_EQ(httptest::Sha256OfFile(target), SetupSha().toLatin1());
    if (c.answer == QMessageBox::Yes)
      EXPECT_EQ(m_Launched, QStringList{target});
    else
      EXPECT_TRUE(m_Launched.isEmpty());
    EXPECT_FALSE(m_Query.m_bUpdateDownloading);
  }
}

TEST_F(DialogTest, ASetupThatDoesNotMatchItsDigestIsNeverOffered) {
  SetLatest("9.1.0", "http://127.0.0.1/update/JXSetup.exe", QString(64, '0'));
  const QString target = Downloads() + "/JXSetup.exe";
  QFile::remove(target);
  Open();
  bool asked = false;
  OnModal([&](QWidget* modal) {
    asked = true;
    modal->close();
  });
  DownloadButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return DownloadButton()->isEnabled(); }));
  updatetest::Settle();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(m_Launched.isEmpty());
  EXPECT_TRUE(Report().contains("checksum")) << Report().toStdString();
  EXPECT_TRUE(DownloadButtonReads("Retry"));
  EXPECT_FALSE(QFileInfo::exists(target));  // the mismatching file is not kept
}

TEST_F(DialogTest, RetryAfterAFailure) {
  SetLatest("9.1.0", "http://127.0.0.9/update/JXSetup.exe", "");  // no server there
  Open();
  DownloadButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return DownloadButton()->isEnabled(); }));
  EXPECT_EQ(Report(), QStringLiteral("Fail to download from Server!   "));
  EXPECT_TRUE(DownloadButtonReads("Retry"));
  EXPECT_FALSE(m_Query.m_bUpdateDownloading);

  SetLatest("9.1.0", "http://127.0.0.1/update/JXSetup.exe", SetupSha());
  Answer(QMessageBox::Yes);
  DownloadButton()->click();
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(m_Launched, QStringList{Downloads() + "/JXSetup.exe"});
}

TEST_F(DialogTest, AddressesOtherThanWebAndMagnetAreRefused) {
  for (const char* exe : {"file:///etc/passwd.exe", "javascript:alert(1)", "/home/u/setup.exe",
                          "ftp://127.0.0.1/setup.exe", "magnet:no-name"}) {
    SCOPED_TRACE(exe);
    SetLatest("9.1.0", QString::fromLatin1(exe), "");
    Open();
    DownloadButton()->click();
    ASSERT_TRUE(
        WaitUntil([&] { return DownloadButton()->isEnabled() && !m_Dialog->IsDownloading(); }));
    updatetest::Settle(100);
    EXPECT_EQ(Report(), QStringLiteral("Fail to download from Server!   "));
    EXPECT_TRUE(DownloadButtonReads("Retry"));
    EXPECT_TRUE(m_Browser.opened.isEmpty());
    delete m_Dialog.data();
  }
}

TEST_F(DialogTest, AWebPageOpensTheBrowserAndCloses) {
  SetLatest("9.1.0", "http://127.0.0.1/update/news.html", "");
  Open();
  DownloadButton()->click();
  ASSERT_TRUE(WaitClosed());
  ASSERT_EQ(m_Browser.opened.size(), 1);
  EXPECT_EQ(m_Browser.opened[0].toString(), QStringLiteral("http://127.0.0.1/update/news.html"));
  EXPECT_TRUE(m_Launched.isEmpty());
}

TEST_F(DialogTest, AServerFileNameStaysInsideDownloads) {
  const QString name = "a\\..\\..\\evil.exe";
  m_Case.WriteBytes(name, "not a setup");
  SetLatest("9.1.0", m_Case.Url(name), "");
  QFile::remove(QDir::homePath() + "/evil.exe");
  Open();
  Answer(QMessageBox::No);
  DownloadButton()->click();
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(httptest::ReadAll(Downloads() + "/evil.exe"), QByteArray("not a setup"));
  EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + "/evil.exe"));
}

// ---- Cancel ----

TEST_F(DialogTest, CancelWithoutADownloadClosesAtOnce) {
  Open();
  bool asked = false;
  OnModal([&](QWidget* modal) {
    asked = true;
    modal->close();
  });
  Child<QIconPushButton>("pbtCancel")->click();
  ASSERT_TRUE(WaitClosed(5000));
  EXPECT_FALSE(asked);
}

TEST_F(DialogTest, CancelDuringADownloadAsksAndNoKeepsItRunning) {
  // 2 MB at 64 KB/s: half a minute, long enough to be asked twice.
  SetLatest("9.1.0", "http://127.0.0.1/update/slow/JXSetup.exe", "");
  const QString partial = Downloads() + "/JXSetup.exe.tmp";
  Open();
  DownloadButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return Child<QProgressBar>("progressBar")->value() > 0; }));
  EXPECT_TRUE(m_Query.m_bUpdateDownloading);

  QString question;
  Answer(QMessageBox::No, &question);
  Child<QIconPushButton>("pbtCancel")->click();
  EXPECT_EQ(question, QStringLiteral("Do you want to exit ?"));
  ASSERT_FALSE(m_Dialog.isNull());
  EXPECT_TRUE(m_Dialog->IsDownloading());
  const int before = Child<QProgressBar>("progressBar")->value();
  ASSERT_TRUE(WaitUntil([&] { return Child<QProgressBar>("progressBar")->value() > before; }));

  Answer(QMessageBox::Yes);
  Child<QIconPushButton>("pbtCancel")->click();
  ASSERT_TRUE(WaitClosed(10000));
  EXPECT_TRUE(m_Launched.isEmpty());
  EXPECT_FALSE(m_Query.m_bUpdateDownloading);
  EXPECT_FALSE(QFileInfo::exists(partial));  // a stopped download leaves no partial file
}

// ---- the update log ----

TEST_F(DialogTest, TheUpdateLogReplacesTheDescriptionAlsoDuringADownload) {
  SetText(m_Query.m_szLatestInfo, 2048, "Short description");
  m_Query.m_strUpdateLog = L"http://127.0.0.1/update/UpdateLog.txt";
  SetLatest("9.1.0", "http://127.0.0.1/update/slow/JXSetup.exe", "");
  Open();
  DownloadButton()->click();
  QTextBrowser* descr = Child<QTextBrowser>("textDescr");
  ASSERT_TRUE(WaitUntil([&] { return descr->toPlainText().startsWith("Release notes of 9.1.0"); }));
  EXPECT_EQ(descr->toPlainText(),
            QStringLiteral("Release notes of 9.1.0\nFaster start-up\nFixed printing\n"));
  EXPECT_TRUE(m_Dialog->IsDownloading());
  Answer(QMessageBox::Yes);
  Child<QIconPushButton>("pbtCancel")->click();
  ASSERT_TRUE(WaitClosed(10000));
}

TEST_F(DialogTest, AnUpdateLogThatIsNotAWebAddressIsNotFetched) {
  SetText(m_Query.m_szLatestInfo, 2048, "Short description");
  m_Query.m_strUpdateLog = L"file:///etc/hostname";
  Open();
  updatetest::Settle(500);
  EXPECT_EQ(Child<QTextBrowser>("textDescr")->toPlainText(), QStringLiteral("Short description"));
}

TEST_F(DialogTest, AnUpdateLogLongerThanItsBufferIsNotShown) {
  SetText(m_Query.m_szLatestInfo, 2048, "Short description");
  m_Case.WriteBytes("UpdateLog.txt", QByteArray(400000, 'l'));  // the buffer holds 300 KB
  m_Query.m_strUpdateLog = m_Case.Url("UpdateLog.txt").toStdWString().c_str();
  Open();
  ASSERT_EQ(m_Case.Hits("UpdateLog.txt", 1), 1);
  updatetest::Settle(500);
  EXPECT_EQ(Child<QTextBrowser>("textDescr")->toPlainText(), QStringLiteral("Short description"));
}

// ---- torrents ----

// opentracker and an aria2c seeder of the servers' setup file, on loopback.
class TorrentDialogTest : public DialogTest {
 protected:
  static void SetUpTestSuite() {
    using namespace torrentfixture;
    if (!jxtest::HaveProgram("aria2c") || !jxtest::HaveProgram("opentracker")) return;
    s_Tools = true;
    if (httptest::ServerState() != "ready") return;
    s_Dir = new QTemporaryDir();
    s_Procs = new Processes();
    const QString root = s_Dir->path();
    const int trackerPort = FreePort();
    s_Announce = QString("http://127.0.0.1:%1/announce").arg(trackerPort).toUtf8();
    const QByteArray data = httptest::ReadAll(httptest::WwwFile("update/JXSetup.exe"));
    s_Torrent = MakeTorrent("JXSetup.exe", data, 1 << 16, s_Announce, QByteArray());
    QFile t(root + "/JXSetup.torrent");
    if (!t.open(QIODevice::WriteOnly)) return;
    t.write(s_Torrent);
    t.close();
    if (!StartTracker(*s_Procs, root + "/tracker", trackerPort, {InfoHashHex(s_Torrent)})) return;
    const int seedPort = FreePort();
    if (!s_Procs->Start(
            "aria2c", SeederArgs(root + "/JXSetup.torrent", httptest::WwwFile("update"), seedPort),
            seedPort))
      return;
    s_Ready = true;
  }
  static void TearDownTestSuite() {
    delete s_Procs;
    s_Procs = nullptr;
    delete s_Dir;
    s_Dir = nullptr;
  }
  void SetUp() override {
    DialogTest::SetUp();
    if (IsSkipped()) return;
    if (!s_Tools) GTEST_SKIP() << "aria2c or opentracker missing";
    ASSERT_TRUE(s_Ready) << "the loopback peers could not be set up";
  }

  static QString SaveFolder() {
    return Downloads() + "/My App" + QDate::currentDate().toString("yyyy_MM_dd");
  }

  static inline bool s_Tools = false;
  static inline bool s_Ready = false;
  static inline QTemporaryDir* s_Dir = nullptr;
  static inline torrentfixture::Processes* s_Procs = nullptr;
  static inline QByteArray s_Announce;
  static inline QByteArray s_Torrent;
};

TEST_F(TorrentDialogTest, ATorrentFileAndAMagnetLinkDownloadIntoTheDatedFolder) {
  m_Case.WriteBytes("JXSetup.torrent", s_Torrent);
  const QString magnet =
      "magnet:?xt=urn:btih:" + QString::fromLatin1(torrentfixture::InfoHashHex(s_Torrent)) +
      "&dn=JXSetup.exe&tr=" + QUrl::toPercentEncoding(QString::fromLatin1(s_Announce));
  const QString setup = SaveFolder() + "/JXSetup.exe";
  QDir(SaveFolder()).removeRecursively();
  struct {
    const char* name;
    QString exe;
  } const cases[] = {
      {"torrent file", m_Case.Url("JXSetup.torrent")},
      {"magnet link, the same day", magnet},  // into the same folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_Launched.clear();
    SetLatest("9.1.0", c.exe, SetupSha());
    Open();
    int maximum = 0;
    Answer(QMessageBox::Yes, nullptr,
           [&] { maximum = Child<QProgressBar>("progressBar")->maximum(); });
    DownloadButton()->click();
    ASSERT_TRUE(WaitClosed(120000));
    EXPECT_EQ(maximum, 100);
    EXPECT_EQ(m_Launched, QStringList{setup});
    EXPECT_EQ(httptest::Sha256OfFile(setup), SetupSha().toLatin1());
    EXPECT_FALSE(QFileInfo::exists(SaveFolder() + "/JXSetup.torrent"));  // the torrent file goes
    EXPECT_FALSE(m_Query.m_bUpdateDownloading);
  }
}

}  // namespace

#include "CDlgUpdate_test.moc"
