// The picture operations against the row contract, ImageMagick's counts and sizes and exiv2's
// GPS values.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "CVXImage.h"
#include "FileTestUtil.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"

using jxtest::kQuadBottomLeft;
using jxtest::kQuadBottomRight;
using jxtest::kQuadTopLeft;
using jxtest::kQuadTopRight;
using jxtest::SameRgb;
using jxtest::Wide;
using jxtest::Wrap;

namespace {

class Pictures : public jxtest::PictureFolderTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Folder().isValid());
    ASSERT_TRUE(jxtest::MakeQuadrants(Path("quad.png")));
    ASSERT_TRUE(jxtest::Convert(
        {"-seed", "7", "-size", "97x61", "plasma:", "-depth", "8", "PNG24:" + Path("plasma.png")}));
    // Three frames of 16 x 12 shown for 0.20 s, 0.50 s and 0.07 s.
    ASSERT_TRUE(jxtest::Convert({"-size", "16x12", "-delay", "20", "xc:red", "-delay", "50",
                                 "xc:lime", "-delay", "7", "xc:blue", Path("anim.gif")}));
  }
  static CVXImage Load(const QString& name, bool allFrames = false) {
    CVXImage image;
    image.SetRetreiveAllFrames(allFrames);
    EXPECT_TRUE(image.LoadFile(Wide(Path(name)).c_str())) << image.GetLastError().toStdString();
    return image;
  }
};

struct Corners {
  QColor topLeft, topRight, bottomRight, bottomLeft;
};

// The corners of the buffer as a QImage wrap shows it.
void ExpectCorners(const CVXImage& image, const Corners& c) {
  const QImage v = Wrap(image);
  const int r = v.width() - 1, b = v.height() - 1;
  EXPECT_TRUE(SameRgb(v.pixel(0, 0), c.topLeft)) << "top left";
  EXPECT_TRUE(SameRgb(v.pixel(r, 0), c.topRight)) << "top right";
  EXPECT_TRUE(SameRgb(v.pixel(r, b), c.bottomRight)) << "bottom right";
  EXPECT_TRUE(SameRgb(v.pixel(0, b), c.bottomLeft)) << "bottom left";
}

}  // namespace

TEST_F(Pictures, RowsAreStoredBottomUpAndFlipShowsThemUpright) {
  CVXImage quad = Load("quad.png");
  ASSERT_TRUE(quad.IsValid24bits());
  EXPECT_EQ(quad.GetEffWidth(), 240);
  // Stored row 0 is the file's bottom row.
  const uint8_t* bottom = quad.GetBits(0);
  EXPECT_EQ(QColor(bottom[0], bottom[1], bottom[2]), kQuadBottomLeft);
  const uint8_t* top = quad.GetBits(59);
  EXPECT_EQ(QColor(top[0], top[1], top[2]), kQuadTopLeft);
  EXPECT_EQ(quad.GetBits(60), nullptr);
  EXPECT_EQ(quad.GetBits(-1), nullptr);

  ASSERT_TRUE(quad.Flip(false, true));
  ExpectCorners(quad, {kQuadTopLeft, kQuadTopRight, kQuadBottomRight, kQuadBottomLeft});
  ASSERT_TRUE(quad.Convert24To32());
  ASSERT_TRUE(quad.IsValid32bits());
  EXPECT_EQ(quad.GetEffWidth(), 320);
  ExpectCorners(quad, {kQuadTopLeft, kQuadTopRight, kQuadBottomRight, kQuadBottomLeft});
  const QImage v = Wrap(quad);
  for (int y = 0; y < v.height(); ++y)
    for (int x = 0; x < v.width(); ++x) ASSERT_EQ(qAlpha(v.pixel(x, y)), 255);
  EXPECT_TRUE(quad.Convert24To32());  // already 32-bit: nothing to do
  EXPECT_TRUE(quad.Flip(true, false));
  ExpectCorners(quad, {kQuadTopRight, kQuadTopLeft, kQuadBottomLeft, kQuadBottomRight});
}

TEST_F(Pictures, QuarterTurnsTurnTheFlippedPictureThePrintLayoutsWay) {
  struct Row {
    const char* what;
    bool flipFirst;  // a still picture is flipped, then turned; a frame is turned, then flipped
    bool left;
    Corners after;  // as the flipped buffer shows it
  } rows[] = {
      {"still, left: clockwise",
       true,
       true,
       {kQuadBottomLeft, kQuadTopLeft, kQuadTopRight, kQuadBottomRight}},
      {"still, right: counter-clockwise",
       true,
       false,
       {kQuadTopRight, kQuadBottomRight, kQuadBottomLeft, kQuadTopLeft}},
      {"frame, left: counter-clockwise",
       false,
       true,
       {kQuadTopRight, kQuadBottomRight, kQuadBottomLeft, kQuadTopLeft}},
      {"frame, right: clockwise",
       false,
       false,
       {kQuadBottomLeft, kQuadTopLeft, kQuadTopRight, kQuadBottomRight}},
  };
  for (const Row& r : rows) {
    for (bool thirtyTwo : {false, true}) {
      SCOPED_TRACE(::testing::Message() << r.what << (thirtyTwo ? ", 32-bit" : ", 24-bit"));
      CVXImage quad = Load("quad.png");
      if (thirtyTwo) quad.Convert24To32();
      if (r.flipFirst) quad.Flip(false, true);
      ASSERT_TRUE(r.left ? quad.RotateLeft() : quad.RotateRight());
      if (!r.flipFirst) quad.Flip(false, true);
      EXPECT_EQ(quad.GetWidth(), 60);
      EXPECT_EQ(quad.GetHeight(), 80);
      EXPECT_EQ(quad.GetBpp(), thirtyTwo ? 32 : 24);
      ExpectCorners(quad, r.after);
    }
  }
  // Left then right is the picture again, exactly; into dst the source stays as it was.
  CVXImage quad = Load("quad.png");
  const QImage before = Wrap(quad).copy();
  CVXImage turned;
  ASSERT_TRUE(quad.RotateLeft(&turned));
  EXPECT_EQ(Wrap(quad), before);
  ASSERT_TRUE(turned.RotateRight());
  EXPECT_EQ(Wrap(turned), before);
  EXPECT_FALSE(CVXImage().RotateLeft());
}

TEST_F(Pictures, BottomCountedCropsPickTheQuadrantThePrintLayoutMeans) {
  // The print layout's rectangle from crop margins (fractions of the picture as shown):
  // left = W x l, top = H x (1 - t), right = W x (1 - r), bottom = H x b.
  struct Row {
    double l, t, r, b;
    QColor colour;
  } rows[] = {
      {0, 0, 0.5, 0.5, kQuadTopLeft},
      {0.5, 0, 0, 0.5, kQuadTopRight},
      {0, 0.5, 0.5, 0, kQuadBottomLeft},
      {0.5, 0.5, 0, 0, kQuadBottomRight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.colour.name().toStdString());
    CVXImage quad = Load("quad.png");
    quad.Convert24To32();
    quad.Flip(false, true);
    const int W = quad.GetWidth(), H = quad.GetHeight();
    const RECT rect{int(W * row.l), int(H * (1 - row.t)), int(W * (1 - row.r)), int(H * row.b)};
    CVXImage piece;
    ASSERT_TRUE(quad.Crop(rect, &piece));
    EXPECT_EQ(piece.GetWidth(), 40);
    EXPECT_EQ(piece.GetHeight(), 30);
    EXPECT_TRUE(jxtest::AllPixels(piece, row.colour));
    EXPECT_EQ(quad.GetWidth(), 80);  // the source is untouched
    // The same through the resampling crop, in place.
    ASSERT_TRUE(quad.CropZoomIncFrame(rect, 20, 10));
    EXPECT_EQ(quad.GetWidth(), 20);
    EXPECT_EQ(quad.GetHeight(), 10);
    EXPECT_TRUE(jxtest::AllPixels(quad, row.colour));
  }
  // On the picture as loaded the rectangle is plain top-down picture coordinates.
  CVXImage quad = Load("quad.png");
  ASSERT_TRUE(quad.Crop(RECT{40, 30, 0, 0}));  // either order
  quad.Flip(false, true);
  EXPECT_TRUE(jxtest::AllPixels(quad, kQuadTopLeft));
  // Outside the picture: refused, nothing changed; partly outside: clipped.
  quad = Load("quad.png");
  EXPECT_FALSE(quad.Crop(RECT{100, 0, 120, 10}));
  EXPECT_EQ(quad.GetWidth(), 80);
  ASSERT_TRUE(quad.Crop(RECT{60, -10, 100, 10}));
  EXPECT_EQ(quad.GetWidth(), 20);
  EXPECT_EQ(quad.GetHeight(), 10);
}

TEST_F(Pictures, ResampledSizesMatchImageMagick) {
  const CVXImage plasma = Load("plasma.png");  // 97 x 61
  for (QSize box : {QSize(200, 200), QSize(50, 50), QSize(1920, 1080), QSize(97, 10), QSize(10, 61),
                    QSize(33, 77)}) {
    SCOPED_TRACE(box.width());
    CVXImage copy = plasma;
    ASSERT_TRUE(copy.ResampleIncFrame(box.width(), box.height(), true));
    const QSize magick = jxtest::MagickResize(Path("plasma.png"),
                                              QString("%1x%2^").arg(box.width()).arg(box.height()));
    EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), magick);
    EXPECT_TRUE(copy.IsValid24bits());
    EXPECT_GE(copy.GetWidth(), box.width());
    EXPECT_GE(copy.GetHeight(), box.height());
  }
  struct Row {
    QSize aspect, piece;
  } rows[] = {
      {QSize(1, 1), QSize(61, 61)}, {QSize(4, 1), QSize(97, 24)}, {QSize(1, 2), QSize(31, 61)}};
  for (const Row& r : rows) {
    CVXImage copy = plasma;
    ASSERT_TRUE(copy.CropMax(r.aspect.width(), r.aspect.height()));
    EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), r.piece);
  }
  CVXImage copy = plasma;
  ASSERT_TRUE(copy.Zoom(13, 140));
  EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), QSize(13, 140));
  EXPECT_TRUE(copy.IsValid24bits());
  ASSERT_TRUE(copy.CropZoomIncFrame(30, 20));
  EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), QSize(30, 20));
  EXPECT_FALSE(copy.Zoom(0, 10));
  EXPECT_FALSE(copy.ResampleIncFrame(10, -1, true));
  EXPECT_FALSE(copy.CropMax(0, 1));
  EXPECT_EQ(copy.GetWidth(), 30);
  // A 32-bit picture stays 32-bit through the scaler.
  copy.Convert24To32();
  ASSERT_TRUE(copy.Zoom(7, 7));
  EXPECT_TRUE(copy.IsValid32bits());
}

TEST_F(Pictures, ResultsBeyondTheLoadingCapsAreRefused) {
  // Each would take gigabytes (or more than an int of bytes): false, the picture as it was.
  struct Row {
    const char* what;
    std::function<bool(CVXImage&)> op;
  } rows[] = {
      {"Zoom(INT_MAX, 1)", [](CVXImage& p) { return p.Zoom(INT_MAX, 1); }},
      {"Zoom(1, INT_MAX)", [](CVXImage& p) { return p.Zoom(1, INT_MAX); }},
      {"Zoom(70000, 70000)", [](CVXImage& p) { return p.Zoom(70000, 70000); }},
      {"Zoom into dst",
       [](CVXImage& p) {
         CVXImage dst;
         return p.Zoom(70000, 70000, &dst) || dst.IsValid();
       }},
      {"ResampleIncFrame(INT_MAX, INT_MAX)",
       [](CVXImage& p) { return p.ResampleIncFrame(INT_MAX, INT_MAX, true); }},
      {"CropZoomIncFrame(INT_MAX, INT_MAX)",
       [](CVXImage& p) { return p.CropZoomIncFrame(INT_MAX, INT_MAX); }},
      {"CropZoomIncFrame(rect, 100000, 100000)",
       [](CVXImage& p) {
         return p.CropZoomIncFrame(RECT{0, 0, 10, 10}, 100000, 100000);
       }},
  };
  const CVXImage plasma = Load("plasma.png");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CVXImage copy = plasma;
    EXPECT_FALSE(r.op(copy));
    EXPECT_EQ(Wrap(copy), Wrap(plasma));
  }
  // Frames count together: nine pictures of 9000 x 9000 are 2.9 GB, each within the pixel cap.
  QStringList nine{"-size", "4x4"};
  for (int i = 0; i < 8; ++i) nine << QString("xc:rgb(%1,0,0)").arg(i * 30);
  ASSERT_TRUE(jxtest::Convert(nine << Path("eight.gif")));
  CVXImage anim = Load("eight.gif", true);
  ASSERT_EQ(anim.GetNumFrames(), 8);
  EXPECT_FALSE(anim.CropZoomIncFrame(9000, 9000));
  EXPECT_FALSE(anim.ResampleIncFrame(9000, 9000, true));
  EXPECT_EQ(anim.GetFrame(7)->GetWidth(), 4);
  EXPECT_TRUE(anim.CropZoomIncFrame(900, 900));
}

TEST_F(Pictures, HistogramCountsMatchImageMagick) {
  const auto magick = jxtest::MagickHistogram(Path("plasma.png"));
  ASSERT_FALSE(magick.empty());
  int expected[4][256] = {};
  for (const auto& [colour, count] : magick) {
    const auto [r, g, b] = colour;
    expected[0][r] += count;
    expected[1][g] += count;
    expected[2][b] += count;
    expected[3][qGray(r, g, b)] += count;
  }
  int peakExpected = 0;
  for (auto& table : expected)
    for (int c : table) peakExpected = std::max(peakExpected, c);

  for (bool thirtyTwo : {false, true}) {
    SCOPED_TRACE(thirtyTwo);
    CVXImage plasma = Load("plasma.png");
    if (thirtyTwo) plasma.Convert24To32();
    int tables[4][256];
    EXPECT_EQ(plasma.Histogram(tables[0], tables[1], tables[2], tables[3], 0), peakExpected);
    for (int t = 0; t < 4; ++t)
      for (int i = 0; i < 256; ++i) ASSERT_EQ(tables[t][i], expected[t][i]) << t << " " << i;
  }
  // Only the tables given are counted and make the peak; an empty picture counts nothing.
  CVXImage quad = Load("quad.png");
  int red[256], gray[256];
  EXPECT_EQ(quad.Histogram(red, nullptr, nullptr, nullptr),
            2400);  // red 255: top left, bottom right
  EXPECT_EQ(red[255], 2400);
  EXPECT_EQ(red[0], 2400);
  EXPECT_EQ(quad.Histogram(nullptr, nullptr, nullptr, gray), 1200);
  EXPECT_EQ(quad.Histogram(red, nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(CVXImage().Histogram(red, nullptr, nullptr, gray), 0);
  EXPECT_EQ(red[255], 0);
}

TEST_F(Pictures, AnimatedFilesKeepEveryFrameWithItsDelay) {
  const CVXImage first = Load("anim.gif");
  EXPECT_EQ(first.GetNumFrames(), 0);  // frames only when asked for
  EXPECT_EQ(first.GetFrameDelay(), 20);
  EXPECT_EQ(first.GetFrame(0), nullptr);

  CVXImage anim = Load("anim.gif", true);
  ASSERT_EQ(anim.GetNumFrames(), 3);
  const int delays[] = {20, 50, 7};
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    const CVXImage* frame = anim.GetFrame(i);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameDelay(), delays[i]);
    EXPECT_EQ(frame->GetNumFrames(), 0);
    EXPECT_TRUE(jxtest::AllPixels(*frame, colours[i])) << i;
  }
  EXPECT_EQ(anim.GetFrame(3), nullptr);
  EXPECT_EQ(anim.GetFrame(-1), nullptr);
  EXPECT_TRUE(jxtest::AllPixels(anim, Qt::red));
  EXPECT_EQ(anim.GetFrameDelay(), 20);
  EXPECT_EQ(Load("quad.png", true).GetNumFrames(), 0);  // a still picture has no frames

  // Only the IncFrame operations touch the frames.
  ASSERT_TRUE(anim.Flip(false, true));
  ASSERT_TRUE(anim.Zoom(4, 4));
  EXPECT_EQ(anim.GetFrame(1)->GetWidth(), 16);
  ASSERT_TRUE(anim.ResampleIncFrame(32, 32, true));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(anim.GetFrame(i)->GetWidth(), 43) << i;  // 16x12 covers 32x32 at 43x32
  ASSERT_TRUE(anim.GIFResampleIncFrame(20, 20, true, 2));
  ASSERT_EQ(anim.GetNumFrames(), 2);
  EXPECT_EQ(anim.GetFrame(1)->GetWidth(), 20);
  EXPECT_EQ(anim.GetFrame(1)->GetHeight(), 15);
  EXPECT_EQ(anim.GetFrame(1)->GetFrameDelay(), 50);
  EXPECT_TRUE(jxtest::AllPixels(*anim.GetFrame(1), Qt::green));
  ASSERT_TRUE(anim.GIFResampleIncFrame(192, 128, true, 20));  // never enlarged
  EXPECT_EQ(anim.GetFrame(0)->GetWidth(), 20);
  anim.Close();
  EXPECT_EQ(anim.GetNumFrames(), 0);
  EXPECT_FALSE(anim.IsValid());
}

TEST_F(Pictures, EveryPageOfATiffIsAFrame) {
  ASSERT_TRUE(jxtest::Convert({"-size", "20x10", "xc:red", "-size", "30x15", "xc:lime", "-size",
                               "8x8", "xc:blue", Path("pages.tif")}));
  const CVXImage first = Load("pages.tif");
  EXPECT_EQ(first.GetNumFrames(), 0);
  EXPECT_TRUE(jxtest::AllPixels(first, Qt::red));

  const CVXImage pages = Load("pages.tif", true);
  ASSERT_EQ(pages.GetNumFrames(), 3);
  const QSize sizes[] = {QSize(20, 10), QSize(30, 15), QSize(8, 8)};
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CVXImage* page = pages.GetFrame(i);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QSize(page->GetWidth(), page->GetHeight()), sizes[i]);
    EXPECT_TRUE(jxtest::AllPixels(*page, colours[i]));
  }
  EXPECT_EQ(QSize(pages.GetWidth(), pages.GetHeight()), sizes[0]);

  // A later page that declares 17000 x 17000 is refused from its directory (it holds no
  // pixels to decode); the first page alone still loads.
  jxtest::WriteBytes(Path("hugepage.tif"),
                     jxtest::GreyTiff({{QSize(16, 16)}, {QSize(17000, 17000), false}}));
  CVXImage huge;
  huge.SetRetreiveAllFrames(true);
  EXPECT_FALSE(huge.LoadFile(Wide(Path("hugepage.tif")).c_str()));
  EXPECT_TRUE(huge.GetLastError().contains("too large")) << huge.GetLastError().toStdString();
  EXPECT_EQ(Load("hugepage.tif").GetWidth(), 16);
}

TEST_F(Pictures, AHundredThousandFrameAnimationIsRefused) {
  // A hand-made GIF of 1 x 1 frames: header, two-colour table, then per frame a control block
  // (delay 0.1 s), an image descriptor and the smallest image data.
  QByteArray gif("GIF89a", 6);
  gif += QByteArray::fromHex("01000100800000000000ffffff");
  const QByteArray frame = QByteArray::fromHex("21f904000a000000") +
                           QByteArray::fromHex("2c000000000100010000") +
                           QByteArray::fromHex("0202440100");
  for (int i = 0; i < 100000; ++i) gif += frame;
  gif += ';';
  jxtest::WriteBytes(Path("many.gif"), gif);
  CVXImage image;
  image.SetRetreiveAllFrames(true);
  EXPECT_FALSE(image.LoadFile(Wide(Path("many.gif")).c_str()));
  EXPECT_TRUE(image.GetLastError().contains("too many frames"))
      << image.GetLastError().toStdString();
  EXPECT_FALSE(image.IsValid());
  // The first picture alone is harmless.
  image.SetRetreiveAllFrames(false);
  EXPECT_TRUE(image.LoadFile(Wide(Path("many.gif")).c_str()));
  EXPECT_EQ(image.GetWidth(), 1);
}

TEST_F(Pictures, CopiesAreWholeOrAsTheFlagsSay) {
  CVXImage anim = Load("anim.gif", true);
  anim.SetXDPI(72);
  CVXImage copy;
  ASSERT_TRUE(copy.Copy(anim, true, true, true, true));
  EXPECT_EQ(copy.GetNumFrames(), 3);
  EXPECT_EQ(copy.GetXDPI(), 72);
  EXPECT_EQ(Wrap(copy), Wrap(anim));
  EXPECT_FALSE(copy.GetRetreiveAllFrames());  // a setting of the target, not of the picture

  ASSERT_TRUE(copy.Copy(anim, false, false, false, true));
  EXPECT_EQ(copy.GetWidth(), 16);
  EXPECT_TRUE(jxtest::AllPixels(copy, Qt::black));
  EXPECT_EQ(copy.GetNumFrames(), 0);
  EXPECT_EQ(copy.GetXDPI(), 0);
  EXPECT_EQ(copy.GetFrameDelay(), 0);

  CVXImage alpha;
  ASSERT_TRUE(jxtest::Convert({"-size", "4x4", "xc:rgba(0,0,255,0.25)", Path("alpha.png")}));
  ASSERT_TRUE(alpha.LoadFile(Wide(Path("alpha.png")).c_str()));
  ASSERT_TRUE(alpha.IsValid32bits());
  EXPECT_LT(qAlpha(Wrap(alpha).pixel(0, 0)), 100);
  ASSERT_TRUE(copy.Copy(alpha, true, true, true, false));
  EXPECT_EQ(qAlpha(Wrap(copy).pixel(0, 0)), 255);
  EXPECT_TRUE(SameRgb(Wrap(copy).pixel(0, 0), Qt::blue));

  // Operations into a second picture leave the first as it was.
  CVXImage quad = Load("quad.png");
  CVXImage wide;
  ASSERT_TRUE(quad.Convert24To32(&wide));
  EXPECT_TRUE(quad.IsValid24bits());
  EXPECT_TRUE(wide.IsValid32bits());
  ASSERT_TRUE(quad.Zoom(8, 6, &wide));
  EXPECT_EQ(quad.GetWidth(), 80);
  EXPECT_EQ(wide.GetWidth(), 8);
  EXPECT_FALSE(CVXImage().Copy(CVXImage()));
}

TEST_F(Pictures, GpsPositionsInSecondsOfArcForEveryHemisphere) {
  struct Row {
    const char* name;
    const char *lat, *latRef, *lon, *lonRef;
    int latSign, lonSign;
  } rows[] = {
      {"ne.jpg", "40/1 26/1 46302/1000", "N", "79/1 58/1 56/1", "E", 1, 1},
      {"nw.jpg", "51/1 30/1 2616/100", "N", "0/1 7/1 3930/100", "W", 1, -1},
      {"se.jpg", "33/1 52/1 4/1", "S", "151/1 12/1 3600/100", "E", -1, 1},
      {"sw.jpg", "22/1 54/1 3000/1000", "S", "43/1 11/1 3700/100", "W", -1, -1},
  };
  auto seconds = [](const QString& printed) {
    double s = 0;
    const double scale[3] = {3600, 60, 1};
    const QStringList parts = printed.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size() && i < 3; ++i) {
      const QStringList nd = parts[i].split('/');
      s += scale[i] * nd[0].toDouble() / nd[1].toDouble();
    }
    return s;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(jxtest::MakeGpsJpeg(Path(r.name), r.lat, r.latRef, r.lon, r.lonRef));
    // exiv2's own print of what the file holds.
    const double lat = seconds(jxtest::Exiv2Value(Path(r.name), "Exif.GPSInfo.GPSLatitude"));
    const double lon = seconds(jxtest::Exiv2Value(Path(r.name), "Exif.GPSInfo.GPSLongitude"));
    const QString latRef = jxtest::Exiv2Value(Path(r.name), "Exif.GPSInfo.GPSLatitudeRef");
    const QString lonRef = jxtest::Exiv2Value(Path(r.name), "Exif.GPSInfo.GPSLongitudeRef");
    ASSERT_GT(lat, 0);
    EXPECT_EQ(latRef == "S" ? -1 : 1, r.latSign);
    EXPECT_EQ(lonRef == "W" ? -1 : 1, r.lonSign);

    CVXImage image;
    ASSERT_TRUE(image.LoadImageExif(Wide(Path(r.name)).c_str()));
    EXPECT_FALSE(image.IsValid());  // only the metadata was read
    ASSERT_TRUE(image.HasGPS());
    EXPECT_NEAR(image.GetGPSLatitude(), r.latSign * lat, 1e-6);
    EXPECT_NEAR(image.GetGPSLongitude(), r.lonSign * lon, 1e-6);
    // A full load reads the same position.
    CVXImage loaded = Load(r.name);
    EXPECT_TRUE(loaded.HasGPS());
    EXPECT_NEAR(loaded.GetGPSLongitude(), r.lonSign * lon, 1e-6);
  }
  CVXImage image;
  // A picture without an EXIF block fails; one with EXIF but no position reads without GPS.
  EXPECT_FALSE(image.LoadImageExif(Wide(Path("quad.png")).c_str()));
  EXPECT_FALSE(image.HasGPS());
  ASSERT_TRUE(jxtest::Exiv2({"-M", "set Exif.Image.Make JXCore test", Path("quad.png")}));
  EXPECT_TRUE(image.LoadImageExif(Wide(Path("quad.png")).c_str()));
  EXPECT_FALSE(image.HasGPS());
  jxtest::WriteBytes(Path("notes.txt"), "no picture here");
  EXPECT_FALSE(image.LoadImageExif(Wide(Path("notes.txt")).c_str()));
  EXPECT_FALSE(image.LoadImageExif(Wide(Path("missing.jpg")).c_str()));
  EXPECT_FALSE(image.HasGPS());
}
