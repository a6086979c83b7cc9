#include <gtest/gtest.h>

#include <cmath>

#include "CCurveSpline.h"

namespace {

CCurveSpline Through(std::initializer_list<QPointF> points, double step) {
  CCurveSpline spline(step, true);
  spline.m_InPoints = QVector<QPointF>(points);
  spline.Sample();
  return spline;
}

}  // namespace

TEST(CCurveSpline, PassesThroughEveryPointSmoothly) {
  const CCurveSpline spline = Through({{0, 0}, {40, 90}, {100, 60}, {170, 200}, {255, 255}}, 0.01);
  const QVector<QPointF>& in = spline.m_InPoints;
  const QVector<QPointF>& out = spline.m_OutPoints;
  // Each segment starts at its point and has |dx| / step samples; the last point is left out.
  EXPECT_EQ(spline.SegmentSamples(in[0], in[1]), 4000);
  int start = 0;
  for (int i = 0; i + 1 < in.size(); ++i) {
    ASSERT_LT(start, out.size());
    EXPECT_NEAR(out[start].x(), in[i].x(), 1e-9) << i;
    EXPECT_NEAR(out[start].y(), in[i].y(), 1e-9) << i;
    start += spline.SegmentSamples(in[i], in[i + 1]);
  }
  EXPECT_EQ(start, out.size());
  // The curve's slope runs on through each inner point (no kink): the chords just before and
  // just after it point the same way (a polyline through the points would turn by 1 or more).
  start = 0;
  for (int i = 0; i + 2 < in.size(); ++i) {
    start += spline.SegmentSamples(in[i], in[i + 1]);
    const QPointF before = out[start] - out[start - 1], after = out[start + 1] - out[start];
    EXPECT_NEAR(before.y() / before.x(), after.y() / after.x(), 0.01) << i + 1;
  }
  // The control points solve B[i-1] + 4 B[i] + B[i+1] = 6 P[i], with the ends on the points.
  const QVector<QPointF>& b = spline.m_CtrlPoints;
  ASSERT_EQ(b.size(), in.size());
  EXPECT_EQ(b.first(), in.first());
  EXPECT_EQ(b.last(), in.last());
  for (int i = 1; i + 1 < in.size(); ++i) {
    const QPointF lhs = b[i - 1] + 4 * b[i] + b[i + 1];
    EXPECT_NEAR(lhs.x(), 6 * in[i].x(), 1e-9);
    EXPECT_NEAR(lhs.y(), 6 * in[i].y(), 1e-9);
  }
}

TEST(CCurveSpline, FewPointsAndTheAxis) {
  // Two points: a straight line, sampled along x.
  CCurveSpline line = Through({{10, 20}, {14, 40}}, 1.0);
  ASSERT_EQ(line.m_OutPoints.size(), 4);
  EXPECT_EQ(line.m_OutPoints[1], QPointF(11, 25));
  EXPECT_EQ(line.m_OutPoints[3], QPointF(13, 35));
  // Along y the count comes from the y extent; a segment shorter than a step gives one sample.
  line.m_bAxisX = false;
  line.Sample();
  EXPECT_EQ(line.m_OutPoints.size(), 20);
  line.m_InPoints = {{0, 0}, {0.5, 0.5}};
  line.Sample();
  EXPECT_EQ(line.m_OutPoints.size(), 1);
  // Three points: the middle control point has its closed form.
  const CCurveSpline three = Through({{0, 0}, {10, 10}, {20, 0}}, 1.0);
  EXPECT_EQ(three.m_CtrlPoints[1], QPointF(10, 15));
  EXPECT_EQ(three.m_OutPoints.size(), 20);
  // One point is the output; none gives none; a step of 0 samples each segment once.
  EXPECT_EQ(Through({{3, 4}}, 1.0).m_OutPoints, QVector<QPointF>({{3, 4}}));
  EXPECT_TRUE(Through({}, 1.0).m_OutPoints.isEmpty());
  EXPECT_EQ(Through({{0, 0}, {100, 100}, {200, 0}}, 0.0).m_OutPoints.size(), 2);
}
