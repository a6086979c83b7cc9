#include "QDClickLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

#include "WidgetHelpers.h"
#include "private/WidgetHelpersDetail.h"

QDClickLabel::QDClickLabel(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void QDClickLabel::EnableClicked(bool enable) { m_bClickEnabled = enable; }

void QDClickLabel::EnableCloseBT() {
  if (m_pCloseBT) return;
  m_pCloseBT = new QPushButton(this);
  // In the top-right corner at once: a label already shown may see no resize for a while.
  m_pCloseBT->setGeometry(width() - m_nCloseSize, 0, m_nCloseSize, m_nCloseSize);
  m_pCloseBT->setIcon(QIcon(QStringLiteral(":/res/SVG/close.svg")));
  UpdateState();
}

bool QDClickLabel::HoldsPixmap() const { return !pixmap(Qt::ReturnByValue).isNull(); }

void QDClickLabel::UpdateState() {
  if (m_pCloseBT) m_pCloseBT->setVisible(HoldsPixmap());
}

void QDClickLabel::setPixmapKeepAspect(const QPixmap& pixmap) {
  setPixmap(pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void QDClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (m_bClickEnabled) emit clicked();
}

void QDClickLabel::mouseDoubleClickEvent(QMouseEvent*) { emit SignalLabelClick(); }

void QDClickLabel::enterEvent(QEvent* event) {
  QLabel::enterEvent(event);
  if (m_bClickEnabled) setCursor(Qt::PointingHandCursor);
}

void QDClickLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  if (m_bClickEnabled) setCursor(Qt::ArrowCursor);
}

void QDClickLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (m_pCloseBT) m_pCloseBT->move(width() - m_nCloseSize, 0);
}

void QDClickLabel::dragEnterEvent(QDragEnterEvent* event) {
  // A copy, never a move: after a move the drag source may delete the user's file.
  if (IsDragFileValid(event) && (event->possibleActions() & Qt::CopyAction)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void QDClickLabel::dropEvent(QDropEvent* event) {
  const QString path = jxui::FirstDroppedPath(event);
  if (path.isEmpty()) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit SignalDropFile(path);
}
