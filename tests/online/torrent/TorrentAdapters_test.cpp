// The Qt adapters of the torrent engine: their status lines, the final "Download completed",
// and silence once the owner has raised its stop flag.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <future>

#include "CVXTorrentDownloader.h"
#include "QTorrentDownloader.h"
#include "TestSupport.h"
#include "TorrentFixture.h"

namespace {

// Records the arguments of every emission of a signal (emitted on this thread).
struct Spy {
  template <typename Sender, typename Signal>
  Spy(Sender* sender, Signal signal) {
    QObject::connect(sender, signal, &m_Context, [this](auto... args) {
      m_Calls.append(QVariantList{QVariant::fromValue(args)...});
    });
  }
  int count() const { return m_Calls.size(); }
  const QVariantList& operator[](int i) const { return m_Calls[i]; }
  QObject m_Context;
  QList<QVariantList> m_Calls;
};

// Stands in for the update dialog: the two signals that CVXTorrentDownloader raises.
class FakeUpdateDialog : public QObject {
  Q_OBJECT
 signals:
  void SignalSetProgress(int percent, QString status);
  void SignalSetRange(int minimum, int maximum);
};

struct StatusCase {
  qint64 done;
  qint64 wanted;
  int rate;
  int peers;
  int seeds;
  int percent;
  const char* expected;
};

const StatusCase kStatusCases[] = {
    {1536 * 1024, 10 * 1024 * 1024, 2048, 3, 1, 15,
     "1.50M / 10.00M, Download Rate[2K], Peers/Seeds[3/1]"},
    {0, 0, 0, 0, 0, 0, "0 / 0, Download Rate[0], Peers/Seeds[0/0]"},
    {500, 3LL * 1024 * 1024 * 1024, 900, 12, 7, 99,
     "1K / 3.00G, Download Rate[1K], Peers/Seeds[12/7]"},
    {1, 2, 3, 4, 5, 100, "Download completed"},
};

template <typename Engine>
void Fill(Engine& e, const StatusCase& c) {
  e.m_TotalDone = c.done;
  e.m_TotalWanted = c.wanted;
  e.m_DownloadRate = c.rate;
  e.m_NumPeers = c.peers;
  e.m_NumSeeds = c.seeds;
}

TEST(TorrentAdapters, StatusLines) {
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.expected);
    QTorrentDownloader q;
    Spy spy(&q, &QTorrentDownloader::SignalSetProgress);
    Fill(q, c);
    q.ProgressCallback(c.percent);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), c.percent);
    EXPECT_EQ(spy[0][1].toString(), QString::fromUtf8(c.expected));

    FakeUpdateDialog dialog;
    std::atomic<bool> stop{false};
    CVXTorrentDownloader v(&dialog, &stop);
    Spy vspy(&dialog, &FakeUpdateDialog::SignalSetProgress);
    Fill(v, c);
    v.ProgressCallback(c.percent);
    ASSERT_EQ(vspy.count(), 1);
    EXPECT_EQ(vspy[0][1].toString(), QString::fromUtf8(c.expected));
  }
}

TEST(TorrentAdapters, RangeAndErrorText) {
  QTorrentDownloader q;
  Spy range(&q, &QTorrentDownloader::SignalSetRange);
  Spy fail(&q, &QTorrentDownloader::SignalFail);
  q.SetRangeCallback(100);
  ASSERT_EQ(range.count(), 1);
  EXPECT_EQ(range[0][0].toInt(), 0);
  EXPECT_EQ(range[0][1].toInt(), 100);
  q.ReportErrorMsg("caf\xc3\xa9 failed");
  EXPECT_EQ(q.LastError(), QString::fromUtf8("caf\xc3\xa9 failed"));
  EXPECT_EQ(fail.count(), 0);
  // The engine's texts are UTF-8 also when the host's locale codec is another one.
  QTextCodec* localeCodec = QTextCodec::codecForLocale();
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
  q.ReportErrorMsg("caf\xc3\xa9 failed");
  QTextCodec::setCodecForLocale(localeCodec);
  EXPECT_EQ(q.LastError(), QString::fromUtf8("caf\xc3\xa9 failed"));

  FakeUpdateDialog dialog;
  std::atomic<bool> stop{false};
  CVXTorrentDownloader v(&dialog, &stop);
  Spy vrange(&dialog, &FakeUpdateDialog::SignalSetRange);
  v.SetRangeCallback(100);
  ASSERT_EQ(vrange.count(), 1);
  EXPECT_EQ(vrange[0][1].toInt(), 100);
}

TEST(TorrentAdapters, NothingAfterStop) {
  QTorrentDownloader q;
  Spy progress(&q, &QTorrentDownloader::SignalSetProgress);
  Spy range(&q, &QTorrentDownloader::SignalSetRange);
  q.m_Stop = true;
  q.SetRangeCallback(100);
  q.ProgressCallback(100);
  EXPECT_EQ(progress.count(), 0);
  EXPECT_EQ(range.count(), 0);

  FakeUpdateDialog dialog;
  std::atomic<bool> stop{true};
  CVXTorrentDownloader v(&dialog, &stop);
  Spy vprogress(&dialog, &FakeUpdateDialog::SignalSetProgress);
  Spy vrange(&dialog, &FakeUpdateDialog::SignalSetRange);
  v.SetRangeCallback(100);
  v.ProgressCallback(100);
  EXPECT_EQ(vprogress.count() + vrange.count(), 0);
}

// Whole runs on a worker thread with the signals queued to this thread, as a dialog has them.
class AdapterRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!jxtest::HaveProgram("python3")) GTEST_SKIP() << "python3 missing";
    const QString root = m_Dir.path();
    QDir().mkpath(root + "/web");
    m_Port = torrentfixture::FreePort();
    m_Data = torrentfixture::WriteRandomFile(root + "/web/pkg.zip", 2 << 20, 3);
    const QByteArray url = QString("http://127.0.0.1:%1/pkg.zip").arg(m_Port).toUtf8();
    QFile t(root + "/pkg.torrent");
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(torrentfixture::MakeTorrent("pkg.zip", m_Data, 1 << 16, QByteArray(), url));
    t.close();
    const QString python =
        QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
    ASSERT_TRUE(m_Procs.Start(python,
                              {"-m", "http.server", "--bind", "127.0.0.1", "--directory",
                               root + "/web", QString::number(m_Port)},
                              m_Port));
  }

  QTemporaryDir m_Dir;
  torrentfixture::Processes m_Procs;
  QByteArray m_Data;
  int m_Port = 0;
};

struct Received {
  QList<int> percents;
  QStringList texts;
  int ranges = 0;
  int afterStop = 0;
};

TEST_F(AdapterRunTest, FinishedRunEndsWithDownloadCompleted) {
  QTorrentDownloader q;
  torrentfixture::KeepEnginesOnLoopback();
  Received got;
  QObject receiver;
  QObject::connect(
      &q, &QTorrentDownloader::SignalSetProgress, &receiver,
      [&](int p, QString text) {
        got.percents << p;
        got.texts << text;
      },
      Qt::QueuedConnection);
  QObject::connect(
      &q, &QTorrentDownloader::SignalSetRange, &receiver, [&](int, int) { ++got.ranges; },
      Qt::QueuedConnection);
  const std::wstring source = (m_Dir.path() + "/pkg.torrent").toStdWString();
  const std::wstring folder = (m_Dir.path() + "/out").toStdWString();
  std::future<bool> run = std::async(
      std::launch::async, [&] { return q.DownloadTorrent(source.c_str(), folder.c_str()); });
  // A hanging run is stopped after a generous minute and then fails below.
  QElapsedTimer watchdog;
  watchdog.start();
  while (run.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    QCoreApplication::processEvents();
    if (watchdog.elapsed() > 60000) q.m_Stop = true;
  }
  QCoreApplication::processEvents();
  ASSERT_TRUE(run.get()) << q.LastError().toStdString();
  EXPECT_EQ(got.ranges, 1);
  ASSERT_FALSE(got.percents.isEmpty());
  EXPECT_EQ(got.percents.last(), 100);
  EXPECT_EQ(got.texts.last(), "Download completed");
  QFile f(m_Dir.path() + "/out/pkg.zip");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll() == m_Data);
}

TEST_F(AdapterRunTest, NoSignalAfterStop) {
  FakeUpdateDialog dialog;
  std::atomic<bool> stop{false};
  CVXTorrentDownloader v(&dialog, &stop);
  torrentfixture::KeepEnginesOnLoopback();
  std::atomic<int> afterStop{0};
  // Direct connection: counts on the engine's thread, at the moment of emission.
  QObject::connect(
      &dialog, &FakeUpdateDialog::SignalSetProgress, &dialog,
      [&](int, QString) {
        if (stop) ++afterStop;
      },
      Qt::DirectConnection);
  // A torrent nobody serves: the run only ends by the stop flag.
  const QByteArray lonely = torrentfixture::MakeTorrent("lonely.bin", QByteArray(100000, 'z'),
                                                        16384, QByteArray(), QByteArray());
  QFile t(m_Dir.path() + "/lonely.torrent");
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write(lonely);
  t.close();
  const std::wstring source = (m_Dir.path() + "/lonely.torrent").toStdWString();
  const std::wstring folder = (m_Dir.path() + "/lonely").toStdWString();
  std::future<bool> run = std::async(
      std::launch::async, [&] { return v.DownloadTorrent(source.c_str(), folder.c_str()); });
  QThread::msleep(1200);
  stop = true;
  ASSERT_EQ(run.wait_for(std::chrono::seconds(15)), std::future_status::ready);
  EXPECT_FALSE(run.get());
  EXPECT_EQ(afterStop.load(), 0);
}

}  // namespace

#include "TorrentAdapters_test.moc"
