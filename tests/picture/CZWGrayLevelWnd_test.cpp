// The output-levels bar: the click table of a 540-pixel bar, crossing levels, the gradient,
// and levels that stay in 0 to 255 whatever the mouse does.
#include <gtest/gtest.h>

#include "CZWGrayLevelWnd.h"
#include "PictureTestUtil.h"

namespace {

void Send(QWidget& w, QEvent::Type type, int x, Qt::MouseButton button = Qt::LeftButton) {
  jxtest::SendMouse(w, type, QPoint(x, w.height() / 2), button);
}

struct Bar {
  CZWGrayLevelWnd wnd;
  explicit Bar(int width = 540) {
    wnd.resize(width, 50);
    wnd.show();
  }
};

}  // namespace

TEST(CZWGrayLevelWnd, ClickTableOfA540PixelBar) {
  struct Row {
    const char* what;
    int low, high;  // before
    int x;
    int expectLow, expectHigh;
  } rows[] = {
      {"at 114: nearer the low handle, which moves to 50", 0, 255, 114, 50, 255},
      {"halfway: nothing changes", 0, 255, 269, 0, 255},
      {"at 400: the high handle", 0, 255, 400, 0, 193},
      {"the levels may cross", 200, 100, 500, 243, 100},
      {"both at one place, click left of them: the low one", 120, 120, 114, 50, 120},
      {"both at one place, click right of them: the high one", 120, 120, 414, 120, 200},
      {"past the right edge: still 255", 0, 100, 539, 0, 255},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Bar b;
    ASSERT_FLOAT_EQ(b.wnd.GetScaleHistogramWidth(), 2.0f);
    b.wnd.m_nLowLevel = r.low;
    b.wnd.m_nHighLevel = r.high;
    int moved = 0;
    QObject::connect(&b.wnd, &CZWGrayLevelWnd::mouseMoveLine, [&] { ++moved; });
    Send(b.wnd, QEvent::MouseButtonPress, r.x);
    EXPECT_EQ(moved, 1);  // also when nothing changed
    EXPECT_EQ(b.wnd.m_nLowLevel, r.expectLow);
    EXPECT_EQ(b.wnd.m_nHighLevel, r.expectHigh);
  }
  // A right press does nothing; a move takes any button.
  Bar b;
  int moved = 0;
  QObject::connect(&b.wnd, &CZWGrayLevelWnd::mouseMoveLine, [&] { ++moved; });
  Send(b.wnd, QEvent::MouseButtonPress, 114, Qt::RightButton);
  EXPECT_EQ(moved, 0);
  Send(b.wnd, QEvent::MouseMove, 114, Qt::RightButton);
  EXPECT_EQ(b.wnd.m_nLowLevel, 50);
}

TEST(CZWGrayLevelWnd, PaintsTheGradientBetweenTheColours) {
  Bar b;
  b.wnd.m_LowColor = 0x0000ff;   // red
  b.wnd.m_HighColor = 0xff0000;  // blue
  const QImage shown = jxtest::Rendered(b.wnd);
  const QRgb left = shown.pixel(15, 20), right = shown.pixel(524, 20),
             middle = shown.pixel(270, 20);
  EXPECT_GT(qRed(left), 240);
  EXPECT_LT(qBlue(left), 15);
  EXPECT_GT(qBlue(right), 240);
  EXPECT_LT(qRed(right), 15);
  EXPECT_NEAR(qRed(middle), 128, 8);
  EXPECT_NEAR(qBlue(middle), 128, 8);
  EXPECT_EQ(shown.pixel(5, 20), qRgb(255, 255, 255));  // the margin stays white

  // Narrower than twice the margin: only the background and the handles.
  Bar narrow(24);
  const QImage small = jxtest::Rendered(narrow.wnd);
  for (int x = 0; x < small.width(); ++x) EXPECT_EQ(small.pixel(x, 10), qRgb(255, 255, 255)) << x;
  bool handle = false;
  for (int x = 0; x < small.width(); ++x) handle |= qGray(small.pixel(x, small.height() - 2)) < 64;
  EXPECT_TRUE(handle);
}

TEST(CZWGrayLevelWnd, RandomMouseNeverLeavesTheLevels) {
  QRandomGenerator random(105);
  for (int round = 0; round < 40; ++round) {
    Bar b(random.bounded(5, 800));
    b.wnd.m_nMargin = random.bounded(0, 40);
    jxtest::RandomMouse(b.wnd, random, 200, [&] {
      ASSERT_GE(b.wnd.m_nLowLevel, 0);
      ASSERT_LE(b.wnd.m_nLowLevel, 255);
      ASSERT_GE(b.wnd.m_nHighLevel, 0);
      ASSERT_LE(b.wnd.m_nHighLevel, 255);
    });
  }
}
