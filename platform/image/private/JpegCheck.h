#pragma once
// Whether a JPEG stream's coded data is all there, asked of the JPEG codec itself.
#include <cstddef>

namespace jximage {

// True when every scan of the stream decodes from data that is present: a stream that lacks
// only its end marker passes, one cut short in a scan (the decoder runs out of data where it
// needs more) or before its last progressive refinement does not. Decodes the whole stream at
// an eighth of its size, so it is asked only of streams whose end marker is missing.
bool JpegDataComplete(const unsigned char* data, size_t size);

}  // namespace jximage
