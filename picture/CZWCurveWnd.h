#pragma once
// The tone-curve editor: the histogram of a picture behind a dotted grid, a smooth curve
// through draggable control points, and the 256-entry table of output levels it stands for.
// Hosts read and write the public fields directly; after each mouseMoveLine they call
// GetImageLevel and apply m_ImageLevel to their picture.
#include <QPoint>
#include <QSize>
#include <QVector>
#include <QWidget>
#include <cstdint>

#include "CCurveSpline.h"
#include "jxcore_export.h"

class CVXImage;
class QPainter;

class JXCORE_EXPORT CZWCurveWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CZWCurveWnd(QWidget* parent = nullptr);
  ~CZWCurveWnd() override;

  // Applies m_nChannel: 0 shows all three bars grey; 1, 2, 3 only the red, green or blue bars
  // in their own colour. Records the widget's size.
  void Init();
  // Recomputes m_ImageLevel from the points. The untouched diagonal gives the identity table.
  void GetImageLevel();
  // The width of one histogram bar: (width - 2 x margin) / 256.
  float GetScaleHistogramWidth() const;
  void DrawGrid(QPainter* painter, const QRect& r);

  CVXImage* m_pImage = nullptr;  // not owned; its histogram is shown
  QVector<QPoint> m_Points;      // control points in widget pixels, increasing x
  CCurveSpline m_Spline{0.1, true};
  int32_t m_HistogramR[256] = {};
  int32_t m_HistogramG[256] = {};
  int32_t m_HistogramB[256] = {};
  int32_t m_HistogramGray[256] = {};
  int32_t m_nHistogramPeak = 0;  // 0: not counted yet (set it to 0 for a new picture)
  int32_t m_nChannel = 0;        // 0 RGB, 1 red, 2 green, 3 blue
  uint32_t m_ChannelColor[3] = {0x808080, 0x808080, 0x808080};  // 0x00BBGGRR
  bool m_bChannel[3] = {true, true, true};
  int32_t m_nShowGray = 0;  // not 0: the gray bars are drawn too
  int32_t m_nMargin = 0;
  QSize m_Size{0, 0};
  int32_t m_nSelected = -1;
  bool m_bDragging = false;
  uint8_t m_ImageLevel[256];  // output level per input level; the identity at first
  QSize m_PrevSize{0, 0};     // the size the points were last scaled to

 Q_SIGNALS:
  void mouseMoveLine();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
