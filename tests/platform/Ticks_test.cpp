#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Ticks.h"

TEST(Ticks, AdvancesWithTheClockAndAgreesAcrossWidths) {
  const uint64_t a = jxplatform::TickCount64();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const uint64_t b = jxplatform::TickCount64();
  EXPECT_GE(b - a, 29u);
  EXPECT_LT(b - a, 5000u);
  // The narrow counter is the low half of the wide one (it wraps, it does not saturate).
  const uint32_t narrow = jxplatform::TickCount32();
  EXPECT_LT(static_cast<uint32_t>(narrow - static_cast<uint32_t>(b)), 1000u);
}
