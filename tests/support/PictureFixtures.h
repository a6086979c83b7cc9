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
#include <map>
#include <string>
#include <tuple>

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
