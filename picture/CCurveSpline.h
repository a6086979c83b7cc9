#pragma once
// An interpolating uniform cubic B-spline: the curve passes through every input point, and
// Sample writes it out as a polyline.
#include <QPointF>
#include <QVector>

#include "jxcore_export.h"

class JXCORE_EXPORT CCurveSpline {
 public:
  explicit CCurveSpline(double step = 0.1, bool axisX = true) : m_dStep(step), m_bAxisX(axisX) {}

  // The B-spline control points of the input points (three or more; fewer leave them alone).
  void CalcControlPoints();
  // Fills the output from scratch: each segment from one input point to the next in samples
  // `step` apart along the axis (at least one), without the segment's end point; so the last
  // input point itself is not in the output.
  void Sample();
  // How many samples Sample gives the segment from one input point to the next.
  int SegmentSamples(const QPointF& from, const QPointF& to) const;

  double m_dStep;  // distance between samples along the axis
  bool m_bAxisX;   // true: a segment's sample count comes from its x extent, false: from its y
  QVector<QPointF> m_InPoints;
  QVector<QPointF> m_CtrlPoints;
  QVector<QPointF> m_OutPoints;
};
