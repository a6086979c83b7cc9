#pragma once
// Shows a picture fitted into the widget with a crop rectangle of a fixed shape on top. The
// user drags the rectangle, or one of its corners to resize it (the opposite corner stays);
// it never leaves the picture. The picture is drawn as its buffer lies, first row at the top,
// 32 or 24 bits.
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include "CVXImage.h"

class QPainter;

class CZWCropWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CZWCropWnd(QWidget* parent = nullptr);
  ~CZWCropWnd() override;

  // The largest rectangle of the crop shape, centred on the picture.
  void ResetCropRect();
  // 0 to 3: the corner handle under p (top-left, top-right, bottom-right, bottom-left);
  // 4: inside the crop rectangle; -1: neither.
  int HitTest(const QPoint& p) const;
  void DrawCropFrame(QPainter* painter);
  // What the crop rectangle cuts off the picture at each side, as fractions of the picture's
  // shown width and height. False, with nothing written, while no picture is shown.
  bool CropMargins(double* left, double* top, double* right, double* bottom) const;

  CVXImage m_Image;           // loaded or copied by the caller
  double m_dAspectWidth = 0;  // the crop rectangle's shape
  double m_dAspectHeight = 0;
  QRectF m_rcCrop;       // in widget coordinates; empty until the first resize
  QRectF m_rcDragStart;  // the crop rectangle when the drag began
  QRectF m_rcPicture;    // where the picture is shown
  QRect m_rcHandles[4];  // the corner handles, set while painting
  QPoint m_ptPress;
  int m_nDragging = 0;
  int m_nHit = -1;
  // Margins of an earlier crop, as CropMargins gives them; used by the first resize when
  // m_nPrevCropped is set.
  double m_dPrevLeft = 0;
  double m_dPrevTop = 0;
  double m_dPrevRight = 0;
  double m_dPrevBottom = 0;
  int m_nPrevCropped = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The picture fitted into the widget, never enlarged; empty without a picture.
  QRect FittedPicture() const;
};
