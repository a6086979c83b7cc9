#include "CZWCurveWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "private/PictureEditors.h"

namespace {

constexpr int kNear = 20;  // pixels: points keep this far apart, and a click this near hits

QColor FromBgr(uint32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Writes one output level, skipping indexes outside the table; values are clamped bytes.
void SetLevel(uint8_t* levels, double x, double y) {
  const int i = int(x);
  if (i < 0 || i > 255) return;
  // A hair above the value, so that a level the line meets exactly is not truncated below it.
  levels[i] = uint8_t(std::clamp(int(std::trunc(y + 1e-9)), 0, 255));
}

}  // namespace

CZWCurveWnd::CZWCurveWnd(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < 256; ++i) m_ImageLevel[i] = uint8_t(i);
}

CZWCurveWnd::~CZWCurveWnd() = default;

void CZWCurveWnd::Init() {
  switch (m_nChannel) {
    case 0:
      std::fill(std::begin(m_bChannel), std::end(m_bChannel), true);
      std::fill(std::begin(m_ChannelColor), std::end(m_ChannelColor), 0x808080u);
      break;
    case 1:
      m_bChannel[0] = true, m_bChannel[1] = false, m_bChannel[2] = false;
      m_ChannelColor[0] = 0x323280;
      break;
    case 2:
      m_bChannel[0] = false, m_bChannel[1] = true, m_bChannel[2] = false;
      m_ChannelColor[1] = 0x328032;
      break;
    case 3:
      m_bChannel[0] = false, m_bChannel[1] = false, m_bChannel[2] = true;
      m_ChannelColor[2] = 0x803232;
      break;
    default:
      break;
  }
  m_Size = size();
}

float CZWCurveWnd::GetScaleHistogramWidth() const {
  return float(width() - 2 * m_nMargin) * 0.00390625f;
}

void CZWCurveWnd::GetImageLevel() {
  if (m_Points.isEmpty()) return;
  // The last pixel column and row are level 255 and 0, so the diagonal from corner to corner
  // is the identity.
  const int spanX = std::max(1, width() - 1), spanY = std::max(1, height() - 1);
  CCurveSpline spline(1.0, true);
  for (const QPoint& p : m_Points)
    spline.m_InPoints.append(QPointF(p.x() * 255 / spanX, 255 - p.y() * 255 / spanY));
  const QPointF first = spline.m_InPoints.first(), last = spline.m_InPoints.last();
  for (int i = 0; i < first.x(); ++i) SetLevel(m_ImageLevel, i, first.y());
  for (int i = int(last.x()); i <= 255; ++i) SetLevel(m_ImageLevel, i, last.y());
  spline.Sample();
  // Each level between the first and the last point takes the height of the drawn curve at
  // that level. A segment writes only the levels between its own two points, so every point
  // keeps its level even where a tight bend makes the curve turn back.
  const QVector<QPointF>& in = spline.m_InPoints;
  const QVector<QPointF>& out = spline.m_OutPoints;
  int start = 0;
  for (int i = 0; i + 1 < in.size(); ++i) {
    const int count = spline.SegmentSamples(in[i], in[i + 1]);
    const double from = in[i].x(), to = in[i + 1].x();
    for (int k = start; k < start + count && k < out.size(); ++k) {
      const QPointF a = out[k], b = k + 1 < start + count ? out[k + 1] : in[i + 1];
      if (a.x() == b.x()) continue;
      const double lo = std::max(std::min(a.x(), b.x()), from);
      const double hi = std::min(std::max(a.x(), b.x()), to);
      for (double x = std::ceil(lo); x < hi; ++x)
        SetLevel(m_ImageLevel, x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    }
    if (from < to) SetLevel(m_ImageLevel, from, in[i].y());
    start += count;
  }
}

void CZWCurveWnd::DrawGrid(QPainter* painter, const QRect& r) {
  painter->setPen(QPen(QColor(192, 192, 192, 255), 1.0, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
  for (int i = 1; i <= 9; ++i) {
    const int y = r.top() + r.height() * i / 10;
    painter->drawLine(r.left(), y, r.right(), y);
    const int x = r.left() + r.width() * i / 10;
    painter->drawLine(x, r.bottom(), x, r.top());
  }
  painter->drawLine(0, r.bottom(), r.right(), 0);
}

void CZWCurveWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRect r = rect();
  painter.fillRect(r, Qt::white);
  DrawGrid(&painter, r);

  if (!jxpicture::HistogramReady(this, m_pImage, m_HistogramR, m_HistogramG, m_HistogramB,
                                 m_HistogramGray, m_nHistogramPeak))
    return;
  if (m_Points.isEmpty()) m_Points = {QPoint(0, r.bottom()), QPoint(r.right(), 0)};

  // Bars.
  const float w = GetScaleHistogramWidth();
  const int base = r.bottom() - 2 * m_nMargin;
  const float s = float(base - r.top()) / float(m_nHistogramPeak);
  const int32_t* tables[4] = {m_HistogramR, m_HistogramG, m_HistogramB, m_HistogramGray};
  for (int t = 0; t < 4; ++t) {
    if (t < 3 ? !m_bChannel[t] : m_nShowGray == 0) continue;
    const QColor colour = t < 3 ? FromBgr(m_ChannelColor[t]) : QColor(128, 128, 128);
    for (int i = 0; i < 256; ++i) {
      const int x0 = int(m_nMargin + i * w), x1 = int(m_nMargin + i * w + w);
      const int y = int(base - tables[t][i] * s) + m_nMargin;
      painter.fillRect(QRect(QPoint(x0, y), QPoint(x1, r.bottom() - m_nMargin)), colour);
    }
  }

  // Curve.
  m_Spline.m_InPoints.clear();
  for (const QPoint& p : m_Points) m_Spline.m_InPoints.append(QPointF(p));
  m_Spline.m_dStep = 5.0;
  m_Spline.Sample();
  if (!m_Spline.m_OutPoints.isEmpty()) {
    QPainterPath path(m_Spline.m_OutPoints.first());
    for (int i = 1; i < m_Spline.m_OutPoints.size(); ++i) path.lineTo(m_Spline.m_OutPoints[i]);
    path.lineTo(QPointF(m_Points.last()));
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }

  // Handles.
  for (const QPoint& p : m_Points) {
    painter.fillRect(QRect(p - QPoint(4, 4), p + QPoint(4, 4)), Qt::black);
    painter.fillRect(QRect(p - QPoint(3, 3), p + QPoint(3, 3)), QColor(255, 255, 0));
  }
}

void CZWCurveWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->pos();
  // A click between two neighbours, clear of both and above the left one, adds a point.
  for (int i = 1; i < m_Points.size(); ++i) {
    if (at.x() > m_Points[i - 1].x() + kNear && at.x() < m_Points[i].x() - kNear && at.y() >= 1 &&
        at.y() < m_Points[i - 1].y()) {
      m_Points.insert(i, at);
      m_nSelected = i;
      m_bDragging = true;
      update();
    }
  }
  const QRect near(at.x() - kNear, at.y() - kNear, 2 * kNear, 2 * kNear);
  for (int i = 0; i < m_Points.size(); ++i) {
    if (near.contains(m_Points[i])) {
      m_nSelected = i;
      m_bDragging = true;
    }
  }
  emit mouseMoveLine();
}

void CZWCurveWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_bDragging = false;
}

void CZWCurveWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->pos();
  if (!rect().contains(at)) return;
  const int s = m_nSelected, n = m_Points.size();
  if (m_bDragging && s >= 0 && s < n) {
    if (s > 0 && s < n - 1) {
      // An inner point stops 20 px short of its neighbours.
      if (at.x() <= m_Points[s - 1].x() + kNear || at.x() >= m_Points[s + 1].x() - kNear)
        m_bDragging = false;
      else
        m_Points[s] = at;
    } else if (s == 0) {
      if (n == 1 || at.x() < m_Points[1].x() - kNear) m_Points[s] = at;
    } else if (at.x() > m_Points[s - 1].x() + kNear) {
      m_Points[s] = at;
    }
  }
  update();
  emit mouseMoveLine();
}

void CZWCurveWnd::resizeEvent(QResizeEvent* event) {
  m_Size = event->size();
  if (m_Size == m_PrevSize) return;
  // Scaled by last pixel to last pixel, so that points on the edges stay on them; a previous
  // size with no span (the first resize among them) is only recorded.
  const int oldX = m_PrevSize.width() - 1, oldY = m_PrevSize.height() - 1;
  if (oldX > 0 && oldY > 0) {
    const int newX = std::max(0, m_Size.width() - 1), newY = std::max(0, m_Size.height() - 1);
    for (QPoint& p : m_Points)
      p = QPoint(int(float(newX) * p.x() / float(oldX)), int(float(newY) * p.y() / float(oldY)));
  }
  m_PrevSize = m_Size;
}
