#include "SystemTime.h"

#include <ctime>

namespace jxplatform {

int64_t UtcToTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
    return -1;
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // timegm carries a day past the month's end into the next month: that is no date. The
  // seconds are added afterwards so that a leap second (60) does not count as such a carry.
  const int64_t value = static_cast<int64_t>(::timegm(&t));
  return t.tm_mday == day ? value + second : -1;
}

int64_t CurrentTime() { return static_cast<int64_t>(::time(nullptr)); }

}  // namespace jxplatform
