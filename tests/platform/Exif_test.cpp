// The EXIF reader on data the metadata library rejects: never an exception, always a clean
// false or an empty result. (GPS positions of real files are checked with the pictures.)
#include <gtest/gtest.h>

#include <QByteArray>

#include "Exif.h"

namespace {

bool Read(const QByteArray& data, jxplatform::ExifInfo& info) {
  return jxplatform::ReadExif(reinterpret_cast<const unsigned char*>(data.constData()),
                              size_t(data.size()), info);
}

// A JPEG whose APP1 block claims to be EXIF and then holds a broken TIFF directory.
QByteArray BrokenExifJpeg() {
  QByteArray d = QByteArray::fromHex("ffd8ffe1");
  const QByteArray body = QByteArray("Exif\0\0", 6) + QByteArray::fromHex("49492a0008000000") +
                          QByteArray::fromHex("ffff") + QByteArray(20, '\xee');
  const int len = body.size() + 2;
  d.append(char(len >> 8)).append(char(len & 0xff)).append(body);
  d.append(QByteArray::fromHex("ffd9"));
  return d;
}

}  // namespace

TEST(Exif, UnreadableDataIsACleanFalse) {
  jxplatform::ExifInfo info;
  info.hasGps = true;
  info.xDpi = 5;
  EXPECT_FALSE(jxplatform::ReadExif(nullptr, 10, info));
  EXPECT_FALSE(info.hasGps);
  EXPECT_EQ(info.xDpi, 0);
  EXPECT_FALSE(Read(QByteArray("plain text, not a picture"), info));
  EXPECT_FALSE(Read(QByteArray::fromHex("ffd8ff"), info));  // a JPEG that stops at once
  // The broken directory may parse as empty or be refused; either way nothing escapes.
  Read(BrokenExifJpeg(), info);
  EXPECT_FALSE(info.hasGps);
}
