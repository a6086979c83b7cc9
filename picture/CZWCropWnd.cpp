#include "CZWCropWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "private/CalcFitRect.h"

namespace {

// A fitted rectangle runs from its left to its right and from its top to its bottom value
// (CalcFitRect sets them so): the picture, the crop and the margins all measure between those
// edges, so margins taken from a crop give the same crop back.
QRectF EdgeRect(const QRect& r) {
  return QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom()));
}

QImage View(CVXImage& image) {
  return QImage(image.GetBits(0), image.GetWidth(), image.GetHeight(), image.GetEffWidth(),
                image.IsValid32bits() ? QImage::Format_ARGB32 : QImage::Format_RGB888);
}

}  // namespace

CZWCropWnd::CZWCropWnd(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_MouseTracking); }

CZWCropWnd::~CZWCropWnd() = default;

QRect CZWCropWnd::FittedPicture() const {
  if (!m_Image.IsValid()) return QRect(0, 0, 0, 0);
  return CalcFitRect(QSize(m_Image.GetWidth(), m_Image.GetHeight()), rect(), false);
}

void CZWCropWnd::ResetCropRect() {
  const QRect picture = FittedPicture();
  m_rcPicture = EdgeRect(picture);
  m_rcCrop = EdgeRect(CalcFitRect(
      QSize(static_cast<int>(m_dAspectWidth), static_cast<int>(m_dAspectHeight)), picture, true));
  update();
}

void CZWCropWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_rcCrop.width() != 0) return;
  if (!m_nPrevCropped) {
    ResetCropRect();
    return;
  }
  const QRectF p = EdgeRect(FittedPicture());
  m_rcPicture = p;
  m_rcCrop.setCoords(p.left() + p.width() * m_dPrevLeft, p.top() + p.height() * m_dPrevTop,
                     p.right() - p.width() * m_dPrevRight, p.bottom() - p.height() * m_dPrevBottom);
}

bool CZWCropWnd::CropMargins(double* left, double* top, double* right, double* bottom) const {
  const QRectF& p = m_rcPicture;
  if (!(p.width() > 0 && p.height() > 0) || m_rcCrop.isEmpty()) return false;
  *left = (m_rcCrop.left() - p.left()) / p.width();
  *right = (p.right() - m_rcCrop.right()) / p.width();
  *top = (m_rcCrop.top() - p.top()) / p.height();
  *bottom = (p.bottom() - m_rcCrop.bottom()) / p.height();
  return true;
}

void CZWCropWnd::paintEvent(QPaintEvent*) {
  if (!m_Image.IsValid32bits() && !m_Image.IsValid24bits()) return;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::gray);
  m_rcPicture = EdgeRect(FittedPicture());
  painter.drawImage(m_rcPicture, View(m_Image));
  DrawCropFrame(&painter);
}

void CZWCropWnd::DrawCropFrame(QPainter* painter) {
  const QRectF& c = m_rcCrop;
  const QPointF corners[4] = {c.topLeft(), c.topRight(), c.bottomRight(), c.bottomLeft()};
  QPainterPath circles;
  for (int i = 0; i < 4; ++i) {
    m_rcHandles[i] =
        QRect(static_cast<int>(corners[i].x() - 8), static_cast<int>(corners[i].y() - 8), 16, 16);
    circles.addEllipse(QRectF(m_rcHandles[i]));
  }
  const int l = static_cast<int>(c.left()), t = static_cast<int>(c.top());
  const int r = static_cast<int>(c.right()), b = static_cast<int>(c.bottom());
  const QLine edges[4] = {QLine(l + 8, t, r - 8, t), QLine(r, t + 8, r, b - 8),
                          QLine(r - 8, b, l + 8, b), QLine(l, t + 8, l, b - 8)};
  for (const QColor& colour : {QColor(255, 255, 255, 120), QColor(0, 255, 0, 255)}) {
    QPen pen(colour, colour.alpha() == 255 ? 1.0 : 3.0, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(circles);
    painter->drawLines(edges, 4);
  }
}

int CZWCropWnd::HitTest(const QPoint& p) const {
  for (int i = 0; i < 4; ++i)
    if (m_rcHandles[i].contains(p)) return i;
  return m_rcCrop.contains(QPointF(p)) ? 4 : -1;
}

void CZWCropWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_nDragging = 1;
  m_nHit = HitTest(event->pos());
  m_rcDragStart = m_rcCrop;
  m_ptPress = event->pos();
}

void CZWCropWnd::mouseReleaseEvent(QMouseEvent*) { m_nDragging = 0; }

void CZWCropWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->pos();
  switch (HitTest(pos)) {
    case 0:
    case 2:
      setCursor(Qt::SizeFDiagCursor);
      break;
    case 1:
    case 3:
      setCursor(Qt::SizeBDiagCursor);
      break;
    case 4:
      setCursor(Qt::SizeAllCursor);
      break;
    default:
      setCursor(Qt::ArrowCursor);
      break;
  }
  if (m_nDragging) {
    const double dx = m_ptPress.x() - pos.x(), dy = m_ptPress.y() - pos.y();
    const QRectF& s = m_rcDragStart;
    if (m_nHit == 4) {
      const QRectF moved = s.translated(-dx, -dy);
      if (m_rcPicture.contains(moved.topLeft()) && m_rcPicture.contains(moved.topRight()) &&
          m_rcPicture.contains(moved.bottomRight()) && m_rcPicture.contains(moved.bottomLeft()))
        m_rcCrop = moved;
    } else if (m_nHit >= 0 && m_nHit <= 3 && m_dAspectWidth > 0 && m_dAspectHeight > 0) {
      // Only the horizontal movement counts; the height follows from the shape.
      const double a = m_dAspectWidth / m_dAspectHeight;
      QRectF r = m_rcCrop;
      QPointF corner;
      if (m_nHit == 0 || m_nHit == 3)
        r.setLeft(s.left() - dx);
      else
        r.setRight(s.right() - dx);
      if (m_nHit == 0 || m_nHit == 1)
        r.setTop(s.bottom() - r.width() / a);
      else
        r.setBottom(s.top() + r.width() / a);
      switch (m_nHit) {
        case 0:
          corner = r.topLeft();
          break;
        case 1:
          corner = r.topRight();
          break;
        case 2:
          corner = r.bottomRight();
          break;
        default:
          corner = r.bottomLeft();
          break;
      }
      if (m_rcPicture.contains(corner) && r.width() > 0 && r.height() > 0) m_rcCrop = r;
    }
  }
  update();
}
