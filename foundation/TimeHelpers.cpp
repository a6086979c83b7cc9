#include "TimeHelpers.h"

#include <QDateTime>

#include "Ticks.h"

uint32_t GetTodayYMD() {
  const QDate d = QDateTime::currentDateTimeUtc().date();
  return static_cast<uint32_t>(d.year() * 10000 + d.month() * 100 + d.day());
}

void AccumulateTicks(uint64_t* ticks, uint32_t* lastTick) {
  if (!ticks || !lastTick) return;
  const uint32_t now = jxplatform::TickCount32();
  *ticks += static_cast<uint32_t>(now - *lastTick);
  *lastTick = now;
}

void AccumulateTicks(JX_TICK_COUNTER* counter) {
  if (counter) AccumulateTicks(&counter->nTicks, &counter->nLastTick);
}
