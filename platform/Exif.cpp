#include "Exif.h"

#include <exiv2/exiv2.hpp>

#include <climits>
#include <cmath>
#include <mutex>
#include <string>

namespace jxplatform {

namespace {

// The XMP toolkit under the metadata library is set up lazily and not thread-safe on its own:
// set it up once, before any thread reads a file.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { Exiv2::XmpParser::initialize(); });
}

const Exiv2::Exifdatum* Find(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  return it == exif.end() ? nullptr : &*it;
}

// Degrees, minutes and seconds (one to three rationals) as seconds of arc; false when a
// component is missing, negative or has a zero denominator.
bool ArcSeconds(const Exiv2::Exifdatum* d, double& seconds) {
  if (!d || d->count() < 1) return false;
  static const double kScale[3] = {3600.0, 60.0, 1.0};
  seconds = 0;
  const long n = d->count() < 3 ? d->count() : 3;
  for (long i = 0; i < n; ++i) {
    const Exiv2::Rational r = d->toRational(i);
    if (r.second == 0 || r.first < 0 || r.second < 0) return false;
    seconds += kScale[i] * static_cast<double>(r.first) / static_cast<double>(r.second);
  }
  return std::isfinite(seconds);
}

// The hemisphere letter: +1 for `plus`, -1 for `minus`, +1 when there is none, 0 otherwise.
int Hemisphere(const Exiv2::Exifdatum* d, char plus, char minus) {
  if (!d) return 1;
  const std::string ref = d->toString();
  if (ref.empty()) return 1;
  const char c = static_cast<char>(ref[0] & ~0x20);  // ASCII upper case
  if (c == plus) return 1;
  if (c == minus) return -1;
  return 0;
}

void ReadGps(const Exiv2::ExifData& exif, ExifInfo& info) {
  double lat = 0, lon = 0;
  if (!ArcSeconds(Find(exif, "Exif.GPSInfo.GPSLatitude"), lat)) return;
  if (!ArcSeconds(Find(exif, "Exif.GPSInfo.GPSLongitude"), lon)) return;
  const int latSign = Hemisphere(Find(exif, "Exif.GPSInfo.GPSLatitudeRef"), 'N', 'S');
  const int lonSign = Hemisphere(Find(exif, "Exif.GPSInfo.GPSLongitudeRef"), 'E', 'W');
  if (latSign == 0 || lonSign == 0) return;
  if (lat > 90.0 * 3600 || lon > 180.0 * 3600) return;
  info.hasGps = true;
  info.latitudeSeconds = latSign * lat;
  info.longitudeSeconds = lonSign * lon;
}

void ReadResolution(const Exiv2::ExifData& exif, ExifInfo& info) {
  const Exiv2::Exifdatum* x = Find(exif, "Exif.Image.XResolution");
  if (!x || x->count() < 1) return;
  const Exiv2::Rational r = x->toRational(0);
  if (r.first <= 0 || r.second <= 0) return;
  double dpi = static_cast<double>(r.first) / r.second;
  // Inches unless the block says otherwise; "no unit" gives a ratio, not a density.
  const Exiv2::Exifdatum* unit = Find(exif, "Exif.Image.ResolutionUnit");
  const long unitValue = unit && unit->count() >= 1 ? unit->toLong(0) : 2;
  if (unitValue == 3)
    dpi *= 2.54;  // per centimetre
  else if (unitValue != 2)
    return;
  if (std::isfinite(dpi)) info.xDpi = dpi;
}

}  // namespace

bool ReadExif(const unsigned char* data, size_t size, ExifInfo& info) {
  info = ExifInfo();
  if (!data || size == 0 || size > static_cast<size_t>(LONG_MAX)) return false;
  try {
    InitialiseOnce();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, static_cast<long>(size));
    if (!image.get()) return false;
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    info.hasExif = !exif.empty();
    ReadGps(exif, info);
    ReadResolution(exif, info);
    return true;
  } catch (...) {
    // Malformed metadata, an unknown format or no memory: the file simply has no EXIF to us.
    info = ExifInfo();
    return false;
  }
}

}  // namespace jxplatform
