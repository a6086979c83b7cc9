#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "PictureLoaders.h"

namespace {

// Two shapes referenced by ids outside Latin-1: the <use> must pick the right one, which only
// works when the text reaches the renderer intact.
const char* kSvg = R"SVG(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="40" height="20" viewBox="0 0 40 20">
  <defs>
    <rect id="乙" x="20" y="0" width="20" height="20" fill="#ff0000"/>
    <rect id="甲" x="0" y="0" width="20" height="20" fill="#FF0000"/>
  </defs>
  <title>图标 ☆</title>
  <use xlink:href="#乙"/>
</svg>
)SVG";

class PictureLoaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid());
    m_svg = m_tmp.filePath("图标.svg");
    QFile f(m_svg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSvg);
    f.close();
    QImage png(8, 6, QImage::Format_RGB32);
    png.fill(Qt::blue);
    m_png = m_tmp.filePath("pic.png");
    ASSERT_TRUE(png.save(m_png));
  }
  QTemporaryDir m_tmp;
  QString m_svg, m_png;
};

}  // namespace

TEST_F(PictureLoaders, LoadColorSvgRecoloursAndKeepsNonLatin1Text) {
  QPixmap pixmap;
  ASSERT_TRUE(LoadColorSVG(pixmap, m_svg, "#ff0000", QColor(0, 255, 0)));
  ASSERT_EQ(pixmap.size(), QSize(40, 20));
  const QImage image = pixmap.toImage();
  // Only the referenced shape (乙, on the right) is drawn, in the new colour.
  EXPECT_EQ(QColor(image.pixel(30, 10)), QColor(0, 255, 0));
  EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
}

TEST_F(PictureLoaders, LoadColorSvgIsCaseSensitiveAndTolerant) {
  QPixmap pixmap;
  // A colour text that occurs loads, and one that does not loads the picture unchanged (the
  // spellings themselves: LoadColorSvgLeavesOtherSpellingsAlone).
  ASSERT_TRUE(LoadColorSVG(pixmap, m_svg, "#ff0000", QColor(0, 0, 255)));
  ASSERT_TRUE(LoadColorSVG(pixmap, m_svg, "#123456", QColor(0, 0, 255)));  // absent: unchanged
  EXPECT_EQ(QColor(pixmap.toImage().pixel(30, 10)), QColor(255, 0, 0));

  QPixmap kept(3, 3);
  kept.fill(Qt::yellow);
  EXPECT_FALSE(LoadColorSVG(kept, m_tmp.filePath("missing.svg"), "#ff0000", Qt::green));
  EXPECT_EQ(kept.size(), QSize(3, 3));
  EXPECT_EQ(QColor(kept.toImage().pixel(1, 1)), QColor(Qt::yellow));
}

// Both spellings drawn side by side: only the one written as searched is recoloured.
TEST_F(PictureLoaders, LoadColorSvgLeavesOtherSpellingsAlone) {
  const QString path = m_tmp.filePath("cases.svg");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/>
  <rect x="20" y="0" width="20" height="20" fill="#ff0000"/>
</svg>
)SVG");
  f.close();
  QPixmap pixmap;
  ASSERT_TRUE(LoadColorSVG(pixmap, path, "#ff0000", QColor(0, 0, 255)));
  const QImage image = pixmap.toImage();
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(30, 10)), QColor(0, 0, 255));
}

TEST_F(PictureLoaders, IconImageAndPixmapLoaders) {
  const QByteArray png = m_png.toUtf8();
  const QByteArray svg = m_svg.toUtf8();  // a UTF-8 name outside ASCII
  QIcon icon;
  EXPECT_TRUE(JXCore_LoadQIcon(icon, png.constData()));
  QIcon missing;
  EXPECT_FALSE(JXCore_LoadQIcon(missing, (m_tmp.filePath("nope.png")).toUtf8().constData()));
  EXPECT_TRUE(missing.isNull());
  QIcon none;
  EXPECT_FALSE(JXCore_LoadQIcon(none, nullptr));

  QImage image;
  EXPECT_TRUE(JXCore_LoadQImage(image, png.constData()));
  EXPECT_EQ(image.size(), QSize(8, 6));
  EXPECT_FALSE(JXCore_LoadQImage(image, "/no/such/file.png"));

  QPixmap pixmap;
  EXPECT_TRUE(JXCore_LoadQPixmap(pixmap, png.constData()));
  EXPECT_EQ(QColor(pixmap.toImage().pixel(2, 2)), QColor(Qt::blue));
  QPixmap other;
  EXPECT_EQ(&JXCore_LoadQPixmapRes(other, "/no/such.png"), &other);
  EXPECT_TRUE(other.isNull());

  QPixmap rendered;
  EXPECT_TRUE(JXCore_LoadQPixmapSVG(rendered, svg.constData(), 80, 40));
  ASSERT_FALSE(rendered.isNull());
  const QImage r = rendered.toImage();
  EXPECT_EQ(QColor(r.pixel(r.width() * 3 / 4, r.height() / 2)), QColor(255, 0, 0));
  QPixmap absent;
  EXPECT_TRUE(JXCore_LoadQPixmapSVG(absent, "/no/such.svg", 16, 16));
  EXPECT_TRUE(absent.isNull());
}
