#include "CCurveSpline.h"

#include <cmath>
#include <cstdlib>

int CCurveSpline::SegmentSamples(const QPointF& from, const QPointF& to) const {
  const double extent = m_bAxisX ? to.x() - from.x() : to.y() - from.y();
  const double k = m_dStep > 0 ? std::trunc(extent / m_dStep) : 0;
  // Far beyond any curve a widget draws; keeps a degenerate step from sampling forever.
  const double n = std::min(std::fabs(k), 1e6);
  return n < 1 ? 1 : int(n);
}

void CCurveSpline::CalcControlPoints() {
  const int n = m_InPoints.size();
  const QVector<QPointF>& P = m_InPoints;
  if (n < 3) return;
  if (n == 3) {
    m_CtrlPoints = {P[0], (6 * P[1] - P[0] - P[2]) / 4, P[2]};
    return;
  }
  // B[i-1] + 4 B[i] + B[i+1] = 6 P[i] for the inner points, with the ends fixed at P.
  QVector<double> diag(n, 4.0);
  QVector<QPointF> d(n);
  for (int i = 1; i <= n - 2; ++i) d[i] = 6 * P[i];
  d[1] -= P[0];
  d[n - 2] -= P[n - 1];
  for (int i = 2; i <= n - 2; ++i) {
    const double m = 1.0 / diag[i - 1];
    diag[i] -= m;
    d[i] -= m * d[i - 1];
  }
  m_CtrlPoints.resize(n);
  m_CtrlPoints[0] = P[0];
  m_CtrlPoints[n - 1] = P[n - 1];
  m_CtrlPoints[n - 2] = d[n - 2] / diag[n - 2];
  for (int i = n - 3; i >= 1; --i) m_CtrlPoints[i] = (d[i] - m_CtrlPoints[i + 1]) / diag[i];
}

void CCurveSpline::Sample() {
  m_OutPoints.clear();
  const int n = m_InPoints.size();
  const QVector<QPointF>& P = m_InPoints;
  if (n == 1) {
    m_OutPoints.append(P[0]);
    return;
  }
  if (n == 2) {
    const int N = SegmentSamples(P[0], P[1]);
    for (int j = 0; j < N; ++j) {
      const double t = double(j) / N;
      m_OutPoints.append((1 - t) * P[0] + t * P[1]);
    }
    return;
  }
  if (n < 3) return;
  CalcControlPoints();
  const QVector<QPointF>& B = m_CtrlPoints;
  for (int i = 0; i + 1 < n; ++i) {
    const QPointF c1 = (2 * B[i] + B[i + 1]) / 3, c2 = (B[i] + 2 * B[i + 1]) / 3;
    const int N = SegmentSamples(P[i], P[i + 1]);
    for (int j = 0; j < N; ++j) {
      const double t = double(j) / N, u = 1 - t;
      m_OutPoints.append(u * u * u * P[i] + 3 * u * u * t * c1 + 3 * u * t * t * c2 +
                         t * t * t * P[i + 1]);
    }
  }
}
