// The synchronous request against the misbehaving server (127.0.0.2) that the ctest fixture
// starts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include "HttpTestServers.h"
#include "QueryServerRequest.h"

namespace {

class QueryServerRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { JX_REQUIRE_HTTP_SERVERS(); }
};

TEST_F(QueryServerRequestTest, ShortAnswerArrivesTrimmed) {
  QString error = "untouched";
  EXPECT_EQ(QueryServerRequest("http://127.0.0.2/query-yes", 5000, &error), QString("yes"));
  EXPECT_EQ(error, QString("untouched"));
  // Redirects are followed.
  EXPECT_EQ(QueryServerRequest("http://127.0.0.2/redir-same", 5000, nullptr), QString("auth:"));
}

TEST_F(QueryServerRequestTest, FailuresGiveAnEmptyAnswerAndAReason) {
  struct Case {
    const char* url;
    int limitMs;
  };
  const Case cases[] = {{"http://127.0.0.2/stall-partial", 800},  // part of it, then nothing
                        {"http://127.0.0.2/query-500", 5000},
                        {"http://127.0.0.2/query-500-big", 5000},  // longer than the cap
                        {"http://127.0.0.1/nothing-here", 5000},
                        {"http://127.0.0.1:9/", 5000},  // nobody listens
                        {"http://127.0.0.2/error-text", 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    QString error;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(QueryServerRequest(c.url, c.limitMs, &error).isEmpty());
    EXPECT_LT(timer.elapsed(), c.limitMs + 2000);
    EXPECT_FALSE(error.isEmpty());
    for (const QChar ch : error) EXPECT_FALSE(ch.category() == QChar::Other_Control);
    EXPECT_TRUE(QueryServerRequest(c.url, c.limitMs, nullptr).isEmpty());
  }
}

TEST_F(QueryServerRequestTest, AnswerLongerThanTheCapFails) {
  // 100 KB announced, and an answer without a length that never ends: both given up at the
  // cap, the endless one long before its time limit.
  for (const char* url : {"http://127.0.0.2/query-big", "http://127.0.0.2/query-endless"}) {
    SCOPED_TRACE(url);
    QString error;
    EXPECT_TRUE(QueryServerRequest(url, 60000, &error).isEmpty());
    EXPECT_TRUE(error.contains(QString::number(kQueryAnswerLimit))) << error.toStdString();
  }
}

TEST_F(QueryServerRequestTest, WorksOnAWorkerThread) {
  QString answer;
  std::unique_ptr<QThread> thread(
      QThread::create([&] { answer = QueryServerRequest("http://127.0.0.2/query-yes", 5000); }));
  thread->start();
  ASSERT_TRUE(thread->wait(10000));
  EXPECT_EQ(answer, QString("yes"));
}

}  // namespace
