#pragma once
// A picture centred on white, drawn pixel for pixel (never scaled): the host sizes the picture
// to the widget and flips it first (Flip(false, true)), since the buffer is drawn with its
// first stored row at the top. Reports left clicks.
#include <QPoint>
#include <QWidget>

#include "CVXImage.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CZWPreviewWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CZWPreviewWnd(QWidget* parent = nullptr);
  ~CZWPreviewWnd() override;

  CVXImage m_Image;  // loaded or copied by the host

 Q_SIGNALS:
  void mouseLClicked(QPoint position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
