#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "TimeHelpers.h"

TEST(TimeHelpers, TodayIsTheUtcDate) {
  // Run in a zone far ahead of UTC: the answer is still the UTC date.
  if (!qEnvironmentVariableIsSet("JXTEST_TZ_CHILD")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "Pacific/Kiritimati");  // UTC+14
    env.insert("JXTEST_TZ_CHILD", "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TimeHelpers.TodayIsTheUtcDate"});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
  }
  const QDate before = QDateTime::currentDateTimeUtc().date();
  const uint32_t ymd = GetTodayYMD();
  const QDate after = QDateTime::currentDateTimeUtc().date();
  const auto asNumber = [](const QDate& d) {
    return static_cast<uint32_t>(d.year() * 10000 + d.month() * 100 + d.day());
  };
  EXPECT_TRUE(ymd == asNumber(before) || ymd == asNumber(after)) << ymd;
}

TEST(TimeHelpers, CountersAreIndependent) {
  JX_TICK_COUNTER a, b;
  AccumulateTicks(&a);
  const uint64_t start = a.nTicks;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  AccumulateTicks(&b);  // another counter in between changes nothing for a
  AccumulateTicks(&b);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  AccumulateTicks(&a);
  EXPECT_GE(a.nTicks - start, 99u);
  EXPECT_LT(a.nTicks - start, 5000u);
  AccumulateTicks(static_cast<JX_TICK_COUNTER*>(nullptr));
}

TEST(TimeHelpers, TickWrapStillGivesTheTrueInterval) {
  // A previous reading just below the wrap: 32-bit arithmetic gives the small true distance.
  uint64_t ticks = 1000;
  uint32_t last = 0;
  AccumulateTicks(&ticks, &last);
  const uint32_t now = last;
  uint32_t before = now - 20;  // 20 ms ago, whatever the counter's value (wrapping included)
  uint64_t counted = 0;
  AccumulateTicks(&counted, &before);
  EXPECT_GE(counted, 20u);
  EXPECT_LT(counted, 2000u);
  uint32_t nearWrap = 0xFFFFFFF0u;
  uint64_t wrapped = 0;
  AccumulateTicks(&wrapped, &nearWrap);
  EXPECT_EQ(wrapped, static_cast<uint32_t>(nearWrap - 0xFFFFFFF0u));
}
