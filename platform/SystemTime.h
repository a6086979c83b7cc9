#pragma once
// Calendar time of the system clock, in seconds since 1970-01-01 00:00:00 UTC.
#include <cstdint>

namespace jxplatform {

// Seconds since 1970 of a calendar date and time in UTC (month 1-12, second 0-60); -1 when
// out of range or the day does not exist in that month.
int64_t UtcToTime(int year, int month, int day, int hour, int minute, int second);

// Seconds since 1970 now, UTC.
int64_t CurrentTime();

}  // namespace jxplatform
