#pragma once
// The input-levels editor: the histogram of a picture as smooth filled curves, with handles
// for the black point, the white point and the midtone under it. Hosts read m_nBlackPoint,
// m_nWhitePoint and the midtone (GetMidtones, or m_fMidtoneGamma) after each mouseMoveLine.
// Every mouse event keeps the levels in 0 to 255 with the black point below the white point,
// and the midtone position in 0 to 989.
#include <QColor>
#include <QWidget>
#include <cstdint>

#include "jxcore_export.h"

class CVXImage;

class JXCORE_EXPORT CZWHistogramWnd : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMidtoneSteps = 989;

  explicit CZWHistogramWnd(QWidget* parent = nullptr);
  ~CZWHistogramWnd() override;

  // Applies m_nChannel: 0 all three curves in black; 1, 2, 3 only red, green or blue in its
  // own colour.
  void Init();
  // The gamma of the midtone position: from 9.9883 at position 0 through 1 near the middle
  // to 0.1 at 989.
  float GetMidtones() const;
  int GetPos() const { return m_nMidtonePos; }
  int GetRangeMin() const { return m_nRangeMin; }
  int GetRangeMax() const { return m_nRangeMax; }
  int GetRangeSize() const { return m_nRangeMax - m_nRangeMin; }
  void SetRange(int a, int b);
  // Takes the position only when it lies in the range.
  void SetPos(int position);
  // Pixels per level: (width - 2 x margin) / 256.
  float GetScaleHistogramWidth() const;
  // Pixels per midtone step between the black and the white point.
  float GetScaleMidtonesWidth() const;

  CVXImage* m_pImage = nullptr;  // not owned
  int32_t m_HistogramR[256] = {};
  int32_t m_HistogramG[256] = {};
  int32_t m_HistogramB[256] = {};
  int32_t m_HistogramGray[256] = {};
  int32_t m_nHistogramPeak = 0;  // 0: not counted yet
  int32_t m_nChannel = 0;        // 0 RGB, 1 red, 2 green, 3 blue
  QColor m_ChannelColor[4] = {Qt::black, Qt::black, Qt::black, QColor(128, 128, 128)};
  bool m_bChannel[3] = {true, true, true};
  int32_t m_nShowGray = 0;
  bool m_bEditable = false;  // false: no handles, and the mouse does nothing
  int32_t m_nMargin = 14;
  int32_t m_nRangeMin = 0;
  int32_t m_nRangeMax = 0;
  int32_t m_nMidtonePos = 0;
  float m_fMidtoneGamma = 1.0f;
  int32_t m_nBlackPoint = 0;
  int32_t m_nWhitePoint = 255;

 Q_SIGNALS:
  void mouseMoveLine();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MoveHandle(int pointerX);
};
