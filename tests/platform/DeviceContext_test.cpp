#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "DeviceContext.h"

using jxplatform::ToPOINT;
using jxplatform::ToQPoint;
using jxplatform::ToQRect;
using jxplatform::ToQSize;
using jxplatform::ToRECT;
using jxplatform::ToSIZE;

TEST(DeviceContext, RectanglesKeepRightAndBottomExclusive) {
  struct Row {
    RECT rect;
    QRect qrect;
  } rows[] = {
      {{0, 0, 10, 5}, QRect(0, 0, 10, 5)},
      {{-3, 7, 4, 8}, QRect(-3, 7, 7, 1)},
      {{5, 5, 5, 5}, QRect(5, 5, 0, 0)},
  };
  for (const Row& r : rows) {
    const QRect q = ToQRect(r.rect);
    EXPECT_EQ(q, r.qrect);
    // QRect's own right() is inclusive: one less than RECT's.
    if (!q.isEmpty()) EXPECT_EQ(q.right(), r.rect.right - 1);
    const RECT back = ToRECT(q);
    EXPECT_EQ(back.left, r.rect.left);
    EXPECT_EQ(back.top, r.rect.top);
    EXPECT_EQ(back.right, r.rect.right);
    EXPECT_EQ(back.bottom, r.rect.bottom);
  }
  // A reversed rectangle covers the same pixels once normalised.
  EXPECT_EQ(ToQRect(jxplatform::Normalized(RECT{10, 5, 0, 0})), QRect(0, 0, 10, 5));
  EXPECT_EQ(ToQRect(jxplatform::Normalized(RECT{0, 5, 10, 0})), QRect(0, 0, 10, 5));
  EXPECT_EQ(jxplatform::RectWidth(RECT{10, 0, 0, 0}), -10);

  // Filling the QRect of {2, 3, 6, 5} paints exactly 4 x 2 pixels.
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.fillRect(ToQRect(RECT{2, 3, 6, 5}), Qt::black);
  }
  int black = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) {
        ++black;
        EXPECT_TRUE(x >= 2 && x < 6 && y >= 3 && y < 5) << x << "," << y;
      }
  EXPECT_EQ(black, 8);
}

TEST(DeviceContext, PointsSizesAndHandles) {
  EXPECT_EQ(ToQPoint(POINT{3, -4}), QPoint(3, -4));
  EXPECT_EQ(ToPOINT(QPoint(7, 8)).y, 8);
  EXPECT_EQ(ToQSize(SIZE{5, 6}), QSize(5, 6));
  EXPECT_EQ(ToSIZE(QSize(9, 2)).cx, 9);

  EXPECT_FALSE(HDC());
  EXPECT_FALSE(HDC(nullptr));
  QImage image(4, 4, QImage::Format_RGB32);
  QPainter painter(&image);
  const HDC dc(&painter);
  EXPECT_TRUE(dc);
  EXPECT_EQ(dc.painter, &painter);
  EXPECT_NE(dc, HDC());
}
