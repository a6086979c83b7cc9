#pragma once
// Size arithmetic for pictures and video: scaling with alignment, fitting into and covering a
// frame, and an automatic bitrate for a video size.
#include <cstdint>

#include "jxcore_export.h"

// newWidth * srcHeight / srcWidth (exact, in 64-bit), cut toward zero, raised to a multiple of
// align when align is not 0; 0 when srcWidth is 0.
JXCORE_EXPORT int32_t GetScaledHeight(int32_t srcWidth, int32_t srcHeight, int32_t newWidth,
                                      int32_t align);
// newHeight * srcWidth / srcHeight, the same way; 0 when srcHeight is 0.
JXCORE_EXPORT int32_t GetScaledWidth(int32_t srcWidth, int32_t srcHeight, int32_t newHeight,
                                     int32_t align);
// Fits width x height inside the frame, keeping the aspect ratio; keepSmall leaves a size
// smaller than the frame in both directions as it is. A zero size or frame changes nothing.
JXCORE_EXPORT void ResampleInFrame(int32_t& width, int32_t& height, int32_t frameWidth,
                                   int32_t frameHeight, bool keepSmall);
// Scales width x height so that it covers the frame; otherwise as ResampleInFrame.
JXCORE_EXPORT void ResampleIncFrame(int32_t& width, int32_t& height, int32_t frameWidth,
                                    int32_t frameHeight, bool keepSmall);
// Automatic bitrate in kbit/s for a video size (3840x2160 gives 20480); 0 for an empty size.
JXCORE_EXPORT int32_t CalcAutoBitrateK(int32_t width, int32_t height, bool reduced);
