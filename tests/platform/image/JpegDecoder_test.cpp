// JPEG files decoded by libjpeg straight into the stored layout, against Qt's plug-in.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <cstring>

#include "CVXImage.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"
#include "platform/image/private/ImageFileIO.h"
#include "platform/image/private/JpegDecoder.h"

using jxtest::Wide;

namespace {

// Compares JPEG loading with what Qt's own reader gives, on files that ImageMagick makes from one
// 64 x 48 scene in several encodings. LoadFile is checked as a whole, byte for byte;
// DecodeJpegStored is then called directly for its three outcomes and its scaled sizes.
// JpegReduction is tested alone on plain numbers, and its effect is then checked through
// SetLoadSizeHint, which must be called before the load it is meant for.
class Jpegs : public jxtest::PictureFolderTest {
 protected:
  // The fixed seed gives each file the same scene, and both sides divide by 8, so every scaled
  // decode has an exact size.
  static void SetUpTestSuite() {
    ASSERT_TRUE(Folder().isValid());
    const QStringList scene = {"-seed", "3", "-size", "64x48", "plasma:"};
    ASSERT_TRUE(jxtest::Convert(scene + QStringList{"-quality", "90", Path("colour.jpg")}));
    ASSERT_TRUE(jxtest::Convert(
        scene + QStringList{"-sampling-factor", "1x1", "-quality", "90", Path("full-chroma.jpg")}));
    ASSERT_TRUE(jxtest::Convert(scene + QStringList{"-colorspace", "Gray", Path("grey.jpg")}));
    ASSERT_TRUE(
        jxtest::Convert(scene + QStringList{"-interlace", "JPEG", Path("progressive.jpg")}));
    ASSERT_TRUE(jxtest::Convert(scene + QStringList{"-colorspace", "CMYK", Path("cmyk.jpg")}));
  }
  static QByteArray Bytes(const QString& name) {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // What Qt's plug-in gives, as LoadFile stores it: 24 bits, bottom-up.
  static QImage QtStored(const QString& name) {
    QImageReader reader(Path(name));
    // Keeps Qt from applying an orientation stored in the file, so the pixels stay in the order
    // they were encoded.
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_RGB888).mirrored(false, true);
  }
};

}  // namespace

TEST_F(Jpegs, LoadFileGivesQtsPixelsBottomUp) {
  for (const char* name :
       {"colour.jpg", "full-chroma.jpg", "grey.jpg", "progressive.jpg", "cmyk.jpg"}) {
    SCOPED_TRACE(name);
    CVXImage picture;
    ASSERT_TRUE(picture.LoadFile(Wide(Path(name)).c_str())) << picture.GetLastError().toStdString();
    ASSERT_TRUE(picture.IsValid24bits());
    const QImage expected = QtStored(name);
    ASSERT_EQ(QSize(picture.GetWidth(), picture.GetHeight()), expected.size());
    // Rows are compared one by one over their pixel bytes only, so padding at the row ends plays
    // no part.
    for (int y = 0; y < expected.height(); ++y)
      ASSERT_EQ(0, std::memcmp(picture.GetBits(y), expected.constScanLine(y),
                               size_t(expected.width()) * 3))
          << "stored row " << y;
  }
}

TEST_F(Jpegs, DecoderTellsWhatItLeavesToQtAndWhatIsBroken) {
  QImage out;
  QString why;
  const QByteArray cmyk = Bytes("cmyk.jpg");
  // The CMYK file is valid, so the answer is Unsupported and not Failed. LoadFile still loads it
  // in the test above.
  EXPECT_EQ(jximage::DecodeJpegStored(reinterpret_cast<const uchar*>(cmyk.constData()),
                                      size_t(cmyk.size()), 1, &out, &why),
            jximage::JpegResult::Unsupported);
  EXPECT_TRUE(out.isNull());
  // A stream whose frame header is garbage fails with libjpeg's reason, and nothing is kept.
  QByteArray broken = Bytes("colour.jpg");
  const int sof = broken.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
  // FF C0 marks a baseline frame header. Two marker bytes, two length bytes and one precision byte
  // come before the height and width, which puts those four bytes at offset 5.
  broken.replace(sof + 5, 4, QByteArray(4, '\0'));  // zero width and height
  EXPECT_EQ(jximage::DecodeJpegStored(reinterpret_cast<const uchar*>(broken.constData()),
                                      size_t(broken.size()), 1, &out, &why),
            jximage::JpegResult::Failed);
  EXPECT_TRUE(out.isNull());
  EXPECT_TRUE(why.startsWith("cannot decode")) << why.toStdString();
}

TEST_F(Jpegs, ScaledDecodesAreAFractionOfTheSize) {
  const QByteArray colour = Bytes("colour.jpg");
  for (int denom : {1, 2, 4, 8}) {
    SCOPED_TRACE(denom);
    QImage out;
    QString why;
    ASSERT_EQ(jximage::DecodeJpegStored(reinterpret_cast<const uchar*>(colour.constData()),
                                        size_t(colour.size()), denom, &out, &why),
              jximage::JpegResult::Decoded);
    EXPECT_EQ(out.size(), QSize(64 / denom, 48 / denom));
    EXPECT_EQ(out.format(), QImage::Format_RGB888);
  }
}

TEST(JpegReduction, TheSmallestDecodeThatStillCoversTheWantedSize) {
  // The reduction is the largest of 1, 2, 4 and 8 that divides both sides and still covers the
  // wanted size. For 4004 x 3000, 8 would leave half a pixel, but 4 gives exactly 1001 x 750.
  struct Row {
    QSize file, wanted;
    int reduction;
  } rows[] = {
      {{4000, 3000}, {192, 128}, 8},  // 500 x 375 still covers the cell
      {{4000, 3000}, {256, 256}, 8},
      {{4000, 3000}, {600, 256}, 4},  // 500 would be too narrow
      {{4000, 3000}, {4000, 3000}, 1},
      {{4001, 3000}, {192, 128}, 1},  // sides that do not divide would change the aspect
      {{4004, 3000}, {192, 128}, 4},
      {{4000, 3000}, {0, 0}, 1},  // no hint: the whole picture
      {{4000, 3000}, {}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wanted.width());
    EXPECT_EQ(jximage::JpegReduction(r.file, r.wanted), r.reduction);
  }
}

TEST_F(Jpegs, ALoadSizeHintDecodesSmallerOnlyWhereThatCannotBeSeen) {
  CVXImage picture;
  // A reduction of 8 would give 8 x 6, too small for 16 x 12, so 4 is used and matches the hint
  // exactly.
  picture.SetLoadSizeHint(16, 12);
  ASSERT_TRUE(picture.LoadFile(Wide(Path("colour.jpg")).c_str()));
  EXPECT_EQ(QSize(picture.GetWidth(), picture.GetHeight()), QSize(16, 12));  // 64 x 48 / 4
  // The preview made from it is the one the whole picture gives, within a level or two.
  CVXImage whole;
  ASSERT_TRUE(whole.LoadFile(Wide(Path("colour.jpg")).c_str()));
  // Both pictures end at 8 x 6, one scaled from 64 x 48 and one from the reduced decode. The two
  // ways round differently, so small differences are allowed.
  ASSERT_TRUE(whole.Zoom(8, 6));
  ASSERT_TRUE(picture.Zoom(8, 6));
  for (int y = 0; y < 6; ++y)
    for (int i = 0; i < 8 * 3; ++i)
      EXPECT_NEAR(picture.GetBits(y)[i], whole.GetBits(y)[i], 3) << y << " " << i;
  // Not a JPEG, or no hint: the whole picture.
  ASSERT_TRUE(jxtest::Convert({Path("colour.jpg"), Path("colour.png")}));
  // The hint from above is still set on this object, yet the PNG comes in at its full width of 64.
  ASSERT_TRUE(picture.LoadFile(Wide(Path("colour.png")).c_str()));
  EXPECT_EQ(picture.GetWidth(), 64);
  // Zeros remove the hint, so the same JPEG that loaded 16 wide before is now whole.
  picture.SetLoadSizeHint(0, 0);
  ASSERT_TRUE(picture.LoadFile(Wide(Path("colour.jpg")).c_str()));
  EXPECT_EQ(picture.GetWidth(), 64);
}
