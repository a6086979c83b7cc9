#include <gtest/gtest.h>

#include <QDateTime>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "TimeHelpers.h"

TEST(TimeHelpers, TodayIsTheUtcDate) {
  // Run in zones far ahead of and behind UTC: at any hour one of them is on another date, and
  // the answer is still the UTC date.
  if (!qEnvironmentVariableIsSet("JXTEST_TZ_CHILD")) {
    for (const char* zone : {"Pacific/Kiritimati", "Etc/GMT+12"}) {  // UTC+14, UTC-12
      QByteArray out;
      EXPECT_EQ(jxtest::RunSelf("TimeHelpers.TodayIsTheUtcDate",
                                {QString("TZ=") + zone, "JXTEST_TZ_CHILD=1"}, &out),
                0)
          << zone << "\n"
          << out.toStdString();
    }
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
