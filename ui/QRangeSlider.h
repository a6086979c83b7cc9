#pragma once
// A horizontal slider with two handles that pick a sub-range (lower to upper) of a whole range
// (minimum to maximum). Either handle can be dragged, or the span between them to move the
// sub-range as a whole. The span's length is written on it as time, so hosts give the values
// in milliseconds (a cut of a media file).
#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QWidget>

#include "jxcore_export.h"

class QIcon;

class JXCORE_EXPORT QRangeSlider : public QWidget {
  Q_OBJECT

 public:
  explicit QRangeSlider(QWidget* parent = nullptr);

  // The stored values (the first two names are spelled so).
  int GetMinimun() const { return m_nMinimum; }
  int GetMaximun() const { return m_nMaximum; }
  int GetLowerValue() const { return m_nLowerValue; }
  int GetUpperValue() const { return m_nUpperValue; }

  void SetMinimum(int value) { setMinimum(value); }
  void SetMaximum(int value) { setMaximum(value); }
  // The range as asked (either order), both handles at its ends; one signal for each value
  // that changed.
  void SetRange(int minimum, int maximum);
  // Clamped like the slots, without a signal or a repaint.
  void setLower(int value);
  void setUpper(int value);

  // A handle whose left edge is at x.
  QRectF handleRect(int x) const;
  // The track length the handles travel: the width less both handles and 4 pixels.
  int validLength() const;

  QRectF LowerHandleRect() const { return m_LowerRect; }
  QRectF UpperHandleRect() const { return m_UpperRect; }
  QRectF SpanRect() const { return m_SpanRect; }

 Q_SIGNALS:
  void lowerValueChanged(int value);
  void upperValueChanged(int value);
  void ReleaseSlide(bool lower, bool upper);
  void rangeChanged(int minimum, int maximum);

 public Q_SLOTS:
  // Clamped to the range and never past the other handle; the signal comes even when the
  // value stays.
  void setLowerValue(int value);
  void setUpperValue(int value);
  // A minimum above the maximum (or a maximum below the minimum) swaps the two. Both handles
  // then go to the range's ends.
  void setMinimum(int value);
  void setMaximum(int value);
  void Recalclayout();
  void RecalcRect();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int ClampLower(int value) const;
  int ClampUpper(int value) const;
  // The value under a handle left edge of x pixels from the track's start, cut toward zero;
  // the minimum when the track has no length.
  int ValueAt(double x) const;
  long long Span() const;
  // Both handles to the range's ends, with their signals, then rangeChanged.
  void HandlesToTheEnds();

  float m_fHandleFactor = 0.5f;
  int m_nBarHeight = 30;
  int m_nHandleWidth = 15;
  int m_nHandleHeight = 30;
  QRectF m_LowerRect, m_UpperRect, m_SpanRect, m_TrackRect;
  QPoint m_LastSpanPos{0, 0};
  bool m_bDragSpan = false, m_bDragLower = false, m_bDragUpper = false;
  int m_nMinimum = 0, m_nMaximum = 100;
  int m_nLowerValue = 0, m_nUpperValue = 100;
  QColor m_SpanColor{30, 144, 255};
  QColor m_DisabledSpanColor{Qt::darkGray};
  QColor m_CurSpanColor{30, 144, 255};
  // The core's cached icons; null when a picture is missing.
  QIcon* m_pIconSplitLR;
  QIcon* m_pIconSplitL;
  QIcon* m_pIconSplitR;
};
