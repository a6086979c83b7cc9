#include <gtest/gtest.h>

#include <cstdint>

#include "PictureSizes.h"

TEST(PictureSizes, ScaledAndFittedSizes) {
  EXPECT_EQ(GetScaledHeight(1920, 1080, 1280, 16), 720);
  EXPECT_EQ(GetScaledHeight(1920, 1080, 1000, 0), 562);
  EXPECT_EQ(GetScaledHeight(1920, 1080, 1000, 16), 576);
  EXPECT_EQ(GetScaledHeight(0, 1080, 1000, 16), 0);
  EXPECT_EQ(GetScaledWidth(1920, 1080, 720, 0), 1280);
  EXPECT_EQ(GetScaledWidth(1920, 0, 720, 0), 0);
  // Large sizes are computed exactly (no 32-bit overflow, no single-precision error).
  EXPECT_EQ(GetScaledHeight(3, 10000, 300000, 0), 1000000000);
  EXPECT_EQ(GetScaledHeight(7, 49, 31, 0), 217);  // 216.99998 in single precision
  EXPECT_EQ(GetScaledHeight(3, 100000, 300000, 0), INT32_MAX);
  EXPECT_EQ(GetScaledWidth(100000, 100000, 100000, 2), 100000);

  struct Fit {
    int32_t w, h, fw, fh;
    bool keepSmall, cover;
    int32_t ew, eh;
  };
  const Fit fits[] = {
      {4000, 3000, 800, 800, false, false, 800, 600},
      {4000, 3000, 800, 800, false, true, 1067, 800},
      {3000, 4000, 800, 800, false, false, 600, 800},
      {3000, 4000, 800, 800, false, true, 800, 1067},
      {400, 300, 800, 800, true, false, 400, 300},
      {400, 300, 800, 800, false, false, 800, 600},
      {400, 300, 800, 800, true, true, 400, 300},
      {0, 300, 800, 800, false, false, 0, 300},  // an empty size is left alone
      {400, 300, 0, 800, false, true, 400, 300},
  };
  for (const auto& f : fits) {
    int32_t w = f.w, h = f.h;
    if (f.cover)
      ResampleIncFrame(w, h, f.fw, f.fh, f.keepSmall);
    else
      ResampleInFrame(w, h, f.fw, f.fh, f.keepSmall);
    EXPECT_EQ(w, f.ew) << f.w << "x" << f.h << " cover " << f.cover;
    EXPECT_EQ(h, f.eh) << f.w << "x" << f.h << " cover " << f.cover;
  }
}

TEST(PictureSizes, AutoBitrate) {
  EXPECT_EQ(CalcAutoBitrateK(3840, 2160, false), 20480);
  EXPECT_EQ(CalcAutoBitrateK(3840, 2160, true), 12288);
  EXPECT_NEAR(CalcAutoBitrateK(1920, 1080, false), 7500, 10);
  EXPECT_NEAR(CalcAutoBitrateK(1280, 720, false), 4170, 10);
  EXPECT_EQ(CalcAutoBitrateK(0, 1080, false), 0);
  EXPECT_EQ(CalcAutoBitrateK(-5, 1080, true), 0);
  EXPECT_GT(CalcAutoBitrateK(100000, 100000, false), 0);  // product beyond 32 bits
}
