#include "taskheader.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "actionpanelscheme.h"

namespace QSint {

TaskHeader::TaskHeader(const QIcon& icon, const QString& title, bool expandable, QWidget* parent)
    : QFrame(parent),
      m_scheme(ActionPanelScheme::defaultScheme()),
      m_iconLabel(new QLabel(this)),
      m_titleLabel(new QLabel(this)),
      m_expandable(expandable) {
  setObjectName(QStringLiteral("header"));
  setProperty("class", QVariant(QStringLiteral("header")));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(expandable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(4);
  layout->addWidget(m_iconLabel);
  layout->addWidget(m_titleLabel, 1);
  m_titleLabel->setForegroundRole(QPalette::ButtonText);
  QFont f = m_titleLabel->font();
  f.setBold(true);
  m_titleLabel->setFont(f);
  setTitle(title);
  setIcon(icon);
  setScheme(m_scheme);
}

void TaskHeader::setScheme(ActionPanelScheme* scheme) {
  if (!scheme) return;
  m_scheme = scheme;
  setFixedHeight(scheme->headerSize);
  auto* layout = static_cast<QHBoxLayout*>(this->layout());
  // Room for the fold arrow on the right.
  layout->setContentsMargins(4, 2, m_expandable ? scheme->headerButtonSize.width() + 8 : 4, 2);
  update();
}

void TaskHeader::setExpandable(bool expandable) {
  m_expandable = expandable;
  setCursor(expandable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setScheme(m_scheme);
}

QString TaskHeader::title() const { return m_titleLabel->text(); }
void TaskHeader::setTitle(const QString& title) { m_titleLabel->setText(title); }

void TaskHeader::setIcon(const QIcon& icon) {
  const int side = qMax(16, m_scheme ? m_scheme->headerSize - 8 : 16);
  m_iconLabel->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(side, side));
  m_iconLabel->setVisible(!icon.isNull());
}

void TaskHeader::setFold(bool folded) {
  if (m_folded == folded) return;
  m_folded = folded;
  update();
}

QSize TaskHeader::sizeHint() const {
  return QSize(QFrame::sizeHint().width(), m_scheme ? m_scheme->headerSize : 28);
}

QSize TaskHeader::minimumSizeHint() const { return sizeHint(); }

QRect TaskHeader::arrowRect() const {
  const QSize s = m_scheme ? m_scheme->headerButtonSize : QSize(18, 18);
  return QRect(width() - s.width() - 4, (height() - s.height()) / 2, s.width(), s.height());
}

void TaskHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QColor base = pal.color(QPalette::Button);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, (m_over && m_expandable) ? base.lighter(125) : base.lighter(112));
  gradient.setColorAt(1, base);
  p.fillRect(rect(), gradient);
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
  if (!m_expandable) return;
  const QRect r = arrowRect();
  const QPixmap& picture =
      m_folded ? (m_over ? m_scheme->headerButtonUnfoldOver : m_scheme->headerButtonUnfold)
               : (m_over ? m_scheme->headerButtonFoldOver : m_scheme->headerButtonFold);
  if (!picture.isNull()) {
    p.drawPixmap(r, picture);
    return;
  }
  // The style's arrow: down to unfold, up to fold.
  QStyleOption opt;
  opt.initFrom(this);
  opt.rect = r.adjusted(3, 3, -3, -3);
  if (m_over && m_scheme->headerAnimation)
    opt.palette.setColor(QPalette::ButtonText, pal.color(QPalette::Highlight));
  style()->drawPrimitive(m_folded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp,
                         &opt, &p, this);
}

void TaskHeader::enterEvent(QEvent* event) {
  m_over = true;
  update();
  QFrame::enterEvent(event);
}

void TaskHeader::leaveEvent(QEvent* event) {
  m_over = false;
  update();
  QFrame::leaveEvent(event);
}

void TaskHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
    emit activated();
    event->accept();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

void TaskHeader::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit activated();
      event->accept();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

}  // namespace QSint
