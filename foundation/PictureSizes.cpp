#include "PictureSizes.h"

#include <cmath>

#include "Rounding.h"
#include "private/Saturate.h"

using jxnum::ClampToInt32;

namespace {
int32_t ScaleAligned(int64_t num, int64_t mul, int64_t den, int32_t align) {
  if (den == 0) return 0;
  int64_t v = num * mul / den;
  if (align != 0 && v % align != 0) v += align - v % align;
  return ClampToInt32(v);
}
}  // namespace

int32_t GetScaledHeight(int32_t srcWidth, int32_t srcHeight, int32_t newWidth, int32_t align) {
  return ScaleAligned(newWidth, srcHeight, srcWidth, align);
}

int32_t GetScaledWidth(int32_t srcWidth, int32_t srcHeight, int32_t newHeight, int32_t align) {
  return ScaleAligned(newHeight, srcWidth, srcHeight, align);
}

void ResampleInFrame(int32_t& width, int32_t& height, int32_t frameWidth, int32_t frameHeight,
                     bool keepSmall) {
  if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0) return;
  if (keepSmall && width < frameWidth && height < frameHeight) return;
  const float r = static_cast<float>(height) / static_cast<float>(width);
  if (r > static_cast<float>(frameHeight) / static_cast<float>(frameWidth)) {
    height = frameHeight;
    width = RoundToInt(static_cast<float>(frameHeight) / r);
  } else {
    width = frameWidth;
    height = RoundToInt(static_cast<float>(frameWidth) * r);
  }
}

void ResampleIncFrame(int32_t& width, int32_t& height, int32_t frameWidth, int32_t frameHeight,
                      bool keepSmall) {
  if (keepSmall && width < frameWidth && height < frameHeight) return;
  if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0) return;
  const float r = static_cast<float>(height) / static_cast<float>(width);
  if (r > static_cast<float>(frameHeight) / static_cast<float>(frameWidth)) {
    width = frameWidth;
    height = RoundToInt(static_cast<float>(frameWidth) * r);
  } else {
    height = frameHeight;
    width = RoundToInt(static_cast<float>(frameHeight) / r);
  }
}

int32_t CalcAutoBitrateK(int32_t width, int32_t height, bool reduced) {
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (width <= 0 || height <= 0 || pixels <= 0) return 0;
  const float p = static_cast<float>(pixels);
  const float bitrate = 20480.0f * std::pow(10.0f, std::log(p / 8294400.0f) / std::log(24.0f));
  const int32_t k = ClampToInt32(static_cast<double>(bitrate));
  return reduced ? ClampToInt32(static_cast<double>(k) * 0.6) : k;
}
