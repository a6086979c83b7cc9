// The torrent engine against real peers on loopback: an aria2c seeder with opentracker,
// a web seed on python's http.server, and hand-made hostile torrents.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include <unistd.h>

#include "CVXTorrent.h"
#include "TestSupport.h"
#include "TorrentFixture.h"

using namespace torrentfixture;

namespace {

// Counts the callbacks and keeps the last error text.
class RecordingTorrent : public CVXTorrent {
 public:
  using CVXTorrent::CVXTorrent;
  void ProgressCallback(int percent) override {
    ++progressCalls;
    lastPercent = percent;
    doneBytes = m_TotalDone;
  }
  void SetRangeCallback(int range) override { lastRange = range; }
  void ReportErrorMsg(const char* text) override { lastError = text; }
  std::atomic<int> progressCalls{0};
  std::atomic<int> lastPercent{-1};
  std::atomic<std::int64_t> doneBytes{0};
  int lastRange = 0;
  std::string lastError;
};

bool Download(CVXTorrent& t, const QString& source, const QString& folder) {
  KeepEnginesOnLoopback();
  return t.DownloadTorrent(source.toStdWString().c_str(), folder.toStdWString().c_str());
}

// Download with a watchdog that raises the stop flag after the given seconds, so a hang
// fails the test instead of blocking it.
bool DownloadWithin(RecordingTorrent& t, const QString& source, const QString& folder,
                    int seconds) {
  std::atomic<bool> done{false};
  auto watchdog = std::async(std::launch::async, [&] {
    for (int i = 0; i < seconds * 10 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t.m_Stop = true;
  });
  const bool ok = Download(t, source, folder);
  done = true;
  watchdog.wait();
  return ok;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Announces to the tracker at trackerPort a seeder on 127.0.0.1:peerPort of the torrent of
// the given info-hash (hex); true when the tracker answered.
bool AnnouncePeer(int trackerPort, const QByteArray& infoHashHex, int peerPort) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(trackerPort));
  if (!s.waitForConnected(5000)) return false;
  const QByteArray peerId =
      QByteArray("-XX0000-").append(QByteArray::number(peerPort).rightJustified(12, '0'));
  const QByteArray query = "info_hash=" + QByteArray::fromHex(infoHashHex).toPercentEncoding() +
                           "&peer_id=" + peerId + "&port=" + QByteArray::number(peerPort) +
                           "&uploaded=0&downloaded=0&left=0&event=started&compact=1";
  s.write("GET /announce?" + query + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  if (!s.waitForBytesWritten(5000)) return false;
  QByteArray answer;
  while (s.waitForReadyRead(5000)) answer += s.readAll();
  return answer.contains("peers");
}

QString Python() {
  return QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
}

class TorrentEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!jxtest::HaveProgram("aria2c") || !jxtest::HaveProgram("opentracker") ||
        !jxtest::HaveProgram("mktorrent"))
      return;
    s_Tools = true;
    s_Dir = new QTemporaryDir();
    s_Procs = new Processes();
    const QString root = s_Dir->path();
    QDir().mkpath(root + "/seed");
    QDir().mkpath(root + "/slow");
    QDir().mkpath(root + "/web");
    QDir().mkpath(root + "/mag");

    const int trackerPort = FreePort();
    s_Announce = QString("http://127.0.0.1:%1/announce").arg(trackerPort);
    s_Data = WriteRandomFile(root + "/seed/payload.bin", 64 << 20, 7);
    if (jxtest::RunProgram("mktorrent", {"-a", s_Announce, "-l", "18", "-o",
                                         root + "/payload.torrent", root + "/seed/payload.bin"}) !=
        0)
      return;
    WriteRandomFile(root + "/slow/slow.bin", 8 << 20, 8);
    if (jxtest::RunProgram("mktorrent", {"-a", s_Announce, "-l", "16", "-o", root + "/slow.torrent",
                                         root + "/slow/slow.bin"}) != 0)
      return;

    // A small torrent of its own seeder, reached by magnet link.
    WriteRandomFile(root + "/mag/magnet.bin", 4 << 20, 10);
    if (jxtest::RunProgram("mktorrent", {"-a", s_Announce, "-l", "16", "-o",
                                         root + "/magnet.torrent", root + "/mag/magnet.bin"}) != 0)
      return;
    s_MagnetHash = InfoHashHex(ReadAll(root + "/magnet.torrent"));
    // A torrent whose tracker list also names seeders that have gone.
    QDir().mkpath(root + "/crowd");
    s_CrowdData = WriteRandomFile(root + "/crowd/crowd.bin", 2 << 20, 11);
    if (jxtest::RunProgram("mktorrent", {"-a", s_Announce, "-l", "16", "-o",
                                         root + "/crowd.torrent", root + "/crowd/crowd.bin"}) != 0)
      return;

    // The tracker serves only listed torrents; it runs chrooted in its own folder.
    const QString trackerDir = root + "/tracker";
    QDir().mkpath(trackerDir);
    QFile::setPermissions(trackerDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::ExeGroup);
    QFile list(trackerDir + "/whitelist");
    if (!list.open(QIODevice::WriteOnly)) return;
    for (const char* t : {"/payload.torrent", "/slow.torrent", "/magnet.torrent", "/crowd.torrent"})
      list.write(InfoHashHex(ReadAll(root + t)) + "\n");
    list.close();
    QFile::setPermissions(trackerDir + "/whitelist", QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::ReadGroup);
    if (!s_Procs->Start("opentracker",
                        {"-i", "127.0.0.1", "-p", QString::number(trackerPort), "-P",
                         QString::number(trackerPort), "-d", trackerDir, "-w",
                         // chrooted into trackerDir only when started as root
                         geteuid() == 0 ? QString("/whitelist") : trackerDir + "/whitelist"},
                        trackerPort))
      return;

    const int seedPort = FreePort();
    if (!s_Procs->Start("aria2c", SeederArgs(root + "/payload.torrent", root + "/seed", seedPort),
                        seedPort))
      return;
    s_FastSeeder = s_Procs->Count() - 1;
    const int slowPort = FreePort();
    if (!s_Procs->Start("aria2c",
                        SeederArgs(root + "/slow.torrent", root + "/slow", slowPort, "64K"),
                        slowPort))
      return;
    s_TrackerPort = trackerPort;
    const int crowdPort = FreePort();
    if (!s_Procs->Start("aria2c", SeederArgs(root + "/crowd.torrent", root + "/crowd", crowdPort),
                        crowdPort))
      return;
    const int magnetPort = FreePort();
    if (!s_Procs->Start("aria2c", SeederArgs(root + "/magnet.torrent", root + "/mag", magnetPort),
                        magnetPort))
      return;

    // Web seed: the file on http.server, the torrent made by hand with a url-list.
    const int webPort = FreePort();
    s_WebData = WriteRandomFile(root + "/web/web.bin", 3 << 20, 9);
    const QByteArray url = QString("http://127.0.0.1:%1/web.bin").arg(webPort).toUtf8();
    QFile wt(root + "/web.torrent");
    if (!wt.open(QIODevice::WriteOnly)) return;
    wt.write(MakeTorrent("web.bin", s_WebData, 1 << 16, QByteArray(), url));
    wt.close();
    // Hostile names, served by the same web seed: they must stay inside the save folder.
    for (const char* name : {"../../x-escape", "/tmp/jxcore-absolute-escape"}) {
      QFile ht(root + (name[0] == '/' ? "/absolute.torrent" : "/dotdot.torrent"));
      if (!ht.open(QIODevice::WriteOnly)) return;
      ht.write(MakeTorrent(name, s_WebData, 1 << 16, QByteArray(), url));
    }
    if (!s_Procs->Start(Python(),
                        {"-m", "http.server", "--bind", "127.0.0.1", "--directory", root + "/web",
                         QString::number(webPort)},
                        webPort))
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
    if (!s_Tools) GTEST_SKIP() << "aria2c, opentracker or mktorrent missing";
    ASSERT_TRUE(s_Ready) << "the loopback peers could not be set up";
  }

  static QString Root() { return s_Dir->path(); }

  static QTemporaryDir* s_Dir;
  static Processes* s_Procs;
  static QString s_Announce;
  static QByteArray s_Data;
  static QByteArray s_WebData;
  static QByteArray s_MagnetHash;
  static QByteArray s_CrowdData;
  static int s_TrackerPort;
  static int s_FastSeeder;
  static bool s_Ready;
  static bool s_Tools;
};

QTemporaryDir* TorrentEngineTest::s_Dir = nullptr;
Processes* TorrentEngineTest::s_Procs = nullptr;
QString TorrentEngineTest::s_Announce;
QByteArray TorrentEngineTest::s_Data;
QByteArray TorrentEngineTest::s_WebData;
QByteArray TorrentEngineTest::s_MagnetHash;
QByteArray TorrentEngineTest::s_CrowdData;
int TorrentEngineTest::s_TrackerPort = 0;
int TorrentEngineTest::s_FastSeeder = -1;
bool TorrentEngineTest::s_Ready = false;
bool TorrentEngineTest::s_Tools = false;

TEST_F(TorrentEngineTest, DownloadsFromSeederThenResumesWithoutPeers) {
  const QString folder = Root() + "/leech";
  QDir().mkpath(folder);
  RecordingTorrent t;
  // A watchdog raises the stop flag should the download hang.
  const bool ok = DownloadWithin(t, Root() + "/payload.torrent", folder, 90);
  ASSERT_TRUE(ok) << t.lastError;
  EXPECT_EQ(t.lastRange, 100);
  EXPECT_EQ(t.lastPercent, 100);
  EXPECT_TRUE(ReadAll(folder + "/payload.bin") == s_Data);
  EXPECT_TRUE(QFileInfo(folder + "/.ses_state").isFile());
  const QStringList resumes = QDir(folder + "/.resume").entryList({"*.resume"}, QDir::Files);
  ASSERT_EQ(resumes.size(), 1);
  EXPECT_EQ(resumes[0].size(), 47);

  // Without any seeder the second run must finish from its resume file alone.
  s_Procs->Stop(s_FastSeeder);
  RecordingTorrent again;
  QElapsedTimer timer;
  timer.start();
  const bool ok2 = DownloadWithin(again, Root() + "/payload.torrent", folder, 30);
  EXPECT_TRUE(ok2) << again.lastError;
  EXPECT_LT(timer.elapsed(), 25000);
  // The resume folder is there already: that is no failure.
  EXPECT_EQ(again.lastError, "");
  EXPECT_TRUE(ReadAll(folder + "/payload.bin") == s_Data);
}

TEST_F(TorrentEngineTest, StopDuringDownloadReturnsFalseBeforeTheDownloadEnds) {
  const QString folder = Root() + "/stopped";
  QDir().mkpath(folder);
  RecordingTorrent t;
  std::future<bool> run =
      std::async(std::launch::async, [&] { return Download(t, Root() + "/slow.torrent", folder); });
  // Wait until bytes arrive from the throttled seeder, then stop.
  for (int i = 0; i < 300 && t.doneBytes == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(t.doneBytes, 0);
  QElapsedTimer timer;
  timer.start();
  t.m_Stop = true;
  // The seeder sends 64 KiB/s, so the whole 8 MiB would take two minutes: a run that returns
  // within the bound, with the file unfinished, did not wait for the download to end.
  ASSERT_EQ(run.wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "the stop waited for the download";
  EXPECT_FALSE(run.get());
  EXPECT_LT(t.doneBytes, 8 << 20) << "the stop took " << timer.elapsed() << " ms";
  EXPECT_TRUE(t.m_Stop) << "the engine must not lower its owner's flag";
  // The stop sequence still wrote the partial state.
  EXPECT_EQ(QDir(folder + "/.resume").entryList({"*.resume"}, QDir::Files).size(), 1);
  EXPECT_TRUE(QFileInfo(folder + "/.ses_state").isFile());
}

TEST_F(TorrentEngineTest, WebSeedDownloadAndHostileNamesStayInside) {
  struct Case {
    const char* torrent;
    const char* folder;
  };
  const Case cases[] = {{"/web.torrent", "/webleech-\u00e9\u4e2d"},
                        {"\\web.torrent", "/webleech-backslash"},  // either separator
                        {"/dotdot.torrent", "/box1/inner"},
                        {"/absolute.torrent", "/box2/inner"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torrent);
    const QString folder = Root() + c.folder;
    QDir().mkpath(folder);
    RecordingTorrent t;
    const bool ok = DownloadWithin(t, Root() + c.torrent, folder, 30);
    EXPECT_TRUE(ok) << t.lastError;
    // Exactly one data file, somewhere below the save folder, with the right bytes.
    QStringList found;
    QDir base(folder);
    std::function<void(const QString&)> walk = [&](const QString& dir) {
      for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                         QDir::NoDotAndDotDot)) {
        if (fi.fileName() == ".resume") continue;
        if (fi.isDir())
          walk(fi.filePath());
        else if (fi.fileName() != ".ses_state")
          found << fi.filePath();
      }
    };
    walk(folder);
    ASSERT_EQ(found.size(), 1) << found.join(", ").toStdString();
    EXPECT_TRUE(ReadAll(found[0]) == s_WebData);
  }
  EXPECT_FALSE(QFileInfo::exists(Root() + "/x-escape"));
  EXPECT_FALSE(QFileInfo::exists(Root() + "/box1/x-escape"));
  EXPECT_FALSE(QFileInfo::exists("/tmp/jxcore-absolute-escape"));
  // Nothing beside the save folders' parents either.
  EXPECT_EQ(
      QDir(Root() + "/box1").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList{"inner"});
  EXPECT_EQ(
      QDir(Root() + "/box2").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList{"inner"});
}

TEST_F(TorrentEngineTest, MagnetLinkFetchesMetadataAndData) {
  const QString folder = Root() + "/magnetleech";
  const QString magnet = "magnet:?xt=urn:btih:" + QString::fromLatin1(s_MagnetHash) +
                         "&dn=magnet.bin&tr=" + QUrl::toPercentEncoding(s_Announce);
  RecordingTorrent t;
  const bool ok = DownloadWithin(t, magnet, folder, 60);
  ASSERT_TRUE(ok) << t.lastError;
  EXPECT_TRUE(ReadAll(folder + "/magnet.bin") == ReadAll(Root() + "/mag/magnet.bin"));
  // The resume file carries the metadata, named after the link's info-hash.
  EXPECT_TRUE(QFileInfo(folder + "/.resume/" + s_MagnetHash + ".resume").isFile());
}

// On loopback every peer has the address 127.0.0.1. Seeders that announced and went away
// (leechers that completed and quit without a "stopped") must not hide the one that is there.
TEST_F(TorrentEngineTest, CrowdedTrackerListStillReachesTheSeeder) {
  const QByteArray hash = InfoHashHex(ReadAll(Root() + "/crowd.torrent"));
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(AnnouncePeer(s_TrackerPort, hash, FreePort()));
  const QString folder = Root() + "/crowdleech";
  RecordingTorrent t;
  ASSERT_TRUE(DownloadWithin(t, Root() + "/crowd.torrent", folder, 60)) << t.lastError;
  EXPECT_TRUE(ReadAll(folder + "/crowd.bin") == s_CrowdData);
}

TEST_F(TorrentEngineTest, DamagedOrForeignStateFilesAreNotTrusted) {
  // A complete web-seed download gives a valid resume file of one torrent ...
  const QString first = Root() + "/foreign-src";
  RecordingTorrent t;
  ASSERT_TRUE(DownloadWithin(t, Root() + "/web.torrent", first, 30)) << t.lastError;
  const QByteArray webHash = InfoHashHex(ReadAll(Root() + "/web.torrent"));
  const QByteArray otherHash = InfoHashHex(ReadAll(Root() + "/dotdot.torrent"));
  const QByteArray complete = ReadAll(first + "/.resume/" + webHash + ".resume");
  ASSERT_FALSE(complete.isEmpty());

  struct Case {
    const char* name;
    QByteArray resume;
    QByteArray state;
  };
  const Case cases[] = {
      {"resume of another torrent", complete, QByteArray()},
      {"garbage resume and state", QByteArray("d8:garbage"), QByteArray("not bencode at all")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = Root() + "/foreign" + QString::number(n++);
    QDir().mkpath(folder + "/.resume");
    QFile r(folder + "/.resume/" + otherHash + ".resume");
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(c.resume);
    r.close();
    if (!c.state.isEmpty()) {
      QFile st(folder + "/.ses_state");
      ASSERT_TRUE(st.open(QIODevice::WriteOnly));
      st.write(c.state);
    }
    RecordingTorrent run;
    ASSERT_TRUE(DownloadWithin(run, Root() + "/dotdot.torrent", folder, 30)) << run.lastError;
    // The run's own torrent was downloaded, not the one the foreign file describes.
    EXPECT_FALSE(QFileInfo::exists(folder + "/web.bin"));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(files.contains("....x-escape")) << files.join(", ").toStdString();
    EXPECT_TRUE(ReadAll(folder + "/....x-escape") == s_WebData);
    // Both files are now valid again: the state starts with a bencoded dictionary.
    EXPECT_TRUE(ReadAll(folder + "/.ses_state").startsWith('d'));
    EXPECT_NE(ReadAll(folder + "/.resume/" + otherHash + ".resume"), c.resume);
  }
}

TEST_F(TorrentEngineTest, EmptyOrDotFolderIsTheCurrentFolder) {
  const QByteArray hash = InfoHashHex(ReadAll(Root() + "/web.torrent"));
  const QString previous = QDir::currentPath();
  for (const char* folder : {"", "."}) {
    SCOPED_TRACE(std::string("\"") + folder + "\"");
    const QString cwd = Root() + "/cwd" + QString::number(std::strlen(folder));
    QDir().mkpath(cwd);
    ASSERT_TRUE(QDir::setCurrent(cwd));
    RecordingTorrent t;
    const bool ok = DownloadWithin(t, Root() + "/web.torrent", folder, 30);
    QDir::setCurrent(previous);
    EXPECT_TRUE(ok) << t.lastError;
    EXPECT_TRUE(ReadAll(cwd + "/web.bin") == s_WebData);
    EXPECT_TRUE(QFileInfo(cwd + "/.ses_state").isFile());
    EXPECT_TRUE(QFileInfo(cwd + "/.resume/" + hash + ".resume").isFile());
  }
}

TEST_F(TorrentEngineTest, SecondConcurrentRunIsRefused) {
  const QString folder = Root() + "/concurrent";
  QDir().mkpath(folder);
  RecordingTorrent first;
  std::future<bool> run = std::async(
      std::launch::async, [&] { return Download(first, Root() + "/slow.torrent", folder); });
  // The first run is surely under way once its loop reports progress.
  for (int i = 0; i < 300 && first.progressCalls == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(first.progressCalls, 0);
  RecordingTorrent second;
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(DownloadWithin(second, Root() + "/web.torrent", Root() + "/concurrent2", 30));
  // Refused, not queued: well before its own 30 s stop, while the first run (two minutes of
  // throttled data) is still going.
  EXPECT_LT(timer.elapsed(), 20000);
  EXPECT_EQ(run.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_FALSE(second.lastError.empty());
  first.m_Stop = true;
  EXPECT_FALSE(run.get());
}

}  // namespace

// Failures that need no peers.
TEST(TorrentEngineFailures, BadSourcesFailAtOnce) {
  QTemporaryDir dir;
  QFile corrupt(dir.path() + "/corrupt.torrent");
  ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
  corrupt.write("d4:infod6:lengthi10e");  // cut short
  corrupt.close();
  const QString sources[] = {dir.path() + "/corrupt.torrent", dir.path() + "/missing.torrent",
                             "magnet:?xt=urn:btih:nothex", "magnet:?dn=no-hash",
                             // not "magnet:" in exactly these letters: taken for a file name
                             "MAGNET:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567"};
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    RecordingTorrent t;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(Download(t, source, dir.path() + "/out"));
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(t.lastError.empty());
    EXPECT_EQ(t.progressCalls, 0);
    EXPECT_TRUE(t.m_Quit);
  }
}

TEST(TorrentEngineFailures, StopRaisedBeforeRunIsHonoured) {
  QTemporaryDir dir;
  std::atomic<bool> stop{true};
  RecordingTorrent t(&stop);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(
      Download(t, "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", dir.path()));
  EXPECT_LT(timer.elapsed(), 1000);
  EXPECT_TRUE(stop.load());
  EXPECT_EQ(t.progressCalls, 0);
}

TEST(TorrentEngineFailures, ResumeFolderThatCannotBeMadeIsReported) {
  QTemporaryDir dir;
  // The save folder is a plain file, so no ".resume" can be made below it.
  QFile plain(dir.path() + "/plain");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  RecordingTorrent t;
  EXPECT_FALSE(DownloadWithin(t, "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567",
                              dir.path() + "/plain", 1));
  // The run went on until the stop, and the report names the cause.
  EXPECT_EQ(t.lastError, std::string("failed to create resume file directory: (") +
                             std::to_string(ENOTDIR) + ") " + std::strerror(ENOTDIR) + "\n");
  EXPECT_TRUE(QFileInfo(dir.path() + "/plain").isFile());
}

TEST(TorrentEngineFailures, TooLongTextIsRefused) {
  QTemporaryDir dir;
  RecordingTorrent t;
  const QString longSource = "magnet:?xt=urn:btih:" + QString(1100, 'a');
  EXPECT_FALSE(Download(t, longSource, dir.path()));
  EXPECT_FALSE(t.lastError.empty());
}
