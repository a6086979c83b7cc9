// The raw-socket downloader against nginx (127.0.0.1:80) and the misbehaving server
// (127.0.0.2:80) that the ctest fixture starts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "CHttpDownload.h"
#include "FileTestUtil.h"
#include "HttpTestServers.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

std::vector<std::pair<int, int64_t>>* gEvents = nullptr;
bool Record(CHttpDownload*, int event, int64_t value) {
  if (gEvents) gEvents->emplace_back(event, value);
  return true;
}

const QByteArray& BigSha() {
  static const QByteArray sha = httptest::Sha256OfFile(httptest::WwwFile("files/big.bin"));
  return sha;
}

class CHttpDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    JX_REQUIRE_HTTP_SERVERS();
  }
  QString Path(const char* name) const { return dir_.path() + "/" + name; }
  std::string PathA(const char* name) const { return QFile::encodeName(Path(name)).toStdString(); }
  // Short waits, so the misbehaving answers end quickly.
  static void Quick(CHttpDownload* dl) {
    dl->m_nTimeout = 1;
    dl->m_nRetries = 0;
  }
  QTemporaryDir dir_;
};

TEST_F(CHttpDownloadTest, BigFileArrivesIdenticalWithEventsAndServerTime) {
  std::vector<std::pair<int, int64_t>> events;
  gEvents = &events;
  CHttpDownload dl;
  dl.SetCallback(&Record);
  const std::string target = PathA("big.bin");
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.1/files/big.bin", target.c_str()), 0)
      << dl.GetErrorText();
  gEvents = nullptr;
  EXPECT_EQ(httptest::Sha256OfFile(Path("big.bin")), BigSha());
  EXPECT_FALSE(QFileInfo::exists(Path("big.bin.tmp")));
  const int64_t size = QFileInfo(httptest::WwwFile("files/big.bin")).size();
  EXPECT_EQ(dl.m_nTotalSize, size);
  EXPECT_TRUE(dl.m_bDone);
  EXPECT_EQ(dl.m_nStatus, CHttpDownload::kIdle);
  // The file carries the server's Last-Modified.
  EXPECT_EQ(QFileInfo(Path("big.bin")).lastModified().toSecsSinceEpoch(),
            QFileInfo(httptest::WwwFile("files/big.bin")).lastModified().toSecsSinceEpoch());

  ASSERT_GE(events.size(), 9u);
  using Events = std::vector<std::pair<int, int64_t>>;
  const Events head = {{101, 201}, {101, 202}, {101, 203}, {101, 204}, {101, 206}, {102, size}};
  EXPECT_EQ(Events(events.begin(), events.begin() + 6), head);
  EXPECT_EQ(events.back(), std::make_pair(101, int64_t{207}));
  EXPECT_EQ(events[events.size() - 2], std::make_pair(103, size));
  const std::wstring rate = dl.GetRateText();
  EXPECT_EQ(rate.substr(rate.size() - 2), L"/S");
  EXPECT_NE(rate, L"0/S");
}

TEST_F(CHttpDownloadTest, HalfDoneFileResumesWithRange) {
  const QByteArray whole = httptest::ReadAll(httptest::WwwFile("files/big.bin"));
  const int half = whole.size() / 2;
  ASSERT_TRUE(httptest::WriteAll(Path("resume.bin.tmp"), whole.left(half)));
  std::vector<std::pair<int, int64_t>> events;
  gEvents = &events;
  CHttpDownload dl;
  dl.SetCallback(&Record);
  const QString uri = "/files/big.bin" + httptest::UniqueQuery("resume");
  EXPECT_EQ(dl.DownloadToFileA(("http://127.0.0.1" + uri).toStdString().c_str(),
                               PathA("resume.bin").c_str()),
            0)
      << dl.GetErrorText();
  gEvents = nullptr;
  EXPECT_EQ(httptest::Sha256OfFile(Path("resume.bin")), BigSha());
  const QStringList log = httptest::AccessLogFor(uri);
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log.last().contains(QString("206 range=[bytes=%1-]").arg(half)))
      << log.last().toStdString();
  // Progress counts from the bytes already there.
  for (const auto& e : events)
    if (e.first == 103) EXPECT_GT(e.second, half);
}

TEST_F(CHttpDownloadTest, ResumeBeyondTwoGigabytes) {
  // Both files are sparse: only the last 1000 bytes travel.
  const int64_t resumeAt = int64_t{1} << 31;
  QFile partial(Path("huge.bin.tmp"));
  ASSERT_TRUE(partial.open(QIODevice::WriteOnly) && partial.resize(resumeAt));
  partial.close();
  std::vector<std::pair<int, int64_t>> events;
  gEvents = &events;
  CHttpDownload dl;
  dl.SetCallback(&Record);
  const QString uri = "/files/huge.bin" + httptest::UniqueQuery("huge");
  EXPECT_EQ(dl.DownloadToFileA(("http://127.0.0.1" + uri).toStdString().c_str(),
                               PathA("huge.bin").c_str()),
            0)
      << dl.GetErrorText();
  gEvents = nullptr;
  EXPECT_EQ(QFileInfo(Path("huge.bin")).size(), resumeAt + 1000);
  EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(102, resumeAt + 1000)),
            events.end());
  const QStringList log = httptest::AccessLogFor(uri);
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QString("206 range=[bytes=%1-]").arg(resumeAt)))
      << log[0].toStdString();
  QFile got(Path("huge.bin")), source(httptest::WwwFile("files/huge.bin"));
  ASSERT_TRUE(got.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
  got.seek(resumeAt);
  source.seek(resumeAt);
  EXPECT_EQ(got.readAll(), source.readAll());
}

TEST_F(CHttpDownloadTest, TransferCutByTheServerResumesInTheSameDownload) {
  CHttpDownload dl;
  const QString uri = "/cut" + httptest::UniqueQuery("cut");
  EXPECT_EQ(dl.DownloadToFileA(("http://127.0.0.2" + uri).toStdString().c_str(),
                               PathA("cut.bin").c_str()),
            0)
      << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("cut.bin")), httptest::Body(200000, 5));
  const QStringList log = httptest::AccessLogFor(uri, true, 2);
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[1], uri + " range=[bytes=100000-]");
}

TEST_F(CHttpDownloadTest, WholeAnswerToAResumeReplacesThePartialFile) {
  ASSERT_TRUE(httptest::WriteAll(Path("mid.bin.tmp"), QByteArray(1000, 'J')));
  CHttpDownload dl;
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.1/norange/mid.bin", PathA("mid.bin").c_str()), 0)
      << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("mid.bin")),
            httptest::ReadAll(httptest::WwwFile("norange/mid.bin")));
}

TEST_F(CHttpDownloadTest, PlantedLinkAsTemporaryFileIsNeverWrittenThrough) {
  // A link to a file of the user's, and a link to a name that does not exist yet.
  const QByteArray small = httptest::ReadAll(httptest::WwwFile("files/small.bin"));
  for (const char* pointsTo : {"victim", "nowhere"}) {
    SCOPED_TRACE(pointsTo);
    ASSERT_TRUE(httptest::WriteAll(Path("victim"), "the user's own file"));
    ASSERT_TRUE(QFile::link(Path(pointsTo), Path("linked.bin.tmp")));
    CHttpDownload dl;
    Quick(&dl);
    EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.1/files/small.bin", PathA("linked.bin").c_str()),
              0)
        << dl.GetErrorText();
    EXPECT_EQ(httptest::ReadAll(Path("victim")), QByteArray("the user's own file"));
    EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
    EXPECT_FALSE(QFileInfo(Path("linked.bin")).isSymLink());
    EXPECT_EQ(httptest::ReadAll(Path("linked.bin")), small);
    EXPECT_FALSE(QFileInfo(Path("linked.bin.tmp")).isSymLink());
    QFile::remove(Path("linked.bin"));
    QFile::remove(Path("linked.bin.tmp"));
  }
}

TEST_F(CHttpDownloadTest, CurrentTargetIsNotFetchedAgain) {
  CHttpDownload dl;
  const std::string target = PathA("small.bin");
  ASSERT_EQ(dl.DownloadToFileA("http://127.0.0.1/files/small.bin", target.c_str()), 0);
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.1/files/small.bin", target.c_str()), 1);
  EXPECT_EQ(httptest::ReadAll(Path("small.bin")),
            httptest::ReadAll(httptest::WwwFile("files/small.bin")));
}

TEST_F(CHttpDownloadTest, RedirectsAreFollowed) {
  struct Case {
    const char* url;
    const char* file;
    int hops;
  };
  const Case cases[] = {
      {"http://127.0.0.1/r301-rel", "files/small.bin", 1},
      {"http://127.0.0.1/dir/sub/r302-up", "files/small.bin", 1},
      {"http://127.0.0.1/r301-root", "files/small.bin", 1},
      {"http://127.0.0.1/r302-abs", "files/small.bin", 1},
      {"http://127.0.0.1/r302-case", "files/Mixed.BIN", 1},
      {"http://127.0.0.1/files/name with blank.bin", "files/name with blank.bin", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::pair<int, int64_t>> events;
    gEvents = &events;
    CHttpDownload dl;
    dl.SetCallback(&Record);
    EXPECT_EQ(dl.DownloadToFileA(c.url, PathA("redirected.bin").c_str()), 0) << dl.GetErrorText();
    gEvents = nullptr;
    EXPECT_EQ(httptest::ReadAll(Path("redirected.bin")),
              httptest::ReadAll(httptest::WwwFile(c.file)));
    EXPECT_EQ(std::count(events.begin(), events.end(), std::make_pair(101, int64_t{205})), c.hops);
    QFile::remove(Path("redirected.bin"));
  }
}

TEST_F(CHttpDownloadTest, MisbehavingAnswersFailQuicklyAndKeepTheEarlierTarget) {
  struct Case {
    const char* url;
    const char* why;  // a word of the error text
  };
  const Case cases[] = {
      {"http://127.0.0.1/loop", "redirects"},
      {"http://127.0.0.1/to-https", "https"},
      {"http://127.0.0.1/gzip/text.txt", "Content-Length"},
      {"http://127.0.0.1/nothing-here", "404"},
      {"https://127.0.0.1/files/small.bin", "https"},
      {"see http://127.0.0.1/files/small.bin", "http://"},
      {"http://127.0.0.1:80/files/small.bin", "host"},
      {"http://127.0.0.2/short", "shorter"},
      {"http://127.0.0.2/big-header", "10240"},
      {"http://127.0.0.2/trickle-header", "timed out"},  // the whole header within one wait
      {"http://127.0.0.2/bad-range", "range"},
      {"http://127.0.0.2/stall", "timed out"},
      {"http://127.0.0.2/long-location", "4095"},
      {"http://127.0.0.2/cl-negative", "Content-Length"},
      {"http://127.0.0.2/cl-text", "Content-Length"},
      {"http://127.0.0.2/cl-twice", "Content-Length"},
      {"http://127.0.0.2/cl-huge", "shorter"},
      {"http://127.0.0.2/error-text", "503"},
  };
  const QByteArray previous = "the earlier target";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(httptest::WriteAll(Path("kept.bin"), previous));
    CHttpDownload dl;
    Quick(&dl);
    dl.m_nAttempts = 2;
    const auto start = Clock::now();
    EXPECT_EQ(dl.DownloadToFileA(c.url, PathA("kept.bin").c_str()), -1);
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_NE(dl.GetErrorText().find(c.why), std::string::npos) << dl.GetErrorText();
    EXPECT_TRUE(dl.m_bDone);
    EXPECT_EQ(httptest::ReadAll(Path("kept.bin")), previous);
    for (char ch : dl.GetErrorText()) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f);
    QFile::remove(Path("kept.bin.tmp"));
  }
}

TEST_F(CHttpDownloadTest, AlwaysTruncatingServerEndsAfterTheDefaultAttempts) {
  CHttpDownload dl;
  Quick(&dl);
  ASSERT_EQ(dl.m_nAttempts, -1);
  const auto start = Clock::now();
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.2/short", PathA("short.bin").c_str()), -1);
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_NE(dl.GetErrorText().find("5 attempts"), std::string::npos) << dl.GetErrorText();
  EXPECT_FALSE(QFileInfo::exists(Path("short.bin")));
}

TEST_F(CHttpDownloadTest, AwkwardButValidAnswersArriveExactly) {
  struct Case {
    const char* url;
    QByteArray body;
  };
  const Case cases[] = {{"http://127.0.0.2/split-header", httptest::Body(3000)},
                        {"http://127.0.0.2/hold-open", httptest::Body(5000)},
                        {"http://127.0.0.2/extra", httptest::Body(5000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    CHttpDownload dl;
    Quick(&dl);
    const auto start = Clock::now();
    EXPECT_EQ(dl.DownloadToFileA(c.url, PathA("awkward.bin").c_str()), 0) << dl.GetErrorText();
    EXPECT_LT(SecondsSince(start), 6.0);  // never waits for the held connection (8 s)
    EXPECT_EQ(httptest::ReadAll(Path("awkward.bin")), c.body);
    QFile::remove(Path("awkward.bin"));

    std::vector<char> buffer(8000, 'x');
    int64_t length = -1;
    EXPECT_EQ(dl.DownloadToBufferA(c.url, buffer.data(), 8000, &length), 0) << dl.GetErrorText();
    EXPECT_EQ(QByteArray(buffer.data(), static_cast<int>(length)), c.body);
    EXPECT_EQ(buffer[length], 0);
  }
}

TEST_F(CHttpDownloadTest, DiskThatFillsUpNamesTheSystemsReason) {
  // The file-size limit fills the "disk" after 1000 bytes: a short write, then one that fails.
  ASSERT_TRUE(httptest::WriteAll(Path("full.bin"), "earlier"));
  CHttpDownload dl;
  Quick(&dl);
  dl.m_nAttempts = 1;
  {
    jxtest::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.1/files/small.bin", PathA("full.bin").c_str()),
              -1);
  }
  EXPECT_NE(dl.GetErrorText().find(std::strerror(EFBIG)), std::string::npos) << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("full.bin")), QByteArray("earlier"));
}

TEST_F(CHttpDownloadTest, RangeNotSatisfiableMeansCompleteOnlyWhenTheSizeMatches) {
  CHttpDownload dl;
  Quick(&dl);
  // The partial file already holds all 4000 bytes.
  ASSERT_TRUE(httptest::WriteAll(Path("r416.bin.tmp"), httptest::Body(4000)));
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.2/range416", PathA("r416.bin").c_str()), 0)
      << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("r416.bin")), httptest::Body(4000));
  // A partial file of the wrong size is not the file: it is fetched again from the start.
  QFile::remove(Path("r416.bin"));
  ASSERT_TRUE(httptest::WriteAll(Path("r416.bin.tmp"), QByteArray(3000, 'J')));
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.2/range416", PathA("r416.bin").c_str()), 0)
      << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("r416.bin")), httptest::Body(4000));
}

TEST_F(CHttpDownloadTest, WrongContentRangeIsNeverAppended) {
  ASSERT_TRUE(httptest::WriteAll(Path("range.bin.tmp"), QByteArray(100, 'P')));
  ASSERT_TRUE(httptest::WriteAll(Path("range.bin"), "earlier"));
  CHttpDownload dl;
  Quick(&dl);
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.2/bad-range", PathA("range.bin").c_str()), -1);
  EXPECT_EQ(dl.m_nStatus, 206);
  EXPECT_EQ(httptest::ReadAll(Path("range.bin.tmp")), QByteArray(100, 'P'));
  EXPECT_EQ(httptest::ReadAll(Path("range.bin")), QByteArray("earlier"));
}

TEST_F(CHttpDownloadTest, LastModifiedFormsSetTheFileTime) {
  struct Case {
    const char* url;
    bool serverTime;
  };
  const Case cases[] = {{"http://127.0.0.2/date-imf", true},
                        {"http://127.0.0.2/date-rfc850", true},
                        {"http://127.0.0.2/date-asctime", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    CHttpDownload dl;
    ASSERT_EQ(dl.DownloadToFileA(c.url, PathA("dated.bin").c_str()), 0) << dl.GetErrorText();
    const int64_t t = QFileInfo(Path("dated.bin")).lastModified().toSecsSinceEpoch();
    if (c.serverTime)
      EXPECT_EQ(t, 1622969377);  // Sun, 06 Jun 2021 08:49:37 GMT
    else
      EXPECT_LT(std::llabs(t - QDateTime::currentSecsSinceEpoch()), 60);
    QFile::remove(Path("dated.bin"));
  }
}

TEST_F(CHttpDownloadTest, CredentialsStayWithTheirHost) {
  CHttpDownload dl;
  Quick(&dl);
  dl.m_bAuth = true;
  dl.m_szUser = "user";
  dl.m_szPassword = "pass";
  char buffer[256];
  int64_t length = 0;
  ASSERT_EQ(dl.DownloadToBufferA("http://127.0.0.2/redir-same", buffer, sizeof buffer, &length), 0);
  EXPECT_STREQ(buffer, "auth:Basic dXNlcjpwYXNz");
  ASSERT_EQ(dl.DownloadToBufferA("http://127.0.0.2/redir-other", buffer, sizeof buffer, &length),
            0);
  EXPECT_STREQ(buffer, "auth:");
}

TEST_F(CHttpDownloadTest, ProxyGetsTheWholeAddress) {
  CHttpDownload dl;
  Quick(&dl);
  dl.m_bProxy = true;
  dl.m_szProxyHost = "127.0.0.2";
  dl.m_nProxyPort = 80;
  char buffer[256];
  int64_t length = 0;
  ASSERT_EQ(dl.DownloadToBufferA("http://example.invalid/a b", buffer, sizeof buffer, &length), 0)
      << dl.GetErrorText();
  EXPECT_STREQ(buffer, "proxied:http://example.invalid/a b host:example.invalid");  // decoded
}

TEST_F(CHttpDownloadTest, BufferDownloadIsExact) {
  const QByteArray small = httptest::ReadAll(httptest::WwwFile("files/small.bin"));
  CHttpDownload dl;
  Quick(&dl);
  std::vector<char> buffer(small.size() + 1, 'x');
  int64_t length = 0;
  ASSERT_EQ(dl.DownloadToBufferA("http://127.0.0.1/files/small.bin", buffer.data(),
                                 static_cast<int64_t>(buffer.size()), &length),
            0);
  EXPECT_EQ(length, small.size());
  EXPECT_EQ(QByteArray(buffer.data(), small.size()), small);
  EXPECT_EQ(buffer[small.size()], 0);
  // No room for the terminator, or fewer bytes than announced: failures.
  EXPECT_EQ(dl.DownloadToBufferA("http://127.0.0.1/files/small.bin", buffer.data(), small.size(),
                                 &length),
            -1);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(dl.DownloadToBufferA("http://127.0.0.2/short", buffer.data(),
                                 static_cast<int64_t>(buffer.size()), &length),
            -1);
  // Wide entry.
  EXPECT_EQ(dl.DownloadToBuffer(L"http://127.0.0.1/files/small.bin", buffer.data(),
                                static_cast<int64_t>(buffer.size()), &length),
            0);
  EXPECT_EQ(length, small.size());
}

std::atomic<bool> gBodyFollows{false};
bool NoteBody(CHttpDownload*, int event, int64_t) {
  if (event == 102) gBodyFollows = true;
  return true;
}

TEST_F(CHttpDownloadTest, StopFromAnotherThreadEndsTheDownload) {
  ASSERT_TRUE(httptest::WriteAll(Path("stopped.bin"), "earlier"));
  struct Case {
    const char* url;  // a body that trickles, and one that never comes (a 20 s wait)
    bool ownFlag;
  };
  const Case cases[] = {{"http://127.0.0.1/slow/big.bin", false},
                        {"http://127.0.0.1/slow/big.bin", true},
                        {"http://127.0.0.2/stall", false},
                        {"http://127.0.0.2/stall", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + (c.ownFlag ? ", owner's flag" : ", Cancel"));
    std::atomic<bool> flag{false};
    CHttpDownload dl(c.ownFlag ? &flag : nullptr);
    dl.SetCallback(&NoteBody);
    gBodyFollows = false;
    Clock::time_point stopAt;
    // A download clears the stop flag when it starts: stop once the body is under way.
    std::thread stopper([&] {
      for (int i = 0; i < 3000 && !gBodyFollows; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      stopAt = Clock::now();
      if (c.ownFlag)
        flag = true;
      else
        dl.Cancel();
    });
    EXPECT_EQ(dl.DownloadToFileA(c.url, PathA("stopped.bin").c_str()), -1);
    const double afterStop = SecondsSince(stopAt);
    stopper.join();
    EXPECT_TRUE(gBodyFollows);
    // Waits are sliced: the stop ends even the long wait for data within a fraction of it.
    EXPECT_LT(afterStop, 2.0);
    if (!c.ownFlag) EXPECT_EQ(dl.m_nStatus, CHttpDownload::kCancelled);
    EXPECT_FALSE(QFileInfo::exists(Path("stopped.bin.tmp")));
    EXPECT_EQ(httptest::ReadAll(Path("stopped.bin")), QByteArray("earlier"));
  }
}

TEST_F(CHttpDownloadTest, WideNamesAreKept) {
  CHttpDownload dl;
  const std::wstring target =
      (dir_.path() + QString::fromWCharArray(L"/\u00fcn\u00efc\u00f6de.bin")).toStdWString();
  EXPECT_EQ(dl.DownloadToFile(L"http://127.0.0.1/files/small.bin", target.c_str()), 0)
      << dl.GetErrorText();
  EXPECT_EQ(std::wstring(dl.m_strTarget.c_str()), target);
  EXPECT_EQ(httptest::ReadAll(QString::fromStdWString(target)),
            httptest::ReadAll(httptest::WwwFile("files/small.bin")));
  // Backslashes separate folders too.
  QString backslashed = dir_.path() + "/sub\\name.bin";
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  EXPECT_EQ(
      dl.DownloadToFile(L"http://127.0.0.1/files/Mixed.BIN", backslashed.toStdWString().c_str()),
      0);
  EXPECT_EQ(httptest::ReadAll(dir_.path() + "/sub/name.bin"),
            httptest::ReadAll(httptest::WwwFile("files/Mixed.BIN")));
}

}  // namespace
