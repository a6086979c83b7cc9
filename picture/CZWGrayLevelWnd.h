#pragma once
// The output-levels bar: a gradient from the low to the high colour with two handles for the
// output black and white levels (0 to 255). The two levels may cross. Hosts read m_nLowLevel and
// m_nHighLevel after each mouseMoveLine.
#include <QWidget>
#include <cstdint>

#include "jxcore_export.h"

class JXCORE_EXPORT CZWGrayLevelWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CZWGrayLevelWnd(QWidget* parent = nullptr);
  ~CZWGrayLevelWnd() override;

  // Pixels per level: (width - 2 x margin) / 256.
  float GetScaleHistogramWidth() const;

  uint32_t m_LowColor = 0x000000;   // 0x00BBGGRR
  uint32_t m_HighColor = 0xffffff;  // 0x00BBGGRR
  int32_t m_nMargin = 14;
  int32_t m_nLowLevel = 0;
  int32_t m_nHighLevel = 255;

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
