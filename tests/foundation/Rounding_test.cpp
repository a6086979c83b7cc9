#include <gtest/gtest.h>

#include <cstdint>

#include "Rounding.h"

TEST(Rounding, HalvesGoAwayFromZero) {
  struct Case {
    double value;
    int16_t decimals;
    double expected;
  };
  const Case cases[] = {{-1.25, 1, -1.3}, {1.25, 1, 1.3}, {2.675, 2, 2.68},
                        {0.0, 2, 0.0},    {1.5, 0, 2.0},  {-2.5, 0, -3.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundDecimals(c.value, c.decimals), c.expected);
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(2.49), 2);
  EXPECT_EQ(RoundToInt(1e12), INT32_MAX);
}
