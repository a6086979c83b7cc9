#include "CZWColorCombox.h"

#include <QAction>
#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

#include "TextFormat.h"
#include "private/frameless/UiCore.h"

namespace {

constexpr int kRows = 6, kColumns = 8;

// Row 1's last entry is (170, 250, 0), not (170, 255, 0): the board has always had it so.
const QColor kBoard[kRows * kColumns] = {
    {0, 0, 0},       {170, 0, 0},     {0, 85, 0},      {170, 85, 0},    {0, 170, 0},
    {170, 170, 0},   {0, 255, 0},     {170, 250, 0},   {0, 0, 127},     {170, 0, 127},
    {0, 85, 127},    {170, 85, 127},  {0, 170, 127},   {170, 170, 127}, {0, 255, 127},
    {170, 255, 127}, {0, 0, 255},     {170, 0, 255},   {0, 85, 255},    {170, 85, 255},
    {0, 170, 255},   {170, 170, 255}, {0, 255, 255},   {170, 255, 255}, {85, 0, 0},
    {255, 0, 0},     {85, 85, 0},     {255, 85, 0},    {85, 170, 0},    {255, 170, 0},
    {85, 255, 0},    {255, 255, 0},   {85, 0, 127},    {255, 0, 127},   {85, 85, 127},
    {255, 85, 127},  {85, 170, 127},  {255, 170, 127}, {85, 255, 127},  {255, 255, 127},
    {85, 0, 255},    {255, 0, 255},   {85, 85, 255},   {255, 85, 255},  {85, 170, 255},
    {255, 170, 255}, {85, 255, 255},  {255, 255, 255},
};

}  // namespace

CZWColorCombox::CZWColorCombox(QWidget* parent) : QToolButton(parent), m_CurColor(Qt::color0) {
  setPopupMode(QToolButton::MenuButtonPopup);
  setMenu(createColorMenu(SLOT(OnColorChanged()), SLOT(OnShowColorBoard())));
  setAutoFillBackground(true);
}

void CZWColorCombox::SetColor(const QColor& color) { m_CurColor = color; }

void CZWColorCombox::setButtonIcon(const QString& imagePath, const QColor& color) {
  setIcon(createColorToolButtonIcon(imagePath, color));
}

QIcon CZWColorCombox::createColorIcon(const QColor& color) {
  QPixmap pixmap(24, 24);
  pixmap.fill(color);
  return QIcon(pixmap);
}

QIcon CZWColorCombox::createColorToolButtonIcon(const QString& imagePath, const QColor& color) {
  // The bar goes below the picture, inside the pixmap, so that it can be seen.
  QPixmap pixmap(16, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(QRect(0, 16, 16, 4), color);
  const QPixmap image(imagePath);
  if (!image.isNull()) painter.drawPixmap(QRect(0, 0, 16, 16), image);
  return QIcon(pixmap);
}

QMenu* CZWColorCombox::createColorMenu(const char* colorSlot, const char* otherSlot) {
  const QString automaticText = jxui::Tr("Automatic");
  auto* automatic = new QAction(automaticText, this);
  automatic->setData(QColor(0, 0, 0, 0));
  connect(automatic, SIGNAL(triggered()), this, colorSlot);
  auto* automaticButton = new QToolButton;
  automaticButton->setObjectName(QStringLiteral("AutomaticButton"));
  automaticButton->setFixedSize(210, 24);
  automaticButton->setDefaultAction(automatic);
  automaticButton->setText(automaticText);

  auto* other = new QToolButton;
  other->setObjectName(QStringLiteral("OtherButton"));
  other->setFixedSize(210, 24);
  other->setAutoRaise(true);
  other->setText(jxui::Tr("Other"));
  other->setToolTip(jxui::Tr("Other"));
  connect(other, SIGNAL(clicked()), this, otherSlot);

  auto* grid = new QGridLayout;
  grid->setAlignment(Qt::AlignCenter);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const QColor& color = kBoard[r * kColumns + c];
      auto* action = new QAction(this);
      action->setData(color);
      action->setIcon(createColorIcon(color));
      // Each swatch names its own colour.
      action->setToolTip(rgb2HexStr(color));
      connect(action, SIGNAL(triggered()), this, colorSlot);
      auto* swatch = new QToolButton;
      swatch->setFixedSize(24, 24);
      swatch->setAutoRaise(true);
      swatch->setDefaultAction(action);
      grid->addWidget(swatch, r, c);
    }
  }
  auto* board = new QWidget;
  board->setLayout(grid);

  auto* menu = new QMenu(this);
  auto* column = new QVBoxLayout(menu);
  column->addWidget(automaticButton);
  column->addWidget(board);
  column->addWidget(other);
  return menu;
}

void CZWColorCombox::OnColorChanged() {
  auto* action = qobject_cast<QAction*>(sender());
  const QVariant data = action ? action->data() : QVariant();
  m_CurColor = data.canConvert<QColor>() ? data.value<QColor>() : QColor();
  if (menu()) menu()->close();
  emit sigColorChanged(m_CurColor);
}

void CZWColorCombox::OnShowColorBoard() {
  if (menu()) menu()->close();
  const QColor chosen = QColorDialog::getColor(Qt::black, this, QString());
  if (!chosen.isValid()) return;  // cancelled
  m_CurColor = chosen;
  emit sigColorChanged(m_CurColor);
}

void CZWColorCombox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && popupMode() == QToolButton::MenuButtonPopup) {
    showMenu();
    return;
  }
  QToolButton::mousePressEvent(event);
}

void CZWColorCombox::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!m_CurColor.isValid()) return;
  QStyleOptionToolButton option;
  initStyleOption(&option);
  QRect bar = option.rect;
  bar.setHeight(bar.height() - 6);
  bar.setLeft(bar.left() + 4);
  bar.setRight(bar.right() - 4 -
               style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this));
  bar.moveBottom(option.rect.bottom() - 2);
  QPainter painter(this);
  painter.fillRect(bar, m_CurColor);
}
