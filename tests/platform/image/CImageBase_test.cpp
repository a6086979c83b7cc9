// Loading, saving and drawing single pictures, with files made by ImageMagick and exiv2.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <future>
#include <unistd.h>

#include "CVXImage.h"
#include "FileTestUtil.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"

using jxtest::Wide;

namespace {

class ImageFiles : public jxtest::PictureFolderTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Folder().isValid());
    ASSERT_TRUE(jxtest::MakeQuadrants(Path("quad.png")));
  }
};

}  // namespace

TEST_F(ImageFiles, LoadsEachFormatAsTwentyFourOrThirtyTwoBits) {
  struct Row {
    const char* name;
    QStringList make;  // convert arguments before the output
    int bpp;
    int width, height;
  } rows[] = {
      {"plain.png", {"-size", "13x7", "xc:orange", "-type", "TrueColor"}, 24, 13, 7},
      {"alpha.png", {"-size", "13x7", "xc:rgba(255,0,0,0.5)"}, 32, 13, 7},
      {"photo.jpg", {"-size", "33x21", "plasma:"}, 24, 33, 21},
      {"gray.jpg", {"-size", "9x9", "xc:gray50", "-colorspace", "Gray"}, 24, 9, 9},
      {"pic.bmp", {"-size", "10x3", "xc:navy"}, 24, 10, 3},
      {"pic.tif", {"-size", "6x5", "xc:teal"}, 24, 6, 5},
      {"pic.webp", {"-size", "12x8", "xc:purple"}, 24, 12, 8},
      {"pic.gif", {"-size", "7x4", "xc:green"}, 24, 7, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(jxtest::Convert(r.make + QStringList{Path(r.name)}));
    CImageBase image;
    ASSERT_TRUE(image.LoadFile(Wide(Path(r.name)).c_str())) << image.GetLastError().toStdString();
    EXPECT_TRUE(image.GetLastError().isEmpty());
    EXPECT_EQ(image.GetBpp(), r.bpp);
    EXPECT_EQ(r.bpp == 24, image.IsValid24bits());
    EXPECT_EQ(r.bpp == 32, image.IsValid32bits());
    EXPECT_EQ(image.GetWidth(), r.width);
    EXPECT_EQ(image.GetHeight(), r.height);
    EXPECT_EQ(image.GetEffWidth() % 4, 0);
    EXPECT_GE(image.GetEffWidth(), r.width * r.bpp / 8);
  }
  // Backslashes separate folders as well.
  CImageBase image;
  QString backslashed = Path("plain.png");
  backslashed.replace('/', '\\');
  EXPECT_TRUE(image.LoadFile(Wide(backslashed).c_str()));
}

TEST_F(ImageFiles, DensityComesFromTheFileOrIsZero) {
  struct Row {
    const char* name;
    QStringList make;
    QStringList exif;  // exiv2 -M commands applied afterwards
    int dpi;
  } rows[] = {
      {"d300.jpg", {"-units", "PixelsPerInch", "-density", "300"}, {}, 300},
      {"d118cm.jpg", {"-units", "PixelsPerCentimeter", "-density", "118"}, {}, 300},
      {"d300.png", {"-units", "PixelsPerInch", "-density", "300"}, {}, 300},
      {"exif240.jpg",
       {},
       {"set Exif.Image.XResolution 240/1", "set Exif.Image.ResolutionUnit 2"},
       240},
      {"d96.tif", {"-units", "PixelsPerInch", "-density", "96"}, {}, 96},
      {"d118cm.tif", {"-units", "PixelsPerCentimeter", "-density", "118"}, {}, 300},
      {"d300.bmp", {"-units", "PixelsPerInch", "-density", "300"}, {}, 300},
      {"d118cm.bmp", {"-units", "PixelsPerCentimeter", "-density", "118"}, {}, 300},
      {"exif150.webp",
       {},
       {"set Exif.Image.XResolution 150/1", "set Exif.Image.ResolutionUnit 2"},
       150},
      {"undefined.tif", {"-units", "Undefined", "-density", "300"}, {}, 0},  // no unit, no density
      {"none.bmp", {}, {}, 0},
      {"none.gif", {}, {}, 0},
      {"none.jpg", {}, {}, 0},
      // 2.54 billion dots per inch is no density an int holds.
      {"exifhuge.jpg",
       {},
       {"set Exif.Image.XResolution 1000000000/1", "set Exif.Image.ResolutionUnit 3"},
       0},
      {"none.png", {}, {}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(jxtest::Convert(QStringList{"-size", "20x10", "xc:gray"} + r.make +
                                QStringList{Path(r.name)}));
    for (const QString& m : r.exif) ASSERT_TRUE(jxtest::Exiv2({"-M", m, Path(r.name)}));
    CImageBase image;
    ASSERT_TRUE(image.LoadFile(Wide(Path(r.name)).c_str()));
    EXPECT_EQ(image.GetXDPI(), r.dpi);
  }
}

TEST_F(ImageFiles, HostileAndBrokenFilesFailCleanly) {
  // A picture that claims 60000 x 60000 in its frame header: refused before decoding.
  ASSERT_TRUE(jxtest::Convert({"-size", "16x16", "xc:white", Path("small.jpg")}));
  QByteArray jpeg = jxtest::ReadBytes(Path("small.jpg"));
  const int sof = jpeg.indexOf(QByteArray::fromHex("ffc0"));
  ASSERT_GT(sof, 0);
  jpeg[sof + 5] = char(0xEA);  // height 60000
  jpeg[sof + 6] = char(0x60);
  jpeg[sof + 7] = char(0xEA);  // width 60000
  jpeg[sof + 8] = char(0x60);
  jxtest::WriteBytes(Path("huge.jpg"), jpeg);

  // A photo cut in the middle of its scan data.
  ASSERT_TRUE(jxtest::Convert({"-size", "200x150", "plasma:", Path("whole.jpg")}));
  const QByteArray whole = jxtest::ReadBytes(Path("whole.jpg"));
  jxtest::WriteBytes(Path("cut.jpg"), whole.left(whole.size() / 2));
  ASSERT_TRUE(jxtest::Convert({"-size", "200x150", "plasma:", Path("whole.png")}));
  const QByteArray png = jxtest::ReadBytes(Path("whole.png"));
  jxtest::WriteBytes(Path("cut.png"), png.left(png.size() / 2));
  jxtest::WriteBytes(Path("text.png"), "this is not a picture");
  jxtest::WriteBytes(Path("empty.jpg"), QByteArray());
  QDir(Folder().path()).mkdir("folder.png");

  struct Row {
    const char* name;
    const char* why;  // a word of the reason
  } rows[] = {
      {"huge.jpg", "too large"},     {"cut.jpg", "cut short"},     {"cut.png", ""},
      {"text.png", "not a picture"}, {"empty.jpg", "cannot read"}, {"missing.png", "cannot read"},
      {"folder.png", "cannot read"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CImageBase image;
    ASSERT_TRUE(image.LoadFile(Wide(Path("quad.png")).c_str()));
    EXPECT_FALSE(image.LoadFile(Wide(Path(r.name)).c_str()));
    EXPECT_FALSE(image.IsValid());  // the old picture is closed, not shown for the new file
    EXPECT_EQ(image.GetBits(0), nullptr);
    EXPECT_TRUE(image.GetLastError().contains(QLatin1String(r.why)))
        << image.GetLastError().toStdString();
  }
  CImageBase image;
  EXPECT_FALSE(image.LoadFile(nullptr));
  EXPECT_TRUE(image.LoadFile(Wide(Path("whole.jpg")).c_str()));  // the whole file is fine
}

TEST_F(ImageFiles, AJpegWithoutOnlyItsEndMarkerLoadsWhole) {
  // Baseline and progressive photos: without their last two bytes (the end marker) they decode
  // to the same pixels; cut in a scan, or after a scan with refinements still to come, they
  // are refused.
  for (const char* interlace : {"None", "Plane"}) {
    SCOPED_TRACE(interlace);
    const QString whole = Path(QString("photo-%1.jpg").arg(interlace));
    ASSERT_TRUE(jxtest::Convert({"-size", "200x150", "plasma:", "-interlace", interlace, whole}));
    const QByteArray bytes = jxtest::ReadBytes(whole);
    ASSERT_TRUE(bytes.endsWith(QByteArray::fromHex("ffd9")));
    CImageBase expected;
    ASSERT_TRUE(expected.LoadFile(Wide(whole).c_str()));

    const QString noEnd = Path(QString("noend-%1.jpg").arg(interlace));
    jxtest::WriteBytes(noEnd, bytes.left(bytes.size() - 2));
    CImageBase image;
    ASSERT_TRUE(image.LoadFile(Wide(noEnd).c_str())) << image.GetLastError().toStdString();
    EXPECT_EQ(jxtest::Wrap(image), jxtest::Wrap(expected));

    QList<QByteArray> cuts{bytes.left(bytes.size() * 2 / 3)};
    const int firstScan = bytes.indexOf(QByteArray::fromHex("ffda"));
    const int secondScan = bytes.indexOf(QByteArray::fromHex("ffda"), firstScan + 2);
    if (secondScan > 0) cuts << bytes.left(secondScan);  // progressive: the first scan alone
    for (const QByteArray& cut : cuts) {
      SCOPED_TRACE(cut.size());
      jxtest::WriteBytes(Path("cut.jpg"), cut);
      EXPECT_FALSE(image.LoadFile(Wide(Path("cut.jpg")).c_str()));
      EXPECT_TRUE(image.GetLastError().contains("cut short")) << image.GetLastError().toStdString();
    }
    EXPECT_EQ(cuts.size(), QString(interlace) == "Plane" ? 2 : 1);
  }
}

TEST_F(ImageFiles, SavesUprightThroughATemporaryFile) {
  CImageBase quad;
  ASSERT_TRUE(quad.LoadFile(Wide(Path("quad.png")).c_str()));
  quad.SetXDPI(150);
  ASSERT_TRUE(quad.SaveFile(Wide(Path("saved.png")).c_str(), CImageBase::FormatAuto));
  // ImageMagick sees the file as it was: red at the top left, the density kept.
  QByteArray out;
  ASSERT_TRUE(jxtest::RunTool(
      "convert", {Path("saved.png"), "-crop", "1x1+0+0", "-format", "%[pixel:p{0,0}]", "info:-"},
      &out));
  EXPECT_TRUE(out.contains("255,0,0") || out.contains("red")) << out.toStdString();
  CImageBase back;
  ASSERT_TRUE(back.LoadFile(Wide(Path("saved.png")).c_str()));
  EXPECT_EQ(back.GetXDPI(), 150);
  EXPECT_EQ(jxtest::Wrap(back), jxtest::Wrap(quad));

  struct Row {
    const char* name;
    unsigned format;
    const char* magick;  // what ImageMagick calls the written format
  } rows[] = {
      {"as.jpg", CImageBase::FormatAuto, "JPEG"},   {"as.bmp", CImageBase::FormatAuto, "BMP3"},
      {"forced.dat", CImageBase::FormatPng, "PNG"}, {"as.tif", CImageBase::FormatTif, "TIFF"},
      {"as.webp", CImageBase::FormatWebp, "WEBP"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(quad.SaveFile(Wide(Path(r.name)).c_str(), r.format))
        << quad.GetLastError().toStdString();
    ASSERT_TRUE(jxtest::RunTool("identify", {"-format", "%m %w %h", Path(r.name)}, &out));
    EXPECT_EQ(out.trimmed().toStdString(), std::string(r.magick) + " 80 60");
  }

  // Failures leave what is on disk as it was.
  jxtest::WriteBytes(Path("keep.xyz"), "old");
  EXPECT_FALSE(quad.SaveFile(Wide(Path("keep.xyz")).c_str(), CImageBase::FormatAuto));
  EXPECT_FALSE(quad.SaveFile(Wide(Path("keep.xyz")).c_str(), 99));
  EXPECT_EQ(jxtest::ReadBytes(Path("keep.xyz")), QByteArray("old"));
  jxtest::WriteBytes(Path("target.png"), "old");
  ASSERT_TRUE(QFile::link(Path("target.png"), Path("link.png")));
  EXPECT_FALSE(quad.SaveFile(Wide(Path("link.png")).c_str(), CImageBase::FormatPng));
  EXPECT_TRUE(quad.GetLastError().contains("symbolic link"));
  EXPECT_EQ(jxtest::ReadBytes(Path("target.png")), QByteArray("old"));
  EXPECT_FALSE(quad.SaveFile(Wide(Path("no/such/folder.png")).c_str(), CImageBase::FormatPng));
  EXPECT_FALSE(CImageBase().SaveFile(Wide(Path("nothing.png")).c_str(), CImageBase::FormatPng));
  // A density too large for the file's dots-per-metre field is left out, not wrapped round
  // (which the undefined-behaviour sanitizer reports).
  quad.SetXDPI(INT_MAX);
  ASSERT_TRUE(quad.SaveFile(Wide(Path("dense.png")).c_str(), CImageBase::FormatPng));
  ASSERT_TRUE(back.LoadFile(Wide(Path("dense.png")).c_str()));
  EXPECT_LT(back.GetXDPI(), 1000);
  EXPECT_FALSE(QFile::exists(Path("nothing.png")));
}

TEST_F(ImageFiles, DrawsUprightIntoThePainter) {
  CVXImage quad;
  ASSERT_TRUE(quad.LoadFile(Wide(Path("quad.png")).c_str()));
  // Stretched 2:1 into (10, 20)-(170, 140); bottom-up rows come out upright.
  QImage canvas = jxtest::WhiteCanvas(200, 200);
  {
    QPainter p(&canvas);
    EXPECT_TRUE(quad.Draw(HDC(&p), RECT{10, 20, 170, 140}));
  }
  EXPECT_EQ(jxtest::PaintedBounds(canvas), QRect(10, 20, 160, 120));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(10, 20), jxtest::kQuadTopLeft));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(169, 20), jxtest::kQuadTopRight));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(10, 139), jxtest::kQuadBottomLeft));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(169, 139), jxtest::kQuadBottomRight));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(89, 79), jxtest::kQuadTopLeft));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(90, 80), jxtest::kQuadBottomRight));

  // A flipped picture drawn top-down is upright again; the clip limits the paint.
  ASSERT_TRUE(quad.Flip(false, true));
  canvas = jxtest::WhiteCanvas(200, 200);
  {
    QPainter p(&canvas);
    const RECT clip{0, 0, 50, 50};
    EXPECT_TRUE(quad.Draw(HDC(&p), RECT{0, 0, 80, 60}, &clip, true, true));
  }
  EXPECT_EQ(jxtest::PaintedBounds(canvas), QRect(0, 0, 50, 50));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(0, 0), jxtest::kQuadTopLeft));
  EXPECT_TRUE(jxtest::SameRgb(canvas.pixel(0, 45), jxtest::kQuadBottomLeft));

  // Nothing to draw with or into.
  EXPECT_FALSE(quad.Draw(HDC(), RECT{0, 0, 10, 10}));
  QPainter p(&canvas);
  EXPECT_FALSE(quad.Draw(HDC(&p), RECT{5, 5, 5, 9}));
  EXPECT_FALSE(CVXImage().Draw(HDC(&p), RECT{0, 0, 10, 10}));
}

TEST_F(ImageFiles, LibraryDrawModesCoverTheirRectangles) {
  CVXImage quad;  // 80 x 60
  ASSERT_TRUE(quad.LoadFile(Wide(Path("quad.png")).c_str()));
  enum Mode { AutoFit, FullSupport, Center, Banner };
  struct Row {
    Mode mode;
    RECT area;
    QRect painted;
  } rows[] = {
      {AutoFit, {0, 0, 200, 200}, QRect(60, 70, 80, 60)},  // never enlarged
      {AutoFit, {10, 0, 50, 40}, QRect(10, 5, 40, 30)},    // fitted
      {FullSupport, {0, 0, 30, 60}, QRect(0, 0, 30, 60)},  // covered and cut
      {FullSupport, {0, 0, 160, 40}, QRect(0, 0, 160, 40)},
      {Center, {0, 0, 40, 40}, QRect(0, 0, 40, 40)},  // own size, cut
      {Center, {0, 0, 100, 100}, QRect(10, 20, 80, 60)},
      {Banner, {0, 0, 40, 100}, QRect(0, 35, 40, 30)},
      {Banner, {0, 0, 160, 60}, QRect(0, 0, 160, 60)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.mode << " " << r.area.right << "x" << r.area.bottom);
    QImage canvas = jxtest::WhiteCanvas(220, 220);
    QPainter p(&canvas);
    const HDC dc(&p);
    RECT drawn{-1, -1, -1, -1};
    switch (r.mode) {
      case AutoFit:
        EXPECT_TRUE(quad.DrawAutoFit(dc, r.area, &drawn));
        EXPECT_EQ(jxplatform::ToQRect(drawn), r.painted);
        break;
      case FullSupport:
        EXPECT_TRUE(quad.DrawFullSupport(dc, r.area));
        break;
      case Center:
        EXPECT_TRUE(quad.DrawCenter(dc, r.area));
        break;
      case Banner:
        EXPECT_TRUE(quad.DrawBanner(dc, r.area));
        break;
    }
    p.end();
    EXPECT_EQ(jxtest::PaintedBounds(canvas), r.painted);
  }
  // An empty picture reports an empty rectangle and draws nothing.
  QImage canvas = jxtest::WhiteCanvas(20, 20);
  QPainter p(&canvas);
  RECT drawn{1, 2, 3, 4};
  EXPECT_FALSE(CVXImage().DrawAutoFit(HDC(&p), RECT{5, 6, 15, 16}, &drawn));
  EXPECT_EQ(jxplatform::ToQRect(drawn), QRect(5, 6, 0, 0));
}

TEST_F(ImageFiles, OnlyRegularFilesAreRead) {
  // A FIFO without a writer: opening it to read would wait for one for ever.
  const QString fifo = Path("pipe.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  auto load = std::async(std::launch::async, [&] {
    CVXImage image;
    const bool ok = image.LoadFile(Wide(fifo).c_str());
    return std::make_pair(ok, image.GetLastError());
  });
  if (load.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    // Let the stuck reader go before failing.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    FAIL() << "LoadFile blocked on a FIFO";
  }
  const auto [loaded, why] = load.get();
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(why.contains("not a regular file")) << why.toStdString();
  CVXImage meta;
  EXPECT_FALSE(meta.LoadImageExif(Wide(fifo).c_str()));

  // A device is refused before a byte is read, as is a link to one; a link to a picture is
  // read.
  ASSERT_TRUE(QFile::link("/dev/zero", Path("zero.png")));
  ASSERT_TRUE(QFile::link(Path("quad.png"), Path("quadlink.png")));
  for (const QString& device : {QString("/dev/zero"), QString("/dev/null"), Path("zero.png")}) {
    SCOPED_TRACE(device.toStdString());
    CImageBase image;
    EXPECT_FALSE(image.LoadFile(Wide(device).c_str()));
    EXPECT_TRUE(image.GetLastError().contains("not a regular file"))
        << image.GetLastError().toStdString();
  }
  CImageBase image;
  EXPECT_TRUE(image.LoadFile(Wide(Path("quadlink.png")).c_str()));
  // A regular file larger than the cap: refused by its size, sparse so that it costs nothing.
  QFile big(Path("big.png"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(CImageBase::kMaxFileBytes + 1));
  big.close();
  EXPECT_FALSE(image.LoadFile(Wide(Path("big.png")).c_str()));
  EXPECT_TRUE(image.GetLastError().contains("too large"));
}

TEST_F(ImageFiles, IconContainersAreCheckedBeforeDecoding) {
  // Directories and element types that claim a small icon around a PNG of 17000 x 17000
  // (289 million pixels). Only the PNG's signature, header and end are there, so a refusal
  // for its size comes from the header, before a decoder has run. The same containers around
  // a PNG of 64 x 64 load.
  const QByteArray png = jxtest::BlackPng(17000, 17000);
  const QByteArray huge = png.left(33) + png.right(12);
  const QByteArray small = jxtest::BlackPng(64, 64);
  struct Row {
    const char* name;
    QByteArray data;
    bool loads;
  } rows[] = {
      {"huge.ico", jxtest::IcoAround(huge), false},
      {"huge.icns", jxtest::IcnsAround(huge), false},
      {"small.ico", jxtest::IcoAround(small), true},
      {"small.icns", jxtest::IcnsAround(small), true},
  };
  for (const Row& r : rows) {
    for (bool allFrames : {false, true}) {
      SCOPED_TRACE(::testing::Message() << r.name << " " << allFrames);
      jxtest::WriteBytes(Path(r.name), r.data);
      CVXImage image;
      image.SetRetreiveAllFrames(allFrames);
      EXPECT_EQ(image.LoadFile(Wide(Path(r.name)).c_str()), r.loads)
          << image.GetLastError().toStdString();
      if (r.loads) {
        EXPECT_EQ(image.GetWidth(), 64);
      } else {
        EXPECT_TRUE(image.GetLastError().contains("too large"))
            << image.GetLastError().toStdString();
      }
    }
  }
}

TEST_F(ImageFiles, ExtremeRectanglesAreHeldInsideTheCoordinateRange) {
  // The whole coordinate plane: every draw mode still centres on the origin, which the painter
  // moves to the canvas's centre.
  CVXImage quad;  // 80 x 60
  ASSERT_TRUE(quad.LoadFile(Wide(Path("quad.png")).c_str()));
  const RECT plane{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  enum Mode { AutoFit, FullSupport, Center, Banner, Stretch };
  struct Row {
    Mode mode;
    QRect painted;
  } rows[] = {
      {AutoFit, QRect(60, 70, 80, 60)}, {FullSupport, QRect(0, 0, 200, 200)},
      {Center, QRect(60, 70, 80, 60)},  {Banner, QRect(0, 0, 200, 200)},
      {Stretch, QRect(0, 0, 200, 200)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    QImage canvas = jxtest::WhiteCanvas(200, 200);
    QPainter p(&canvas);
    p.translate(100, 100);
    const HDC dc(&p);
    RECT drawn{};
    switch (r.mode) {
      case AutoFit:
        EXPECT_TRUE(quad.DrawAutoFit(dc, plane, &drawn));
        EXPECT_EQ(jxplatform::ToQRect(drawn), QRect(-40, -30, 80, 60));
        break;
      case FullSupport:
        EXPECT_TRUE(quad.DrawFullSupport(dc, plane));
        break;
      case Center:
        EXPECT_TRUE(quad.DrawCenter(dc, plane));
        break;
      case Banner:
        EXPECT_TRUE(quad.DrawBanner(dc, plane));
        break;
      case Stretch:
        EXPECT_TRUE(quad.Draw(dc, plane, &plane));
        break;
    }
    p.end();
    EXPECT_EQ(jxtest::PaintedBounds(canvas), r.painted);
  }
}
