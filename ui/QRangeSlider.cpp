#include "QRangeSlider.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CJXCore.h"
#include "Rounding.h"
#include "TextFormat.h"

namespace {

int ClampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

QRect WholePixels(const QRectF& r) {
  const int left = RoundToInt(r.left()), top = RoundToInt(r.top());
  return QRect(left, top, RoundToInt(r.right()) - left, RoundToInt(r.bottom()) - top);
}

void PaintIcon(QPainter& painter, const QIcon* icon, const QRectF& place) {
  if (icon) icon->paint(&painter, WholePixels(place), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

}  // namespace

QRangeSlider::QRangeSlider(QWidget* parent) : QWidget(parent) {
  m_nHandleWidth = static_cast<int>(static_cast<float>(m_nBarHeight) * m_fHandleFactor);
  m_nHandleHeight = m_nBarHeight;
  m_pIconSplitLR = gJXCore.GetIcon(":/res/SVG/splitLR.svg");
  m_pIconSplitL = gJXCore.GetIcon(":/res/SVG/splitL.svg");
  m_pIconSplitR = gJXCore.GetIcon(":/res/SVG/splitR.svg");
  setMouseTracking(true);
  RecalcRect();
}

// Differences of two values need 64 bits: a whole int range has a span past INT_MAX.
long long QRangeSlider::Span() const { return static_cast<long long>(m_nMaximum) - m_nMinimum; }

int QRangeSlider::ClampLower(int value) const {
  return std::clamp(value, m_nMinimum, std::clamp(m_nUpperValue, m_nMinimum, m_nMaximum));
}

int QRangeSlider::ClampUpper(int value) const {
  return std::clamp(value, std::clamp(m_nLowerValue, m_nMinimum, m_nMaximum), m_nMaximum);
}

int QRangeSlider::ValueAt(double x) const {
  const int length = validLength();
  if (length <= 0) return m_nMinimum;
  return ClampToInt(
      static_cast<long long>(std::trunc(x / length * static_cast<double>(Span()) + m_nMinimum)));
}

void QRangeSlider::setLower(int value) { m_nLowerValue = ClampLower(value); }

void QRangeSlider::setUpper(int value) { m_nUpperValue = ClampUpper(value); }

void QRangeSlider::setLowerValue(int value) {
  setLower(value);
  emit lowerValueChanged(m_nLowerValue);
  update();
}

void QRangeSlider::setUpperValue(int value) {
  setUpper(value);
  emit upperValueChanged(m_nUpperValue);
  update();
}

void QRangeSlider::setMinimum(int value) {
  if (value > m_nMaximum) {
    m_nMinimum = m_nMaximum;
    m_nMaximum = value;
  } else {
    m_nMinimum = value;
  }
  HandlesToTheEnds();
}

void QRangeSlider::setMaximum(int value) {
  if (value < m_nMinimum) {
    m_nMaximum = m_nMinimum;
    m_nMinimum = value;
  } else {
    m_nMaximum = value;
  }
  HandlesToTheEnds();
}

void QRangeSlider::HandlesToTheEnds() {
  update();
  setLowerValue(m_nMinimum);
  setUpperValue(m_nMaximum);
  emit rangeChanged(m_nMinimum, m_nMaximum);
}

void QRangeSlider::SetRange(int minimum, int maximum) {
  // Not setMinimum then setMaximum: a new minimum past the old maximum would swap with it and
  // leave that maximum as the minimum, and every signal would come twice.
  if (minimum > maximum) std::swap(minimum, maximum);
  const bool rangeMoved = minimum != m_nMinimum || maximum != m_nMaximum;
  const bool lowerMoved = minimum != m_nLowerValue, upperMoved = maximum != m_nUpperValue;
  m_nMinimum = m_nLowerValue = minimum;
  m_nMaximum = m_nUpperValue = maximum;
  update();
  if (lowerMoved) emit lowerValueChanged(m_nLowerValue);
  if (upperMoved) emit upperValueChanged(m_nUpperValue);
  if (rangeMoved) emit rangeChanged(m_nMinimum, m_nMaximum);
}

void QRangeSlider::Recalclayout() {
  m_nHandleHeight = m_nBarHeight;
  m_nHandleWidth = static_cast<int>(static_cast<float>(m_nBarHeight) * m_fHandleFactor);
  RecalcRect();
}

QRectF QRangeSlider::handleRect(int x) const {
  return QRectF(x, (height() - m_nHandleHeight) / 2, m_nHandleWidth, m_nHandleHeight);
}

int QRangeSlider::validLength() const { return width() - (2 * m_nHandleWidth + 4); }

void QRangeSlider::RecalcRect() {
  const float length = static_cast<float>(validLength());
  const long long span = Span();
  // An empty range keeps both handles at the start of the track.
  const auto offset = [&](int value) {
    if (span <= 0) return 0.0f;
    return static_cast<float>(static_cast<long long>(value) - m_nMinimum) /
           static_cast<float>(span) * length;
  };
  m_LowerRect = handleRect(static_cast<int>(offset(m_nLowerValue) + 2));
  m_UpperRect = handleRect(static_cast<int>(offset(m_nUpperValue) + 2 + m_nHandleWidth));
  m_TrackRect = QRectF(2, (height() - m_nBarHeight) / 2, width() - 4, m_nBarHeight);
  m_SpanRect = m_TrackRect;
  m_SpanRect.setLeft(m_LowerRect.right() + 0.5);
  m_SpanRect.setRight(m_UpperRect.left() - 0.5);
}

void QRangeSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  RecalcRect();
  const int x = event->x(), h = m_nHandleWidth;
  // A track without length moves nothing.
  const bool canMove = validLength() > 0;
  if (m_LowerRect.contains(event->pos())) {
    m_bDragLower = true;
    m_bDragUpper = false;
    const int old = m_nLowerValue;
    if (canMove) setLower(ValueAt(x - h / 2 - 2));
    if (m_nLowerValue != old) emit lowerValueChanged(m_nLowerValue);
  } else if (m_UpperRect.contains(event->pos())) {
    m_bDragUpper = true;
    const int old = m_nUpperValue;
    if (canMove) setUpper(ValueAt(x - h / 2 - h - 2));
    if (m_nUpperValue != old) emit upperValueChanged(m_nUpperValue);
  } else if (m_SpanRect.contains(event->pos())) {
    m_bDragSpan = true;
    m_LastSpanPos = event->pos();
  } else {
    return;
  }
  update();
}

void QRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  RecalcRect();
  const int x = event->x(), h = m_nHandleWidth;
  const int length = validLength();
  if (length <= 0) return;
  if (m_bDragLower) {
    const bool past = x + h / 2 > static_cast<int>(m_UpperRect.left());
    setLowerValue(past ? m_nUpperValue : ValueAt(x - h / 2 - 2));
  } else if (m_bDragUpper) {
    const bool clear = x >= static_cast<int>(m_LowerRect.left()) + 1.5 * h;
    setUpperValue(clear ? ValueAt(x - h / 2 - h - 2) : m_nLowerValue);
  } else if (m_bDragSpan) {
    const long long dx = x - m_LastSpanPos.x();
    const long long d = dx * Span() / length;
    const long long w = static_cast<long long>(m_nUpperValue) - m_nLowerValue;
    if (dx >= 1 && m_nUpperValue < m_nMaximum) {
      const long long u = std::min<long long>(m_nUpperValue + d, m_nMaximum);
      setUpperValue(ClampToInt(u));
      setLowerValue(ClampToInt(u - w));
    } else if (dx < 0 && m_nLowerValue > m_nMinimum) {
      const long long l = std::max<long long>(m_nLowerValue + d, m_nMinimum);
      setLowerValue(ClampToInt(l));
      setUpperValue(ClampToInt(l + w));
    }
    // Moves shorter than one value add up until they move the span.
    if (d != 0) m_LastSpanPos = event->pos();
  }
}

void QRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (m_bDragLower)
    emit ReleaseSlide(true, false);
  else if (m_bDragUpper)
    emit ReleaseSlide(false, true);
  else if (m_bDragSpan)
    emit ReleaseSlide(true, true);
  m_bDragLower = m_bDragUpper = m_bDragSpan = false;
}

void QRangeSlider::paintEvent(QPaintEvent*) {
  Recalclayout();
  QPainter painter(this);
  painter.setPen(QPen(Qt::gray, 0.8));
  painter.setBrush(QColor(208, 208, 208));
  painter.drawRoundedRect(m_TrackRect, 1, 1, Qt::AbsoluteSize);

  painter.setPen(Qt::darkGray);
  painter.setBrush(m_CurSpanColor);
  painter.drawRect(m_SpanRect);
  const long long chosen = static_cast<long long>(m_nUpperValue) - m_nLowerValue;
  if (chosen > 0 && chosen < Span()) {
    painter.setPen(Qt::white);
    painter.drawText(m_SpanRect, Qt::AlignCenter,
                     SecondToLenStr(static_cast<float>(chosen / 1000)));
  }

  painter.setPen(Qt::darkGray);
  painter.setBrush(QColor(250, 250, 250));
  painter.drawRect(m_LowerRect);
  painter.drawRect(m_UpperRect);
  PaintIcon(painter, m_nLowerValue > m_nMinimum ? m_pIconSplitLR : m_pIconSplitR, m_LowerRect);
  PaintIcon(painter, m_nUpperValue < m_nMaximum ? m_pIconSplitLR : m_pIconSplitL, m_UpperRect);
}

void QRangeSlider::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    m_CurSpanColor = isEnabled() ? m_SpanColor : m_DisabledSpanColor;
    update();
  }
  QWidget::changeEvent(event);
}
