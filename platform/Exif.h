#pragma once
// The EXIF block of a picture file, read through libexiv2. Nothing of the metadata library
// shows here, and none of its exceptions leave this unit: a file it cannot read is a false
// result.
#include <cstddef>

namespace jxplatform {

struct ExifInfo {
  // The picture carries an EXIF block (with at least one entry).
  bool hasExif = false;
  // A GPS position is present: latitude and longitude in seconds of arc, south and west
  // negative (40deg 26' 46.302" S is -145606.302).
  bool hasGps = false;
  double latitudeSeconds = 0;
  double longitudeSeconds = 0;
  // XResolution converted to dots per inch; 0 when the block has none.
  double xDpi = 0;
};

// Reads the metadata of a picture held in memory. True when the data is a picture format that
// the metadata library knows and its metadata could be parsed; a picture without an EXIF block
// reads as true with an empty info. False for anything else (info is then empty too).
bool ReadExif(const unsigned char* data, size_t size, ExifInfo& info);

}  // namespace jxplatform
