#include "CZWPreviewWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "private/CalcFitRect.h"

CZWPreviewWnd::CZWPreviewWnd(QWidget* parent) : QWidget(parent) {}

CZWPreviewWnd::~CZWPreviewWnd() = default;

void CZWPreviewWnd::paintEvent(QPaintEvent*) {
  const CVXImage& image = std::as_const(m_Image);
  if (!image.IsValid()) return;
  const QImage::Format format =
      image.IsValid32bits() ? QImage::Format_ARGB32 : QImage::Format_RGB888;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const QRect fitted = CalcFitRect(QSize(image.GetWidth(), image.GetHeight()), rect(), false);
  const QImage view(image.GetBits(0), image.GetWidth(), image.GetHeight(), image.GetEffWidth(),
                    format);
  // At its own size: a picture larger than the widget is cut at the edges, never scaled.
  painter.drawImage(fitted.topLeft(), view);
}

void CZWPreviewWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit mouseLClicked(event->pos());
}

void CZWPreviewWnd::mouseMoveEvent(QMouseEvent*) {}

void CZWPreviewWnd::resizeEvent(QResizeEvent*) {}
