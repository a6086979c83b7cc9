#pragma once
// Smooth downscaling in the stored layout itself: each result pixel the average of the source
// area it covers. Qt's smooth scaler works on 32-bit pixels only, so a 24-bit picture would
// be converted to 32 bits and back around it.
#include <QImage>
#include <QSize>

namespace jximage {

// src (Format_RGB888) resampled to exactly `size` by the area average, rows kept in their
// order; null when that does not apply (another format, a side that grows) or memory runs
// out, for the caller to take Qt's scaler instead.
QImage AreaAverage(const QImage& src, QSize size);

}  // namespace jximage
