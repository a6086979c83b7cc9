// The input-levels editor: the click table of a 540-pixel widget, the midtone gamma, the range,
// and levels that stay in 0 to 255 whatever the mouse does.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CVXImage.h"
#include "CZWHistogramWnd.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"

namespace {

void Send(QWidget& w, QEvent::Type type, int x, Qt::MouseButton button = Qt::LeftButton) {
  jxtest::SendMouse(w, type, QPoint(x, w.height() / 2), button);
}

struct Levels {
  CZWHistogramWnd wnd;
  explicit Levels(int width = 540) {
    wnd.resize(width, 120);
    wnd.m_bEditable = true;
    wnd.show();
  }
};

}  // namespace

TEST(CZWHistogramWnd, ClickTableOfA540PixelWidget) {
  struct Row {
    const char* what;
    int black, white, midtone;  // before
    int x;                      // press
    int expectBlack, expectWhite, expectMidtone;
  } rows[] = {
      {"at 524: the white point", 0, 255, 494, 524, 0, 255, 494},
      {"at 14: the black point", 0, 255, 494, 14, 0, 255, 494},
      {"at 14 with the midtone at 0: the midtone", 0, 255, 0, 14, 0, 255, 0},
      {"at 114: the black point moves to 50", 0, 255, 494, 114, 50, 255, 494},
      {"at 464: the white point moves to 225", 0, 255, 494, 464, 0, 225, 494},
      {"near the midtone: it follows", 0, 255, 494, 300, 0, 255, 554},
      {"equally far from black and white: the midtone", 100, 200, 0, 314, 100, 200, 494},
      {"past the right edge: still 255", 0, 200, 494, 539, 0, 255, 494},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Levels l;
    ASSERT_FLOAT_EQ(l.wnd.GetScaleHistogramWidth(), 2.0f);
    l.wnd.m_nBlackPoint = r.black;
    l.wnd.m_nWhitePoint = r.white;
    l.wnd.m_nMidtonePos = r.midtone;
    int moved = 0;
    QObject::connect(&l.wnd, &CZWHistogramWnd::mouseMoveLine, [&] { ++moved; });
    Send(l.wnd, QEvent::MouseButtonPress, r.x);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(l.wnd.m_nBlackPoint, r.expectBlack);
    EXPECT_EQ(l.wnd.m_nWhitePoint, r.expectWhite);
    EXPECT_EQ(l.wnd.m_nMidtonePos, r.expectMidtone);
  }
}

TEST(CZWHistogramWnd, MidtoneGammaAndRange) {
  CZWHistogramWnd wnd;
  EXPECT_NEAR(wnd.GetMidtones(), 9.9883f, 1e-4);  // position 0
  EXPECT_EQ(wnd.m_fMidtoneGamma, 1.0f);           // until the mouse sets it
  struct Row {
    int position;
    float gamma;
  } rows[] = {{0, 9.9883f}, {494, 1.0017f}, {495, 0.99709f}, {989, 0.1f}};
  for (const Row& r : rows) {
    wnd.SetRange(989, 0);
    wnd.SetPos(r.position);
    EXPECT_NEAR(wnd.GetMidtones(), r.gamma, 1e-4) << r.position;
  }
  CZWHistogramWnd fresh;
  fresh.SetPos(500);
  EXPECT_EQ(fresh.GetPos(), 0);  // nothing admitted yet
  fresh.SetRange(989, 0);
  EXPECT_EQ(fresh.GetRangeMin(), 0);
  EXPECT_EQ(fresh.GetRangeMax(), 989);
  EXPECT_EQ(fresh.GetRangeSize(), 989);
  fresh.SetPos(500);
  EXPECT_EQ(fresh.GetPos(), 500);
  fresh.SetPos(990);
  EXPECT_EQ(fresh.GetPos(), 500);

  // The mouse sets the gamma of the position it gives.
  Levels l;
  Send(l.wnd, QEvent::MouseButtonPress, 14 + 255);  // the midtone (between the points)
  EXPECT_EQ(l.wnd.GetPos(), 494);
  EXPECT_NEAR(l.wnd.m_fMidtoneGamma, 1.0017f, 1e-4);
}

TEST(CZWHistogramWnd, ReadOnlyWidgetIgnoresTheMouseAndHidesTheHandles) {
  QTemporaryDir dir;
  ASSERT_TRUE(jxtest::Convert({"-size", "8x8", "xc:gray", dir.filePath("g.png")}));
  CVXImage picture;
  ASSERT_TRUE(picture.LoadFile(jxtest::Wide(dir.filePath("g.png")).c_str()));
  Levels l;
  l.wnd.m_pImage = &picture;
  l.wnd.m_bEditable = false;
  int moved = 0;
  QObject::connect(&l.wnd, &CZWHistogramWnd::mouseMoveLine, [&] { ++moved; });
  Send(l.wnd, QEvent::MouseButtonPress, 200);
  Send(l.wnd, QEvent::MouseMove, 300);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(l.wnd.m_nBlackPoint, 0);
  jxtest::Rendered(l.wnd);  // counts the histogram
  auto darkInHandleBand = [&] {
    const QImage shown = jxtest::Rendered(l.wnd);
    int dark = 0;
    for (int y = shown.height() - 12; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 64;
    return dark;
  };
  EXPECT_EQ(darkInHandleBand(), 0);
  l.wnd.m_bEditable = true;
  EXPECT_GT(darkInHandleBand(), 20);
}

TEST(CZWHistogramWnd, MendedHandles) {
  {
    SCOPED_TRACE("black and white at one place part again");
    Levels l;
    l.wnd.m_nBlackPoint = 120;
    l.wnd.m_nWhitePoint = 120;
    const int midtone = l.wnd.m_nMidtonePos = 300;
    Send(l.wnd, QEvent::MouseButtonPress, 14 + 2 * 120);  // on them: a zero span, nothing moves
    EXPECT_EQ(l.wnd.m_nMidtonePos, midtone);
    EXPECT_EQ(l.wnd.m_nBlackPoint, 120);
    Send(l.wnd, QEvent::MouseButtonPress, 14 + 2 * 60);
    EXPECT_EQ(l.wnd.m_nBlackPoint, 60);
    l.wnd.m_nBlackPoint = 120;
    Send(l.wnd, QEvent::MouseButtonPress, 14 + 2 * 180);
    EXPECT_EQ(l.wnd.m_nWhitePoint, 180);
    EXPECT_EQ(l.wnd.m_nBlackPoint, 120);
  }
  {
    SCOPED_TRACE("a bar narrower than its margins does nothing");
    Levels l(20);
    int moved = 0;
    QObject::connect(&l.wnd, &CZWHistogramWnd::mouseMoveLine, [&] { ++moved; });
    Send(l.wnd, QEvent::MouseButtonPress, 10);
    EXPECT_EQ(moved, 0);
    jxtest::Rendered(l.wnd);
  }
}

TEST(CZWHistogramWnd, RandomMouseNeverLeavesTheLevels) {
  QRandomGenerator random(19);
  for (int round = 0; round < 40; ++round) {
    Levels l(random.bounded(5, 800));
    l.wnd.m_nMargin = random.bounded(0, 40);
    jxtest::RandomMouse(l.wnd, random, 200, [&] {
      ASSERT_GE(l.wnd.m_nBlackPoint, 0);
      ASSERT_LE(l.wnd.m_nWhitePoint, 255);
      ASSERT_LT(l.wnd.m_nBlackPoint, l.wnd.m_nWhitePoint);
      ASSERT_GE(l.wnd.m_nMidtonePos, 0);
      ASSERT_LE(l.wnd.m_nMidtonePos, CZWHistogramWnd::kMidtoneSteps);
    });
  }
}

TEST(CZWHistogramWnd, DrawsTheHistogramOnceThePictureIsCounted) {
  CVXImage picture;
  QTemporaryDir dir;
  ASSERT_TRUE(jxtest::Convert({"-seed", "5", "-size", "64x32", "plasma:", dir.filePath("g.png")}));
  ASSERT_TRUE(picture.LoadFile(jxtest::Wide(dir.filePath("g.png")).c_str()));
  CZWHistogramWnd wnd;
  wnd.resize(540, 120);
  auto painted = [&] {
    const QImage shown = jxtest::Rendered(wnd);
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) n += shown.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  EXPECT_EQ(painted(), 0);  // no picture: white
  wnd.m_pImage = &picture;
  jxtest::Rendered(wnd);  // counts
  EXPECT_GT(wnd.m_nHistogramPeak, 0);
  EXPECT_GT(painted(), 1000);
  wnd.m_nChannel = 1;
  wnd.Init();
  // Only the red curve, in red.
  const QImage shown = jxtest::Rendered(wnd);
  int red = 0, black = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      red += shown.pixel(x, y) == qRgb(255, 0, 0);
      black += shown.pixel(x, y) == qRgb(0, 0, 0);
    }
  EXPECT_GT(red, 1000);
  EXPECT_EQ(black, 0);
}
