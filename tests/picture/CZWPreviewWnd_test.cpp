// The preview: the fitting rectangle, the unscaled centred draw and the click signal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <climits>

#include "CZWPreviewWnd.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"
#include "picture/private/CalcFitRect.h"

TEST(CalcFitRect, Rows) {
  const QRect square(QPoint(0, 0), QPoint(99, 99));  // spans of 99
  const QRect whole(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX));
  struct Row {
    QSize size;
    QRect area;
    bool force;
    int left, top, right, bottom;
  } rows[] = {
      {{200, 100}, square, false, 0, 25, 99, 74},
      {{50, 50}, square, false, 24, 24, 74, 74},
      {{50, 50}, square, true, 0, 0, 99, 99},
      {{1000, 1}, square, false, 0, 49, 99, 50},  // the height stays at least 1
      {{10, 20}, QRect(QPoint(30, 40), QPoint(129, 59)), false, 75, 40, 84, 59},
      {{0, 50}, square, false, 0, 0, -1, -1},
      {{50, 0}, square, true, 0, 0, -1, -1},
      {{50, 50}, QRect(0, 0, 1, 100), false, 0, 0, -1, -1},  // narrower than 2 pixels
      {{50, 50}, QRect(0, 0, 100, 1), true, 0, 0, -1, -1},
      // An area from one end of int to the other: spans past 32 bits.
      {{100, 50}, whole, false, -51, -26, 49, 24},
      {{100, 50}, whole, true, INT_MIN, -1073741824, INT_MAX, 1073741823},
      {{INT_MAX, INT_MAX},
       QRect(QPoint(INT_MAX - 10, 0), QPoint(INT_MAX, 10)),
       false,
       INT_MAX - 10,
       0,
       INT_MAX,
       10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << r.size.width() << "x" << r.size.height() << " force " << r.force);
    const QRect f = CalcFitRect(r.size, r.area, r.force);
    EXPECT_EQ(f.left(), r.left);
    EXPECT_EQ(f.top(), r.top);
    EXPECT_EQ(f.right(), r.right);
    EXPECT_EQ(f.bottom(), r.bottom);
  }
}

class Preview : public jxtest::PictureFolderTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Folder().isValid());
    ASSERT_TRUE(jxtest::MakeQuadrants(Path("quad.png")));
  }
};

TEST_F(Preview, DrawsTheFlippedPictureCentredAtItsOwnSize) {
  for (bool thirtyTwo : {false, true}) {
    SCOPED_TRACE(thirtyTwo);
    CZWPreviewWnd wnd;
    wnd.resize(200, 100);
    ASSERT_TRUE(wnd.m_Image.LoadFile(jxtest::Wide(Path("quad.png")).c_str()));
    if (thirtyTwo) wnd.m_Image.Convert24To32();
    wnd.m_Image.Flip(false, true);
    QImage shown(200, 100, QImage::Format_RGB32);
    shown.fill(Qt::magenta);
    wnd.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    // CalcFitRect(80 x 60, (0, 0)-(199, 99)) puts the picture's top-left at (59, 19).
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(jxtest::PaintedBounds(shown.convertToFormat(QImage::Format_ARGB32)),
              QRect(59, 19, 80, 60));
    EXPECT_TRUE(jxtest::SameRgb(shown.pixel(59, 19), jxtest::kQuadTopLeft));
    EXPECT_TRUE(jxtest::SameRgb(shown.pixel(138, 78), jxtest::kQuadBottomRight));
  }
  // Larger than the widget: drawn from the fitted rectangle's top-left, unscaled, cut.
  CZWPreviewWnd wnd;
  wnd.resize(40, 40);
  ASSERT_TRUE(wnd.m_Image.LoadFile(jxtest::Wide(Path("quad.png")).c_str()));
  wnd.m_Image.Flip(false, true);
  QImage shown(40, 40, QImage::Format_RGB32);
  wnd.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
  // CalcFitRect(80 x 60, (0, 0)-(39, 39)) is 39 x 29 at (0, 5): rows above it stay white.
  EXPECT_EQ(shown.pixel(20, 2), qRgb(255, 255, 255));
  EXPECT_TRUE(jxtest::SameRgb(shown.pixel(39, 20), jxtest::kQuadTopLeft));  // 40 px in: still red
  EXPECT_TRUE(jxtest::SameRgb(shown.pixel(39, 39), jxtest::kQuadBottomLeft));
}

TEST(CZWPreviewWnd, AnEmptyPictureDrawsNothingAtAll) {
  CZWPreviewWnd wnd;
  wnd.resize(50, 50);
  QImage shown(50, 50, QImage::Format_RGB32);
  shown.fill(Qt::magenta);
  wnd.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(shown.pixel(25, 25), QColor(Qt::magenta).rgb());
}

TEST(CZWPreviewWnd, ReportsLeftClicks) {
  CZWPreviewWnd wnd;
  wnd.resize(50, 50);
  QVector<QPoint> clicked;
  QObject::connect(&wnd, &CZWPreviewWnd::mouseLClicked, [&](QPoint at) { clicked.append(at); });
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(7, 9), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&wnd, &press);
  }
  EXPECT_EQ(clicked, QVector<QPoint>({QPoint(7, 9)}));
}
