#include "QTitleBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "NativeWindow.h"
#include "private/frameless/UiCore.h"

QTitleBar::QTitleBar(QWidget* parent) : QWidget(parent) {
  initControl();
  initConnections();
  LoadCSS();
  if (parent) parent->installEventFilter(this);
}

QTitleBar::~QTitleBar() { m_titleRollTimer.stop(); }

void QTitleBar::initControl() {
  m_colorBackground = jxui::SkinWindowColor();

  m_pIcon = new QLabel;
  m_pTitleContent = new QLabel;
  m_pTitleContent->setTextFormat(Qt::PlainText);  // titles come from callers and hosts
  m_pButtonMin = new QPushButton;
  m_pButtonRestore = new QPushButton;
  m_pButtonMax = new QPushButton;
  m_pButtonClose = new QPushButton;

  m_height = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, nullptr);
  if (m_height < 8) m_height = 24;
  setFixedHeight(m_height);
  m_iconSize = m_height / 4 * 4;

  for (QPushButton* b : {m_pButtonMin, m_pButtonRestore, m_pButtonMax, m_pButtonClose}) {
    b->setFixedSize(QSize(m_height, m_height));
    b->setFocusPolicy(Qt::NoFocus);  // Enter in a form must not press a title-bar button
  }

  m_pTitleContent->setObjectName(QStringLiteral("TitleContent"));
  m_pButtonMin->setObjectName(QStringLiteral("ButtonMin"));
  m_pButtonRestore->setObjectName(QStringLiteral("ButtonRestore"));
  m_pButtonMax->setObjectName(QStringLiteral("ButtonMax"));
  m_pButtonClose->setObjectName(QStringLiteral("ButtonClose"));

  auto* layout = new QHBoxLayout(this);
  m_pIcon->setMaximumSize(m_iconSize, m_iconSize);
  layout->addWidget(m_pIcon);
  layout->addSpacing(m_iconSize / 2);
  layout->addWidget(m_pTitleContent);
  layout->addWidget(m_pButtonMin);
  layout->addWidget(m_pButtonRestore);
  layout->addWidget(m_pButtonMax);
  layout->addWidget(m_pButtonClose);
  layout->setContentsMargins(2, 0, 0, 0);
  layout->setSpacing(0);
  m_pTitleContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void QTitleBar::initConnections() {
  connect(m_pButtonMin, &QPushButton::clicked, this, &QTitleBar::onButtonMinClicked);
  connect(m_pButtonRestore, &QPushButton::clicked, this, &QTitleBar::onButtonRestoreClicked);
  connect(m_pButtonMax, &QPushButton::clicked, this, &QTitleBar::onButtonMaxClicked);
  connect(m_pButtonClose, &QPushButton::clicked, this, &QTitleBar::onButtonCloseClicked);
}

void QTitleBar::LoadCSS() {
  const QString sheet = jxui::SkinTitleBarStyleSheet();
  m_bSkinPending = sheet.isEmpty();
  setStyleSheet(styleSheet() + sheet);
}

void QTitleBar::showEvent(QShowEvent* event) {
  // A bar built before the host applied its first skin (a main window made before
  // LoadSetting) takes the skin's look when it is first shown; later skin changes do not
  // reach existing bars.
  if (m_bSkinPending && !jxui::SkinTitleBarStyleSheet().isEmpty()) {
    if (!m_bColorChosen) m_colorBackground = jxui::SkinWindowColor();
    LoadCSS();
  }
  QWidget::showEvent(event);
}

void QTitleBar::setText(const QString& text) {
  m_pTitleContent->setText(text);
  m_rollText = text;
  if (QWidget* p = parentWidget()) p->setWindowTitle(text);
}

void QTitleBar::setTitleRoll() {
  connect(&m_titleRollTimer, &QTimer::timeout, this, &QTitleBar::onRollTitle, Qt::UniqueConnection);
  m_titleRollTimer.start(200);
}

bool QTitleBar::setIcon(const QString& name) {
  const QString path =
      name.startsWith(QLatin1Char(':')) ? name : QStringLiteral(":/res/Icon/") + name;
  QPixmap pixmap;
  if (!pixmap.load(path)) return false;
  m_pIcon->setScaledContents(true);
  m_pIcon->setPixmap(pixmap);
  return true;
}

void QTitleBar::setButtonType(ButtonType type) {
  m_buttonType = type;
  switch (type) {
    case MIN_BUTTON:
      m_pButtonMin->setVisible(true);
      m_pButtonRestore->setVisible(false);
      m_pButtonMax->setVisible(false);
      break;
    case MIN_MAX_BUTTON:
      m_pButtonMin->setVisible(true);
      m_pButtonRestore->setVisible(false);
      m_pButtonMax->setVisible(true);
      break;
    case ONLY_CLOSE_BUTTON:
      m_pButtonMin->setVisible(false);
      m_pButtonRestore->setVisible(false);
      m_pButtonMax->setVisible(false);
      break;
    default:
      break;
  }
}

void QTitleBar::setBackgroundColor(int r, int g, int b) {
  m_colorBackground = QColor(r, g, b);
  m_bColorChosen = true;
  update();
}

void QTitleBar::setTitleWidth(int width) { setFixedWidth(width); }

void QTitleBar::saveRestoreInfo(const QPoint& pos, const QSize& size) {
  m_restorePos = pos;
  m_restoreSize = size;
}

void QTitleBar::getRestoreInfo(QPoint& pos, QSize& size) const {
  pos = m_restorePos;
  size = m_restoreSize;
}

void QTitleBar::onButtonMinClicked() { emit signalButtonMinClicked(); }

void QTitleBar::onButtonRestoreClicked() {
  m_pButtonRestore->setVisible(false);
  m_pButtonMax->setVisible(true);
  emit signalButtonRestoreClicked();
}

void QTitleBar::onButtonMaxClicked() {
  m_pButtonMax->setVisible(false);
  m_pButtonRestore->setVisible(true);
  emit signalButtonMaxClicked();
}

void QTitleBar::onButtonCloseClicked() { emit signalButtonCloseClicked(); }

void QTitleBar::onRollTitle() {
  if (m_rollPos > m_rollText.length()) m_rollPos = 0;
  m_pTitleContent->setText(m_rollText.mid(m_rollPos));
  ++m_rollPos;
}

void QTitleBar::mousePressEvent(QMouseEvent* event) {
  const bool maximised = m_buttonType == MIN_MAX_BUTTON && m_pButtonMax->isHidden();
  if (!maximised) {
    m_isPressed = true;
    m_startMovePos = event->globalPos();
    // Where the windowing system moves the window, it does; elsewhere mouseMoveEvent does.
    if (event->button() == Qt::LeftButton && jxplatform::StartSystemMove(parentWidget()))
      m_isPressed = false;
  }
  QWidget::mousePressEvent(event);
}

void QTitleBar::mouseMoveEvent(QMouseEvent* event) {
  if (m_isPressed) {
    if (QWidget* p = parentWidget()) {
      const QPoint movePoint = event->globalPos() - m_startMovePos;
      m_startMovePos = event->globalPos();
      p->move(p->pos() + movePoint);
    }
  }
  QWidget::mouseMoveEvent(event);
}

void QTitleBar::mouseReleaseEvent(QMouseEvent* event) {
  m_isPressed = false;
  QWidget::mouseReleaseEvent(event);
}

void QTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_buttonType == MIN_MAX_BUTTON) {
    if (!m_pButtonMax->isHidden())
      onButtonMaxClicked();
    else
      onButtonRestoreClicked();
  }
  QWidget::mouseDoubleClickEvent(event);
}

void QTitleBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QPainterPath pathBack;
  pathBack.setFillRule(Qt::WindingFill);
  pathBack.addRoundedRect(QRectF(0, 0, width(), height()), 3.0, 3.0);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.fillPath(pathBack, QBrush(m_colorBackground));
  if (QWidget* p = parentWidget()) {
    if (width() != p->width()) setFixedWidth(p->width());
  }
  QWidget::paintEvent(event);
}

bool QTitleBar::eventFilter(QObject* watched, QEvent* event) {
  // Follow the window's width when it is resized, not only at the next repaint.
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    QWidget* p = parentWidget();
    if (width() != p->width()) setFixedWidth(p->width());
  }
  return QWidget::eventFilter(watched, event);
}
