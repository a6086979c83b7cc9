#include "QIconPushButton.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

QIconPushButton::QIconPushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(parent) {
  Construct();
  setText(text);
  setIcon(icon);
}

QIconPushButton::QIconPushButton(const QString& text, QWidget* parent) : QPushButton(parent) {
  Construct();
  setText(text);
}

QIconPushButton::QIconPushButton(QWidget* parent) : QPushButton(parent) { Construct(); }

void QIconPushButton::Construct() {
  // Proportions follow the button's height when it is built (a form sets it right after).
  const int h = height();
  m_pLayout = new QHBoxLayout(this);
  m_pIcon = new QLabel(this);
  m_pText = new QLabel(this);
  m_pLayout->addSpacerItem(new QSpacerItem(h / 6, h, QSizePolicy::Fixed, QSizePolicy::Minimum));
  m_pLayout->addWidget(m_pIcon, 1, Qt::AlignCenter);
  m_pLayout->addWidget(m_pText, 9, Qt::AlignCenter);
  m_pLayout->setContentsMargins(h / 10, h / 10, h / 10, h / 10);
  m_pText->hide();
}

void QIconPushButton::setIcon(const QIcon& icon) {
  const int h = height();
  const int side = h - h / 10;
  m_pIcon->setPixmap(icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off));
  m_pIcon->setScaledContents(true);
}

void QIconPushButton::setText(const QString& text) {
  m_pText->setText(text);
  m_pText->setVisible(!text.isEmpty());
}

void QIconPushButton::setFont(const QFont& font) { m_pText->setFont(font); }

void QIconPushButton::setBoldText(float factor) {
  QFont font = m_pText->font();
  font.setWeight(75);
  if (factor > 1) {
    // A font given in points has no pixel size of its own: start from the one it shows at.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(static_cast<int>(static_cast<float>(pixels) * factor));
  }
  m_pText->setFont(font);
}

void QIconPushButton::FitWidthToText() {
  setFixedWidth(m_pIcon->width() +
                QFontMetrics(m_pText->font()).horizontalAdvance(m_pText->text()));
}

void QIconPushButton::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  emit mouseEnter();
}

void QIconPushButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  emit mouseLeave();
}
