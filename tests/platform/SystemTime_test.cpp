// What a port of the system time must do: turn UTC calendar dates into seconds since 1970,
// refusing dates that do not exist, and read the clock.
#include <gtest/gtest.h>

#include <QDateTime>

#include "SystemTime.h"

TEST(SystemTime, CalendarDatesInUtc) {
  struct Case {
    int year, month, day, hour, minute, second;
    int64_t expected;
  };
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {2001, 9, 9, 1, 46, 40, 1000000000},
      {2024, 2, 29, 12, 0, 0, 1709208000},           // a leap day
      {2016, 12, 31, 23, 59, 60, 1483228800},        // a leap second reads as the next second
      {2038, 1, 19, 3, 14, 8, INT64_C(2147483648)},  // past 32 bits
      {9999, 12, 31, 23, 59, 59, INT64_C(253402300799)},
      {2023, 2, 29, 0, 0, 0, -1},  // no such day
      {2023, 4, 31, 0, 0, 0, -1},
      {1969, 12, 31, 23, 59, 59, -1},
      {10000, 1, 1, 0, 0, 0, -1},
      {2023, 0, 1, 0, 0, 0, -1},
      {2023, 13, 1, 0, 0, 0, -1},
      {2023, 1, 0, 0, 0, 0, -1},
      {2023, 1, 1, 24, 0, 0, -1},
      {2023, 1, 1, 0, 60, 0, -1},
      {2023, 1, 1, 0, 0, 61, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jxplatform::UtcToTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
        << c.second;
}

TEST(SystemTime, TheClockIsUtc) {
  const int64_t before = QDateTime::currentSecsSinceEpoch();
  const int64_t now = jxplatform::CurrentTime();
  const int64_t after = QDateTime::currentSecsSinceEpoch();
  // The system's seconds clock may be a coarse one that turns over a few milliseconds after
  // Qt's: a second's slack on the early side.
  EXPECT_GE(now, before - 1);
  EXPECT_LE(now, after);
}
