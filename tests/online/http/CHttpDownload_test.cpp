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

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CHttpDownload.h"
#include "FileTestUtil.h"
#include "HttpTestServers.h"
#include "online/http/private/HttpTempFile.h"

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

// The note a download leaves beside its partial file, for partial files a test plants.
bool Note(const QString& tmpPath, const char* url, const char* etag) {
  jxhttp::PartialOrigin origin;
  origin.url = url;
  origin.etag = etag;
  return jxhttp::WriteOrigin(tmpPath, origin);
}
constexpr char kMisbehaveETag[] = "\"jx-test-1\"";  // misbehave.py: VALIDATORS

int64_t gKillAtBytes = 0;
bool KillAt(CHttpDownload*, int event, int64_t value) {
  if (event == 103 && value >= gKillAtBytes) raise(SIGKILL);
  return true;
}

// Downloads url into target in a child process that is killed (SIGKILL, as kill -9 would)
// once at least atBytes of the file are written: the partial file is what such an end leaves.
::testing::AssertionResult KilledMidway(const QString& url, const QString& target,
                                        int64_t atBytes) {
  const std::string u = url.toStdString(), t = QFile::encodeName(target).toStdString();
  const pid_t pid = fork();
  if (pid == 0) {
    gKillAtBytes = atBytes;
    CHttpDownload dl;
    dl.SetCallback(&KillAt);
    dl.DownloadToFileA(u.c_str(), t.c_str());
    _exit(3);  // ended without being killed
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return ::testing::AssertionFailure() << "no child process";
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
    return ::testing::AssertionFailure() << "the download was not killed midway: " << status;
  return ::testing::AssertionSuccess();
}

// A server file of the test's own below files/ (its name needs no percent-encoding).
QString ServerFile(const char* word, const QByteArray& data) {
  const QString name = "own" + httptest::UniqueQuery(word).mid(1).replace('=', 'x') + ".bin";
  EXPECT_TRUE(httptest::WriteAll(httptest::WwwFile("files/" + name), data));
  return name;
}

// Puts other bytes in the server file's place, with another time: nginx's validators change.
void ReplaceServerFile(const QString& name, const QByteArray& data) {
  const QString path = httptest::WwwFile("files/" + name);
  const QDateTime before = QFileInfo(path).lastModified();
  ASSERT_TRUE(httptest::WriteAll(path + ".new", data));
  QFile replaced(path + ".new");
  ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
  ASSERT_TRUE(replaced.setFileTime(before.addSecs(3600), QFileDevice::FileModificationTime));
  replaced.close();
  ASSERT_TRUE(::rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)) == 0);
}

TEST_F(CHttpDownloadTest, KilledDownloadResumesWithItsValidator) {
  const QString uri = "/files/big.bin" + httptest::UniqueQuery("resume");
  const int64_t size = QFileInfo(httptest::WwwFile("files/big.bin")).size();
  ASSERT_TRUE(KilledMidway("http://127.0.0.1" + uri, Path("resume.bin"), size / 2));
  const int64_t partial = QFileInfo(Path("resume.bin.tmp")).size();
  ASSERT_GE(partial, size / 2);
  ASSERT_LT(partial, size);
  std::vector<std::pair<int, int64_t>> events;
  gEvents = &events;
  CHttpDownload dl;
  dl.SetCallback(&Record);
  EXPECT_EQ(dl.DownloadToFileA(("http://127.0.0.1" + uri).toStdString().c_str(),
                               PathA("resume.bin").c_str()),
            0)
      << dl.GetErrorText();
  gEvents = nullptr;
  EXPECT_EQ(httptest::Sha256OfFile(Path("resume.bin")), BigSha());
  const QStringList log = httptest::AccessLogFor(uri, false, 2);
  ASSERT_EQ(log.size(), 2);
  // The resume names the file it continues: the ETag of the first answer.
  EXPECT_TRUE(log.last().contains(QString("206 range=[bytes=%1-]").arg(partial)))
      << log.last().toStdString();
  EXPECT_TRUE(log.last().contains("if-range=[\\x22")) << log.last().toStdString();  // a quote
  // Progress counts from the bytes already there.
  for (const auto& e : events)
    if (e.first == 103) EXPECT_GT(e.second, partial);
  EXPECT_TRUE(QDir(dir_.path()).entryList({"resume.bin.*"}, QDir::Files).isEmpty());
}

TEST_F(CHttpDownloadTest, PartialOfAnotherFileIsNeverSpliced) {
  // Files of one size, so only their bytes tell them apart.
  const int size = 1000000;
  const QByteArray first = httptest::Body(size, 1), second = httptest::Body(size, 2);
  enum Left { kServerFileChanged, kOtherAddress, kNoNote };
  struct Case {
    const char* what;
    Left left;
  };
  const Case cases[] = {{"the server's file changed after the kill", kServerFileChanged},
                        {"the partial file is of another address", kOtherAddress},
                        {"the partial file has no note", kNoNote}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = ServerFile("splice", c.left == kNoNote ? second : first);
    QString url = "http://127.0.0.1/files/" + name;
    if (c.left == kNoNote) {
      // As an earlier version of the library left it: bytes, and nothing to say whose.
      ASSERT_TRUE(httptest::WriteAll(Path("setup.bin.tmp"), first.left(size / 2)));
    } else {
      ASSERT_TRUE(KilledMidway(url, Path("setup.bin"), size / 4));
      ASSERT_GE(QFileInfo(Path("setup.bin.tmp")).size(), size / 4);
    }
    if (c.left == kServerFileChanged) ReplaceServerFile(name, second);
    if (c.left == kOtherAddress) url = "http://127.0.0.1/files/" + ServerFile("other", second);
    CHttpDownload dl;
    EXPECT_EQ(dl.DownloadToFileA(url.toStdString().c_str(), PathA("setup.bin").c_str()), 0)
        << dl.GetErrorText();
    EXPECT_TRUE(httptest::ReadAll(Path("setup.bin")) == second);
    // Whatever was asked, the answer was the whole file; only the same address asked for a
    // range, and then with the validator of the first answer.
    const QStringList log = httptest::AccessLogFor(url.mid(16), false, 1);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(" 200 ")) << log.last().toStdString();
    EXPECT_EQ(log.last().contains("if-range=[\\x22"), c.left == kServerFileChanged)
        << log.last().toStdString();
    QFile::remove(Path("setup.bin"));
  }
}

TEST_F(CHttpDownloadTest, ResumeBeyondTwoGigabytes) {
  // Both files are sparse: only the last 1000 bytes travel.
  const int64_t resumeAt = int64_t{1} << 31;
  QFile partial(Path("huge.bin.tmp"));
  ASSERT_TRUE(partial.open(QIODevice::WriteOnly) && partial.resize(resumeAt));
  partial.close();
  const QString uri = "/files/huge.bin" + httptest::UniqueQuery("huge");
  // The note a first download would have left: nginx's ETag is its time and size in hex.
  const QFileInfo served(httptest::WwwFile("files/huge.bin"));
  jxhttp::PartialOrigin origin;
  origin.url = ("http://127.0.0.1" + uri).toStdString();
  origin.etag = QString("\"%1-%2\"")
                    .arg(served.lastModified().toSecsSinceEpoch(), 0, 16)
                    .arg(served.size(), 0, 16)
                    .toStdString();
  ASSERT_TRUE(jxhttp::WriteOrigin(Path("huge.bin.tmp"), origin));
  std::vector<std::pair<int, int64_t>> events;
  gEvents = &events;
  CHttpDownload dl;
  dl.SetCallback(&Record);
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
  ASSERT_TRUE(Note(Path("mid.bin.tmp"), "http://127.0.0.1/norange/mid.bin", "\"some\""));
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
  ASSERT_TRUE(Note(Path("r416.bin.tmp"), "http://127.0.0.2/range416", kMisbehaveETag));
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.2/range416", PathA("r416.bin").c_str()), 0)
      << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("r416.bin")), httptest::Body(4000));
  // A partial file of the wrong size is not the file: it is fetched again from the start.
  QFile::remove(Path("r416.bin"));
  ASSERT_TRUE(httptest::WriteAll(Path("r416.bin.tmp"), QByteArray(3000, 'J')));
  ASSERT_TRUE(Note(Path("r416.bin.tmp"), "http://127.0.0.2/range416", kMisbehaveETag));
  EXPECT_EQ(dl.DownloadToFileA("http://127.0.0.2/range416", PathA("r416.bin").c_str()), 0)
      << dl.GetErrorText();
  EXPECT_EQ(httptest::ReadAll(Path("r416.bin")), httptest::Body(4000));
}

TEST_F(CHttpDownloadTest, WrongContentRangeIsNeverAppended) {
  ASSERT_TRUE(httptest::WriteAll(Path("range.bin.tmp"), QByteArray(100, 'P')));
  ASSERT_TRUE(Note(Path("range.bin.tmp"), "http://127.0.0.2/bad-range", kMisbehaveETag));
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
