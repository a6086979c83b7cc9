// JPEG files decoded by libjpeg straight into the stored layout, against Qt's plug-in.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <cstring>

#include "CVXImage.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"
#include "private/JpegDecoder.h"

using jxtest::Wide;

namespace {

class Jpegs : public jxtest::PictureFolderTest {
 protected:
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
  EXPECT_EQ(jximage::DecodeJpegStored(reinterpret_cast<const uchar*>(cmyk.constData()),
                                      size_t(cmyk.size()), 1, &out, &why),
            jximage::JpegResult::Unsupported);
  EXPECT_TRUE(out.isNull());
  // A stream whose frame header is garbage fails with libjpeg's reason, and nothing is kept.
  QByteArray broken = Bytes("colour.jpg");
  const int sof = broken.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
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
