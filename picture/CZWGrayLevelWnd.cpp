#include "CZWGrayLevelWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "private/PictureEditors.h"

CZWGrayLevelWnd::CZWGrayLevelWnd(QWidget* parent) : QWidget(parent) {}

CZWGrayLevelWnd::~CZWGrayLevelWnd() = default;

float CZWGrayLevelWnd::GetScaleHistogramWidth() const {
  return float(width() - 2 * m_nMargin) * 0.00390625f;
}

void CZWGrayLevelWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRect r = rect();
  painter.fillRect(r, Qt::white);
  const float s = GetScaleHistogramWidth();

  const int n = width() - 2 * m_nMargin;
  if (n > 0) {
    double low[3], step[3];
    for (int c = 0; c < 3; ++c) {
      low[c] = (m_LowColor >> (8 * c)) & 0xff;
      step[c] = (double((m_HighColor >> (8 * c)) & 0xff) - low[c]) / n;
    }
    // Two pixels wide, one pixel further right each column.
    QRect column(QPoint(m_nMargin, m_nMargin), QPoint(m_nMargin + 1, r.bottom() - 14));
    for (int i = 0; i < n; ++i) {
      painter.fillRect(column, QColor(int(i * step[0] + low[0]), int(i * step[1] + low[1]),
                                      int(i * step[2] + low[2]), 255));
      column.translate(1, 0);
    }
  }
  jxpicture::DrawLevelHandle(painter, r, int(m_nLowLevel * s + 14), Qt::black);
  jxpicture::DrawLevelHandle(painter, r, int(m_nHighLevel * s + 14), Qt::white);
}

void CZWGrayLevelWnd::MoveHandle(int pointerX) {
  const float s = GetScaleHistogramWidth();
  if (!(s > 0)) return;  // too narrow to hold a level scale
  const int x = jxpicture::ScaleX(pointerX, width(), m_nMargin);
  const int lx = int(m_nLowLevel * s), hx = int(m_nHighLevel * s);
  const int dL = std::abs(lx - x), dH = std::abs(hx - x);
  if (lx == hx && x != lx) {
    // Both handles at one place: the side of the pointer decides, so they can part again.
    (x < lx ? m_nLowLevel : m_nHighLevel) = int(x / s);
  } else if (dH > dL) {
    m_nLowLevel = int(x / s);
  } else if (dH < dL) {
    m_nHighLevel = int(x / s);
  }
  m_nLowLevel = std::clamp(m_nLowLevel, 0, 255);
  m_nHighLevel = std::clamp(m_nHighLevel, 0, 255);
  update();
  emit mouseMoveLine();
}

void CZWGrayLevelWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MoveHandle(event->pos().x());
}

void CZWGrayLevelWnd::mouseMoveEvent(QMouseEvent* event) { MoveHandle(event->pos().x()); }

void CZWGrayLevelWnd::mouseReleaseEvent(QMouseEvent*) {}

void CZWGrayLevelWnd::resizeEvent(QResizeEvent*) {}
