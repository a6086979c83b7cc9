#pragma once
// Picture files made for the tests by ImageMagick's convert and exiv2, in a temporary folder,
// and ways to ask those tools about them (they are the oracles of sizes and counts).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"

namespace jxtest {

// A test whose fixtures live in one temporary folder for the whole program.
class PictureFolderTest : public ::testing::Test {
 protected:
  static QString Path(const QString& name) { return Folder().filePath(name); }
  static QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
  }
};

// Runs a tool and fails the test (returning false) when it does not exit with 0.
inline bool RunTool(const QString& tool, const QStringList& args, QByteArray* out = nullptr) {
  QByteArray text;
  const int rc = RunProgram(tool, args, &text, 120000);
  if (out) *out = text;
  EXPECT_EQ(rc, 0) << tool.toStdString() << " " << args.join(' ').toStdString() << "\n"
                   << text.toStdString();
  return rc == 0;
}

inline bool Convert(const QStringList& args) { return RunTool(QStringLiteral("convert"), args); }
inline bool Exiv2(const QStringList& args) { return RunTool(QStringLiteral("exiv2"), args); }

// The four-colour picture of the row-contract tests: 80 x 60, red top-left, lime top-right,
// blue bottom-left, yellow bottom-right (each quadrant 40 x 30), as the file shows it.
inline bool MakeQuadrants(const QString& path) {
  return Convert({"-size", "40x30", "xc:red", "xc:lime", "+append", "(", "-size", "40x30",
                  "xc:blue", "xc:yellow", "+append", ")", "-append", "PNG24:" + path});
}
inline const QColor kQuadTopLeft{255, 0, 0}, kQuadTopRight{0, 255, 0}, kQuadBottomLeft{0, 0, 255},
    kQuadBottomRight{255, 255, 0};

// A JPEG with GPS tags (rationals as exiv2 takes them, for example "40/1 26/1 46302/1000").
inline bool MakeGpsJpeg(const QString& path, const QString& lat, const QString& latRef,
                        const QString& lon, const QString& lonRef) {
  return Convert({"-size", "32x24", "xc:gray", path}) &&
         Exiv2({"-M", "set Exif.GPSInfo.GPSLatitude " + lat, "-M",
                "set Exif.GPSInfo.GPSLatitudeRef " + latRef, "-M",
                "set Exif.GPSInfo.GPSLongitude " + lon, "-M",
                "set Exif.GPSInfo.GPSLongitudeRef " + lonRef, path});
}

inline QByteArray Be32Bytes(uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return QByteArray(b, 4);
}

// A PNG of width x height black pixels at one bit each, written by hand: sizes that would
// take a converter gigabytes are a few kilobytes this way.
inline QByteArray BlackPng(int width, int height) {
  auto crc32 = [](const QByteArray& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
      crc ^= uint8_t(c);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  };
  auto chunk = [&](const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type, 4) + data;
    return Be32Bytes(uint32_t(data.size())) + typed + Be32Bytes(crc32(typed));
  };
  const QByteArray header = Be32Bytes(uint32_t(width)) + Be32Bytes(uint32_t(height)) +
                            QByteArray::fromHex("0100000000");  // 1 bit, grey, no interlace
  // Each row is its filter byte and the packed bits; qCompress puts a length before the
  // zlib stream.
  const QByteArray rows(int64_t(height) * (1 + (width + 7) / 8), '\0');
  const QByteArray idat = qCompress(rows, 9).mid(4);
  return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", header) + chunk("IDAT", idat) +
         chunk("IEND", QByteArray());
}

// An icon file of one entry holding the PNG, its directory claiming 16 x 16.
inline QByteArray IcoAround(const QByteArray& png) {
  QByteArray ico = QByteArray::fromHex("000001000100") + QByteArray::fromHex("10100000010020");
  ico += '\0';
  const uint32_t size = uint32_t(png.size()), offset = 22;
  for (uint32_t v : {size, offset})
    for (int i = 0; i < 4; ++i) ico += char(v >> (8 * i));
  return ico + png;
}

// An icon family of one 128 x 128 element ("ic07") holding the PNG.
inline QByteArray IcnsAround(const QByteArray& png) {
  const QByteArray element = QByteArray("ic07") + Be32Bytes(uint32_t(png.size() + 8)) + png;
  return QByteArray("icns") + Be32Bytes(uint32_t(element.size() + 8)) + element;
}

// A little-endian TIFF of grey pages, written by hand. A page with `withData` false declares
// its size and strip but holds no pixels.
struct TiffPage {
  QSize size;
  bool withData = true;
};
inline QByteArray GreyTiff(const std::vector<TiffPage>& pages) {
  auto le = [](uint32_t v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
    return out;
  };
  QByteArray tiff = QByteArray("II*\0", 4) + le(0, 4);  // the first directory's offset follows
  std::vector<uint32_t> strips;
  for (const TiffPage& page : pages) {
    strips.push_back(uint32_t(tiff.size()));
    if (page.withData) tiff += QByteArray(page.size.width() * page.size.height(), '\x80');
  }
  if (tiff.size() % 2) tiff += '\0';
  tiff.replace(4, 4, le(uint32_t(tiff.size()), 4));
  for (size_t i = 0; i < pages.size(); ++i) {
    const uint32_t w = uint32_t(pages[i].size.width()), h = uint32_t(pages[i].size.height());
    // Tag, type (3 short, 4 long), value.
    const uint32_t entries[][3] = {{256, 4, w}, {257, 4, h}, {258, 3, 8},
                                   {259, 3, 1}, {262, 3, 1}, {273, 4, strips[i]},
                                   {277, 3, 1}, {278, 4, h}, {279, 4, w * h}};
    const int count = int(sizeof entries / sizeof entries[0]);
    tiff += le(uint32_t(count), 2);
    for (const auto& e : entries) tiff += le(e[0], 2) + le(e[1], 2) + le(1, 4) + le(e[2], 4);
    const bool last = i + 1 == pages.size();
    tiff += le(last ? 0 : uint32_t(tiff.size() + 4), 4);
  }
  return tiff;
}

// What exiv2 itself prints for a tag's value ("-Pv"), trimmed.
inline QString Exiv2Value(const QString& path, const QString& key) {
  QByteArray out;
  RunTool(QStringLiteral("exiv2"), {"-q", "-Pv", "-K", key, path}, &out);
  return QString::fromUtf8(out).trimmed();
}

// ImageMagick's histogram: pixel count per (r, g, b) colour.
inline std::map<std::tuple<int, int, int>, long> MagickHistogram(const QString& path) {
  std::map<std::tuple<int, int, int>, long> counts;
  QByteArray out;
  RunTool(QStringLiteral("convert"), {path, "-format", "%c", "histogram:info:-"}, &out);
  static const QRegularExpression line(
      QStringLiteral("^\\s*(\\d+):\\s*\\(\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"),
      QRegularExpression::MultilineOption);
  auto it = line.globalMatch(QString::fromUtf8(out));
  while (it.hasNext()) {
    const auto m = it.next();
    counts[{m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()}] +=
        m.captured(1).toLong();
  }
  return counts;
}

// The size ImageMagick gives the file for a -resize geometry ("200x200^").
inline QSize MagickResize(const QString& path, const QString& geometry) {
  QByteArray out;
  RunTool(QStringLiteral("convert"), {path, "-resize", geometry, "-format", "%w %h", "info:-"},
          &out);
  const QStringList parts = QString::fromUtf8(out).split(' ');
  return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

}  // namespace jxtest
