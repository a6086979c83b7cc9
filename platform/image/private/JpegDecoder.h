#pragma once
// JPEG pictures decoded by libjpeg straight into the stored layout (bottom-up RGB888), one
// row at a time: no decoder-sized picture in another format is made and converted.
#include <QImage>
#include <QString>
#include <cstddef>

namespace jximage {

enum class JpegResult { Decoded, Unsupported, Failed };

// Decodes the JPEG stream d[0..n) into *out (bottom-up Format_RGB888). scaleDenom 1, 2, 4 or
// 8 lets the decoder give a picture that much smaller (its DCT scaling), rounded up.
// Unsupported (nothing decoded) for colour spaces other than YCbCr, grey and RGB, which Qt's
// plug-in converts itself; Failed with *error for a broken stream or a lack of memory.
JpegResult DecodeJpegStored(const unsigned char* d, size_t n, int scaleDenom, QImage* out,
                            QString* error);

}  // namespace jximage
