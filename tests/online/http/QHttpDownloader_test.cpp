// The Qt downloader against nginx (127.0.0.1) and the misbehaving server (127.0.0.2) that
// the ctest fixture starts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "FileTestUtil.h"
#include "HttpTestServers.h"
#include "QHttpDownloader.h"

namespace {

const QByteArray& BigSha() {
  static const QByteArray sha = httptest::Sha256OfFile(httptest::WwwFile("files/big.bin"));
  return sha;
}

class QHttpDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    JX_REQUIRE_HTTP_SERVERS();
  }
  QString Path(const char* name) const { return dir_.path() + "/" + name; }
  QTemporaryDir dir_;
};

TEST_F(QHttpDownloaderTest, BigFileArrivesIdentical) {
  QHttpDownloader dl;
  qint64 lastReceived = 0, lastTotal = 0;
  QObject::connect(&dl, &QHttpDownloader::signalDownloadProcess, [&](qint64 r, qint64 t) {
    lastReceived = r;
    lastTotal = t;
  });
  const QString uri = "/files/big.bin" + httptest::UniqueQuery("qt");
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.1" + uri, Path("big.bin"), 120000))
      << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::Sha256OfFile(Path("big.bin")), BigSha());
  EXPECT_FALSE(QFileInfo::exists(Path("big.bin_tmp")));
  const qint64 size = QFileInfo(httptest::WwwFile("files/big.bin")).size();
  EXPECT_EQ(lastReceived, size);
  EXPECT_EQ(lastTotal, size);
  // A first download asks for the range from byte 0, and never for a compressed stream.
  const QStringList log = httptest::AccessLogFor(uri);
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.last().contains("range=[bytes=0-]")) << log.last().toStdString();
}

// Pauses once the first half has arrived, restarts from the event loop, waits for the end.
// resumedFrom receives the first progress value after the restart. restart, when given, runs
// in place of Restart.
void PauseAtHalfThenRestart(QHttpDownloader* dl, const QString& url, const QString& file,
                            qint64 half, qint64* pausedAt, qint64* resumedFrom = nullptr,
                            std::function<void()> restart = nullptr) {
  QEventLoop loop;
  bool paused = false;
  bool restarted = false;
  QObject::connect(dl, &QHttpDownloader::signalDownloadProcess, &loop, [&](qint64 r, qint64) {
    if (paused && !restarted && resumedFrom) *resumedFrom = r;
    if (paused) restarted = true;
    if (!paused && r >= half) {
      paused = true;
      dl->Pause();
      *pausedAt = QFileInfo(file + "_tmp").size();
      QTimer::singleShot(50, &loop, [dl, restart] { restart ? restart() : dl->Restart(); });
    }
  });
  QObject::connect(dl, &QHttpDownloader::signalDownloadFinished, &loop, &QEventLoop::quit);
  QObject::connect(dl, &QHttpDownloader::signalDownloadError, &loop, [&] {
    if (!dl->isRunning() && paused && !dl->m_strError.contains("cancel")) loop.quit();
  });
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  dl->downloadfile(url, file);
  loop.exec();
}

TEST_F(QHttpDownloaderTest, PauseThenRestartGivesAnIdenticalFile) {
  QHttpDownloader dl;
  const qint64 size = QFileInfo(httptest::WwwFile("files/big.bin")).size();
  qint64 pausedAt = 0;
  const QString uri = "/files/big.bin" + httptest::UniqueQuery("pause");
  PauseAtHalfThenRestart(&dl, "http://127.0.0.1" + uri, Path("paused.bin"), size / 2, &pausedAt);
  ASSERT_TRUE(QFileInfo::exists(Path("paused.bin"))) << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::Sha256OfFile(Path("paused.bin")), BigSha());
  EXPECT_GE(pausedAt, size / 2);
  const QStringList log = httptest::AccessLogFor(uri, false, 2);
  ASSERT_EQ(log.size(), 2);
  // On loopback the pause may come when every byte is already there: the server then
  // answers 416, which confirms the complete file.
  const QString resumed = QString("range=[bytes=%1-]").arg(pausedAt);
  EXPECT_TRUE(log[1].contains(pausedAt < size ? "206 " + resumed : "416 " + resumed))
      << log[1].toStdString();
}

TEST_F(QHttpDownloaderTest, PausedMidwayResumesWithRange) {
  // The server paces its answer, so the pause surely comes in the middle.
  QHttpDownloader dl;
  qint64 pausedAt = 0, resumedFrom = -1;
  const QString uri = "/paced" + httptest::UniqueQuery("pause");
  PauseAtHalfThenRestart(&dl, "http://127.0.0.2" + uri, Path("paced.bin"), 50000, &pausedAt,
                         &resumedFrom);
  EXPECT_EQ(httptest::ReadAll(Path("paced.bin")), httptest::Body(200000, 9));
  EXPECT_GE(pausedAt, 50000);
  EXPECT_LT(pausedAt, 200000);
  // Progress after the restart counts from the bytes already there.
  EXPECT_GE(resumedFrom, pausedAt);
  const QStringList log = httptest::AccessLogFor(uri, true, 2);
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[1], uri + QString(" range=[bytes=%1-]").arg(pausedAt));
}

TEST_F(QHttpDownloaderTest, ResumedPartCutShortIsNoFile) {
  // The resumed part names its range ("bytes N-999/*") but no length, and ends after 100
  // bytes.
  ASSERT_TRUE(httptest::WriteAll(Path("star.bin"), "earlier"));
  QHttpDownloader dl;
  qint64 pausedAt = 0;
  PauseAtHalfThenRestart(&dl, "http://127.0.0.2/star-cut", Path("star.bin"), 100, &pausedAt);
  EXPECT_GE(pausedAt, 100);
  EXPECT_LE(pausedAt, 400);
  EXPECT_FALSE(dl.isRunning());
  EXPECT_TRUE(dl.m_strError.contains("shorter")) << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::ReadAll(Path("star.bin")), QByteArray("earlier"));
}

TEST_F(QHttpDownloaderTest, RestartAnsweredWholeReplacesThePartialFile) {
  QHttpDownloader dl;
  const QString source = httptest::WwwFile("norange/mid.bin");
  qint64 pausedAt = 0;
  PauseAtHalfThenRestart(&dl, "http://127.0.0.1/norange/mid.bin", Path("mid.bin"),
                         QFileInfo(source).size() / 2, &pausedAt);
  EXPECT_EQ(httptest::ReadAll(Path("mid.bin")), httptest::ReadAll(source));
}

TEST_F(QHttpDownloaderTest, RestartResumesOnlyTheSameFile) {
  // Two files of one size, so only their bytes tell them apart; nginx sends them slowly, so the
  // pause comes in the middle.
  const int size = 1000000;
  const QByteArray first = httptest::Body(size, 1), second = httptest::Body(size, 2);
  const auto serverFile = [](const char* word, const QByteArray& data) {
    const QString name = "own" + httptest::UniqueQuery(word).mid(1).replace('=', 'x') + ".bin";
    EXPECT_TRUE(httptest::WriteAll(httptest::WwwFile("files/" + name), data));
    return name;
  };
  for (const bool otherAddress : {false, true}) {
    SCOPED_TRACE(otherAddress ? "a download of another address" : "the server's file changed");
    const QString name = serverFile("qtsplice", first);
    const QString url = "http://127.0.0.1/slow/" + name;
    QString next = url;
    QHttpDownloader dl;
    qint64 pausedAt = 0;
    PauseAtHalfThenRestart(&dl, url, Path("setup.bin"), size / 4, &pausedAt, nullptr, [&] {
      if (otherAddress) {
        next = "http://127.0.0.1/slow/" + serverFile("qtother", second);
      } else {
        // Other bytes in the file's place, with another time: nginx's validators change.
        const QString path = httptest::WwwFile("files/" + name);
        const QDateTime before = QFileInfo(path).lastModified();
        ASSERT_TRUE(httptest::WriteAll(path, second));
        QFile changed(path);
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        ASSERT_TRUE(changed.setFileTime(before.addSecs(3600), QFileDevice::FileModificationTime));
      }
      dl.downloadfile(next, Path("setup.bin"));
    });
    ASSERT_GE(pausedAt, size / 4);
    ASSERT_LT(pausedAt, size);
    EXPECT_TRUE(httptest::ReadAll(Path("setup.bin")) == second) << dl.m_strError.toStdString();
    const QStringList log = httptest::AccessLogFor(next.mid(16), false, otherAddress ? 1 : 2);
    ASSERT_FALSE(log.isEmpty());
    // The same address asks with the first answer's validator and gets all of the new file;
    // another address starts from nothing.
    EXPECT_TRUE(otherAddress
                    ? log.last().contains(" range=[bytes=0-] auth=[-] if-range=[-]")
                    : log.last().contains(" 200 ") && log.last().contains("if-range=[\\x22"))
        << log.last().toStdString();
    QFile::remove(Path("setup.bin"));
  }
}

TEST_F(QHttpDownloaderTest, FailuresKeepTheEarlierTargetAndWriteNothing) {
  struct Case {
    const char* url;
    const char* why;  // part of the error text
    int limitMs;      // only the stall needs the time limit to end
  };
  const Case cases[] = {
      {"http://127.0.0.1/nothing-here", "Not Found", 4000},
      {"http://127.0.0.1/loop", "redirect", 4000},
      {"http://127.0.0.2/short", "", 4000},
      {"http://127.0.0.2/bad-range", "range", 4000},
      {"http://127.0.0.2/part-length", "range", 4000},  // the part is shorter than its range
      {"http://127.0.0.2/stall", "time limit", 1500},
      {"http://127.0.0.2/cl-huge", "", 4000},
      {"http://127.0.0.2/cl-negative", "Content-Length", 4000},
      {"http://127.0.0.2/cl-text", "Content-Length", 4000},
      {"http://127.0.0.2/cl-twice", "Content-Length", 4000},
      {"http://127.0.0.2/error-text", "Down", 4000},
      {"http://127.0.0.1/files/empty.bin", "Fail to write download file", 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(httptest::WriteAll(Path("kept.bin"), "earlier"));
    QHttpDownloader dl;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(dl.DownloadFile(c.url, Path("kept.bin"), c.limitMs));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(dl.m_strError.isEmpty());
    EXPECT_TRUE(dl.m_strError.contains(c.why)) << dl.m_strError.toStdString();
    for (const QChar ch : dl.m_strError) EXPECT_FALSE(ch.category() == QChar::Other_Control);
    EXPECT_EQ(httptest::ReadAll(Path("kept.bin")), QByteArray("earlier"));
    // An error page or a refused answer never lands in the partial file.
    if (QByteArray(c.url).contains("nothing") || QByteArray(c.url).contains("bad-range") ||
        QByteArray(c.url).contains("part-length"))
      EXPECT_EQ(QFileInfo(Path("kept.bin_tmp")).size(), 0);
    QFile::remove(Path("kept.bin_tmp"));
  }
}

TEST_F(QHttpDownloaderTest, DiskThatFillsUpNamesTheSystemsReason) {
  // The file-size limit fills the "disk" after 1000 bytes: a short write, then one that fails.
  ASSERT_TRUE(httptest::WriteAll(Path("full.bin"), "earlier"));
  QHttpDownloader dl;
  bool ok = true;
  {
    jxtest::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    ok = dl.DownloadFile("http://127.0.0.1/files/small.bin", Path("full.bin"), 10000);
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(dl.m_strError.contains(std::strerror(EFBIG))) << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::ReadAll(Path("full.bin")), QByteArray("earlier"));
}

TEST_F(QHttpDownloaderTest, PlantedLinkAsTemporaryFileIsNeverWrittenThrough) {
  // A link to a file of the user's, and a link to a name that does not exist yet.
  const QByteArray small = httptest::ReadAll(httptest::WwwFile("files/small.bin"));
  for (const char* pointsTo : {"victim", "nowhere"}) {
    SCOPED_TRACE(pointsTo);
    ASSERT_TRUE(httptest::WriteAll(Path("victim"), "the user's own file"));
    ASSERT_TRUE(QFile::link(Path(pointsTo), Path("linked.bin_tmp")));
    QHttpDownloader dl;
    ASSERT_TRUE(dl.DownloadFile("http://127.0.0.1/files/small.bin", Path("linked.bin"), 10000))
        << dl.m_strError.toStdString();
    EXPECT_EQ(httptest::ReadAll(Path("victim")), QByteArray("the user's own file"));
    EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
    EXPECT_FALSE(QFileInfo(Path("linked.bin")).isSymLink());
    EXPECT_EQ(httptest::ReadAll(Path("linked.bin")), small);
    QFile::remove(Path("linked.bin"));
    QFile::remove(Path("linked.bin_tmp"));
  }
}

TEST_F(QHttpDownloaderTest, NoReplaceKeepsAnExistingTarget) {
  ASSERT_TRUE(httptest::WriteAll(Path("kept.bin"), "earlier"));
  QHttpDownloader dl;
  dl.m_bReplace = false;
  EXPECT_FALSE(dl.DownloadFile("http://127.0.0.1/files/small.bin", Path("kept.bin"), 10000));
  EXPECT_TRUE(dl.m_strError.startsWith("QHttpDownloader: Fail to rename file "))
      << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::ReadAll(Path("kept.bin")), QByteArray("earlier"));
}

TEST_F(QHttpDownloaderTest, AnswersAreTheServersBytes) {
  // The compressed location is sent as identity: what arrives is the decompressed text.
  QHttpDownloader dl;
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.1/gzip/text.txt", Path("text.txt"), 10000))
      << dl.m_strError.toStdString();
  const QByteArray text = httptest::ReadAll(Path("text.txt"));
  EXPECT_TRUE(text.startsWith("line 0 of the compressed text\n"));
  EXPECT_TRUE(text.endsWith("line 19999 of the compressed text\n"));
  // Redirects are followed, and bytes past the Content-Length are not kept.
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.1/dir/sub/r302-up", Path("small.bin"), 10000));
  EXPECT_EQ(httptest::ReadAll(Path("small.bin")),
            httptest::ReadAll(httptest::WwwFile("files/small.bin")));
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.2/split-header", Path("split.bin"), 10000));
  EXPECT_EQ(httptest::ReadAll(Path("split.bin")), httptest::Body(3000));
  // A time limit of 0 waits without limit (the paced answer takes about a second).
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.2/paced", Path("paced.bin"), 0))
      << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::ReadAll(Path("paced.bin")), httptest::Body(200000, 9));
}

TEST_F(QHttpDownloaderTest, BackslashesSeparateFolders) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  QHttpDownloader dl;
  ASSERT_TRUE(
      dl.DownloadFile("http://127.0.0.1/files/Mixed.BIN", dir_.path() + "\\sub\\name.bin", 10000))
      << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::ReadAll(dir_.path() + "/sub/name.bin"),
            httptest::ReadAll(httptest::WwwFile("files/Mixed.BIN")));
}

TEST_F(QHttpDownloaderTest, StopFromAnotherThreadEndsTheWait) {
  ASSERT_TRUE(httptest::WriteAll(Path("stopped.bin"), "earlier"));
  QHttpDownloader dl;
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    dl.StopDownload();
    stopped = true;
  });
  QElapsedTimer timer;
  timer.start();
  const bool ok = dl.DownloadFile("http://127.0.0.1/slow/big.bin", Path("stopped.bin"), 60000);
  const qint64 elapsed = timer.elapsed();
  stopper.join();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(stopped);
  EXPECT_LT(elapsed, 10000);  // the stop ended it, not the time limit
  EXPECT_EQ(dl.m_strError, QString("User canceled"));
  EXPECT_FALSE(dl.isRunning());
  EXPECT_FALSE(QFileInfo::exists(Path("stopped.bin_tmp")));
  EXPECT_EQ(httptest::ReadAll(Path("stopped.bin")), QByteArray("earlier"));
}

TEST_F(QHttpDownloaderTest, StopSentWhileIdleLeavesLaterDownloadsAlone) {
  QHttpDownloader dl;
  // Before any transfer, and between two: the stop applies to none of them.
  std::thread([&] { dl.StopDownload(); }).join();
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.2/paced", Path("first.bin"), 20000))
      << dl.m_strError.toStdString();
  std::thread([&] { dl.StopDownload(); }).join();
  ASSERT_TRUE(dl.DownloadFile("http://127.0.0.2/paced", Path("second.bin"), 20000))
      << dl.m_strError.toStdString();
  EXPECT_EQ(httptest::ReadAll(Path("second.bin")), httptest::Body(200000, 9));
}

TEST_F(QHttpDownloaderTest, TimeLimitLeavesTheTargetAlone) {
  ASSERT_TRUE(httptest::WriteAll(Path("slow.bin"), "earlier"));
  QHttpDownloader dl;
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(dl.DownloadFile("http://127.0.0.1/slow/big.bin", Path("slow.bin"), 2000));
  EXPECT_LT(timer.elapsed(), 8000);
  EXPECT_EQ(httptest::ReadAll(Path("slow.bin")), QByteArray("earlier"));
  EXPECT_TRUE(QFileInfo::exists(Path("slow.bin_tmp")));  // kept for a restart
}

TEST_F(QHttpDownloaderTest, WorksOnAWorkerThread) {
  bool ok = false;
  QString error;
  std::thread worker([&] {
    QHttpDownloader dl;  // lives on the worker thread
    ok = dl.DownloadFile("http://127.0.0.1/files/small.bin", Path("worker.bin"), 10000);
    error = dl.m_strError;
  });
  worker.join();
  EXPECT_TRUE(ok) << error.toStdString();
  EXPECT_EQ(httptest::ReadAll(Path("worker.bin")),
            httptest::ReadAll(httptest::WwwFile("files/small.bin")));
  // A downloader that lives on another thread refuses a synchronous call here.
  QHttpDownloader* foreign = nullptr;
  std::thread maker([&] { foreign = new QHttpDownloader; });
  maker.join();
  EXPECT_FALSE(foreign->DownloadFile("http://127.0.0.1/files/small.bin", Path("x.bin"), 1000));
  EXPECT_TRUE(foreign->m_strError.contains("thread"));
  delete foreign;
}

}  // namespace
