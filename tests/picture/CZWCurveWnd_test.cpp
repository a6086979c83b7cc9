// The tone-curve editor: the level table, the click rules, resizing and painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CCurveSpline.h"
#include "CVXImage.h"
#include "CZWCurveWnd.h"
#include "PictureFixtures.h"
#include "PictureTestUtil.h"

namespace {

// A 256 x 256 editor: widget x is level x, widget y is 255 - level y.
struct Editor {
  CZWCurveWnd wnd;
  Editor(int w = 256, int h = 256) {
    wnd.resize(w, h);
    wnd.show();
  }
};

class CurveWithPicture : public jxtest::PictureFolderTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Folder().isValid());
    ASSERT_TRUE(jxtest::Convert({"-seed", "3", "-size", "60x40", "plasma:", Path("plasma.png")}));
  }
};

}  // namespace

TEST_F(CurveWithPicture, AFreshEditorShowsTheDiagonalAndGivesTheIdentity) {
  for (QSize size : {QSize(256, 256), QSize(300, 180), QSize(97, 61)}) {
    SCOPED_TRACE(size.width());
    CVXImage picture;
    ASSERT_TRUE(picture.LoadFile(jxtest::Wide(Path("plasma.png")).c_str()));
    CZWCurveWnd wnd;
    wnd.resize(size);
    wnd.m_pImage = &picture;
    wnd.Init();
    EXPECT_EQ(wnd.m_Size, size);
    jxtest::Rendered(wnd);  // counts the histogram
    EXPECT_GT(wnd.m_nHistogramPeak, 0);
    const QImage shown = jxtest::Rendered(wnd);
    ASSERT_EQ(wnd.m_Points,
              QVector<QPoint>({QPoint(0, size.height() - 1), QPoint(size.width() - 1, 0)}));
    // Yellow handles at the two corners.
    EXPECT_TRUE(jxtest::SameRgb(shown.pixel(1, size.height() - 2), QColor(255, 255, 0)));
    EXPECT_TRUE(jxtest::SameRgb(shown.pixel(size.width() - 2, 1), QColor(255, 255, 0)));
    wnd.GetImageLevel();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(wnd.m_ImageLevel[i], i) << i;
  }
}

TEST(CZWCurveWnd, WithoutAPictureOnlyTheGridShows) {
  Editor e;
  const QImage shown = jxtest::Rendered(e.wnd);
  EXPECT_TRUE(e.wnd.m_Points.isEmpty());
  int white = 0, grid = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const QRgb p = shown.pixel(x, y);
      ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;  // no colour
      (qRed(p) == 255 ? white : grid)++;
    }
  EXPECT_GT(grid, 500);
  EXPECT_GT(white, 256 * 256 / 2);
}

TEST(CZWCurveWnd, LevelTableRows) {
  struct Row {
    const char* what;
    QVector<QPoint> points;  // widget pixels of a 256 x 256 editor
  } rows[] = {
      {"first point at 40, 10", {{40, 245}, {255, 0}}},
      {"a falling line", {{0, 0}, {255, 255}}},
      {"a short ramp", {{100, 200}, {130, 60}}},
      {"a steep ramp", {{10, 250}, {20, 5}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Editor e;
    e.wnd.m_Points = r.points;
    e.wnd.GetImageLevel();
    const int x0 = r.points[0].x(), y0 = 255 - r.points[0].y();
    const int x1 = r.points[1].x(), y1 = 255 - r.points[1].y();
    for (int i = 0; i < 256; ++i) {
      // The line's height at i, truncated: exact in integers, as every value is positive.
      const int expected = i < x0    ? y0
                           : i >= x1 ? y1
                                     : (y0 * (x1 - x0) + (y1 - y0) * (i - x0)) / (x1 - x0);
      ASSERT_EQ(e.wnd.m_ImageLevel[i], expected) << i;
    }
  }
}

TEST(CZWCurveWnd, TheTableFollowsTheDrawnCurve) {
  // A bent curve: the level at x is the curve's height at x, not the height of the x-th sample.
  Editor e;
  e.wnd.m_Points = {{0, 255}, {80, 60}, {180, 200}, {255, 0}};
  e.wnd.GetImageLevel();
  CCurveSpline fine(0.001, true);
  for (const QPoint& p : e.wnd.m_Points) fine.m_InPoints.append(QPointF(p.x(), 255 - p.y()));
  fine.Sample();
  fine.m_OutPoints.append(fine.m_InPoints.last());
  int checked = 0;
  for (int k = 0; k + 1 < fine.m_OutPoints.size(); ++k) {
    const QPointF a = fine.m_OutPoints[k], b = fine.m_OutPoints[k + 1];
    ASSERT_LT(a.x(), b.x());  // this curve is a function of x
    for (double x = std::ceil(a.x()); x < b.x(); ++x, ++checked)
      EXPECT_NEAR(e.wnd.m_ImageLevel[int(x)], std::clamp(a.y(), 0.0, 255.0), 1.5) << x;
  }
  EXPECT_EQ(checked, 255);
}

TEST(CZWCurveWnd, PointsKeepTheirLevelsWhereTheCurveTurnsBack) {
  // Points close in x and far in y: the curve overshoots and loops, the table must not.
  Editor e(512, 512);
  e.wnd.m_Points = {{0, 511}, {20, 40}, {200, 400}, {508, 6}, {511, 0}};
  e.wnd.GetImageLevel();
  for (const QPoint& p : e.wnd.m_Points) {
    const int x = p.x() * 255 / 511, y = 255 - p.y() * 255 / 511;
    EXPECT_EQ(e.wnd.m_ImageLevel[x], y) << x;
  }
}

TEST(CZWCurveWnd, ClicksInsertSelectAndDrag) {
  Editor e;
  e.wnd.m_Points = {{0, 255}, {255, 0}};
  int moved = 0;
  QObject::connect(&e.wnd, &CZWCurveWnd::mouseMoveLine, [&] { ++moved; });
  struct Row {
    const char* what;
    QPoint at;
    int points;    // afterwards
    int selected;  // afterwards
  } rows[] = {
      {"within 20 px of the first point: no insert, selected", {15, 240}, 2, 0},
      {"below the left neighbour: no insert", {100, 256 - 1}, 2, 0},
      {"between and above: inserted and selected", {128, 128}, 3, 1},
      {"within 20 px of the new point", {140, 60}, 3, 1},
      {"between the first and the new point", {60, 100}, 4, 1},
      {"in the square of the last point", {240, 15}, 4, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    jxtest::SendMouse(e.wnd, QEvent::MouseButtonPress, r.at);
    jxtest::SendMouse(e.wnd, QEvent::MouseButtonRelease, r.at);
    EXPECT_EQ(e.wnd.m_Points.size(), r.points);
    EXPECT_EQ(e.wnd.m_nSelected, r.selected);
  }
  EXPECT_EQ(moved, 6);
  jxtest::SendMouse(e.wnd, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton);
  EXPECT_EQ(moved, 6);

  // Dragging the inner point at (128, 128) towards its right neighbour (255, 0): it follows
  // until 20 px short of it, then the drag ends there.
  ASSERT_EQ(e.wnd.m_Points[2], QPoint(128, 128));
  jxtest::SendMouse(e.wnd, QEvent::MouseButtonPress, {128, 128});
  EXPECT_EQ(e.wnd.m_nSelected, 2);
  jxtest::SendMouse(e.wnd, QEvent::MouseMove, {200, 90});
  EXPECT_EQ(e.wnd.m_Points[2], QPoint(200, 90));
  jxtest::SendMouse(e.wnd, QEvent::MouseMove, {235, 80});
  EXPECT_EQ(e.wnd.m_Points[2], QPoint(200, 90));
  EXPECT_FALSE(e.wnd.m_bDragging);
  jxtest::SendMouse(e.wnd, QEvent::MouseMove, {210, 80});
  EXPECT_EQ(e.wnd.m_Points[2], QPoint(200, 90));
  // The last point moves only while clear of its left neighbour.
  jxtest::SendMouse(e.wnd, QEvent::MouseButtonPress, {250, 5});
  jxtest::SendMouse(e.wnd, QEvent::MouseMove, {230, 10});
  EXPECT_EQ(e.wnd.m_Points.last(), QPoint(230, 10));
  jxtest::SendMouse(e.wnd, QEvent::MouseMove, {215, 10});
  EXPECT_EQ(e.wnd.m_Points.last(), QPoint(230, 10));
  // Moves outside the widget do nothing at all.
  const int before = moved;
  jxtest::SendMouse(e.wnd, QEvent::MouseMove, {300, 10});
  EXPECT_EQ(moved, before);
}

TEST(CZWCurveWnd, ResizingScalesThePoints) {
  CZWCurveWnd wnd;
  wnd.m_Points = {{0, 255}, {10, 20}, {100, 200}, {254, 3}, {255, 0}};
  wnd.resize(256, 256);
  wnd.show();  // the first resize only records the size
  EXPECT_EQ(wnd.m_Points[1], QPoint(10, 20));
  EXPECT_EQ(wnd.m_PrevSize, QSize(256, 256));
  wnd.resize(512, 512);
  EXPECT_EQ(wnd.m_Points,
            QVector<QPoint>(
                {{0, 511}, {20, 40}, {200, 400}, {508, 6}, {511, 0}}));  // edges stay on the edges
  wnd.GetImageLevel();
  EXPECT_EQ(wnd.m_ImageLevel[0], 0);
  EXPECT_EQ(wnd.m_ImageLevel[255], 255);
  // Degenerate sizes divide by nothing: a size without a span is only recorded.
  wnd.resize(1, 1);
  EXPECT_EQ(wnd.m_Points, QVector<QPoint>(5, QPoint(0, 0)));
  wnd.GetImageLevel();
  wnd.m_Points = {{0, 0}, {1, 1}};
  wnd.resize(300, 300);
  EXPECT_EQ(wnd.m_Points, QVector<QPoint>({{0, 0}, {1, 1}}));
}

TEST(CZWCurveWnd, ChannelsChooseBarsAndColours) {
  CZWCurveWnd wnd;
  struct Row {
    int channel;
    bool on[3];
    uint32_t colour;  // of the one channel shown
  } rows[] = {{1, {true, false, false}, 0x323280},
              {2, {false, true, false}, 0x328032},
              {3, {false, false, true}, 0x803232}};
  for (const Row& r : rows) {
    wnd.m_nChannel = r.channel;
    wnd.Init();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(wnd.m_bChannel[c], r.on[c]);
    EXPECT_EQ(wnd.m_ChannelColor[r.channel - 1], r.colour);
  }
  wnd.m_nChannel = 0;
  wnd.Init();
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(wnd.m_bChannel[c]);
    EXPECT_EQ(wnd.m_ChannelColor[c], 0x808080u);
  }
}
