#pragma once
// Today's date as a number and millisecond tick counters.
#include <cstdint>

// Today's date in UTC as year * 10000 + month * 100 + day, e.g. 20240315.
uint32_t GetTodayYMD();

// A caller-owned millisecond counter and the tick count at its previous advance.
struct JX_TICK_COUNTER {
  uint64_t nTicks = 0;
  uint32_t nLastTick = 0;
};

// Adds the milliseconds since the counter's previous advance (32-bit tick arithmetic, so the
// tick count's wrap after 49.7 days still gives the true interval). The first advance adds the
// whole tick count since start-up, which cancels out between two readings.
void AccumulateTicks(JX_TICK_COUNTER* counter);
// The same on a bare pair of fields (the log file keeps its own).
void AccumulateTicks(uint64_t* ticks, uint32_t* lastTick);
