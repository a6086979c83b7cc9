#include "ZWDialog.h"

#include <QGuiApplication>
#include <climits>
#include <QLayout>
#include <QScreen>

#include "NativeWindow.h"
#include "private/frameless/FramelessWindow.h"

ZWDialog::ZWDialog(QWidget* parent) : QDialog(parent) {
  m_hParent = HWND();
  m_bBorder = jxui::MakeFrameless(this);
  connect(this, &ZWDialog::setTitle, this, &ZWDialog::onSetTitle, Qt::AutoConnection);
  initTitleBar();
  jxui::ApplyFramelessStyleSheet(this);
  m_bExpanded = false;
}

ZWDialog::~ZWDialog() = default;

void ZWDialog::initTitleBar() { m_pTitleBar = jxui::AddTitleBar(this, MIN_BUTTON); }

void ZWDialog::OnClose() { close(); }

bool ZWDialog::setIcon(const QString& name) { return m_pTitleBar && m_pTitleBar->setIcon(name); }

int ZWDialog::DoModal(HWND parent) {
  const HWND self = jxplatform::WindowHandle(this);
  m_hParent = parent;
  if (!parent) return exec();

  jxplatform::SetTransientParent(this, parent);
  // Disabling a Qt ancestor of this dialog would disable the dialog too; the modal run
  // blocks such a host anyway.
  QWidget* host = jxplatform::FindWindowWidget(parent);
  const bool disableHost = host && !host->window()->isAncestorOf(this);
  if (disableHost) jxplatform::EnableNativeWindow(parent, false);
  const int result = exec();
  if (disableHost) jxplatform::EnableNativeWindow(parent, true);
  if (jxplatform::ActiveNativeWindow() != self) jxplatform::ActivateNativeWindow(parent);
  return result;
}

bool ZWDialog::Show() {
  winId();
  m_hParent = HWND();
  return exec() != 0;
}

void ZWDialog::Center(float widthFactor, float heightFactor) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  setGeometry(jxui::CenterRect(screen->availableGeometry(), widthFactor, heightFactor));
}

void ShowMaxAvailable(QWidget* widget) {
  if (!widget) return;
  jxui::CoverWorkArea(widget, QGuiApplication::primaryScreen());
  widget->showNormal();
}

void ZWDialog::ShowMaxAvailable() { ::ShowMaxAvailable(this); }

void ZWDialog::setLayout(QLayout* layout) {
  if (!layout) return;
  QWidget::setLayout(layout);  // a form's layout is already installed: nothing happens then
  jxui::PlaceLayoutBelowTitleBar(layout, m_pTitleBar);
}

void ZWDialog::KeepFormBelowTitleBar() {
  if (!m_pTitleBar) return;
  const int barHeight = m_pTitleBar->titleHeight();
  int top = INT_MAX;
  const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* w : children) {
    if (w == m_pTitleBar || w->isWindow()) continue;
    top = qMin(top, w->y());
  }
  const int gap = 4;
  if (top == INT_MAX || top >= barHeight + gap) {
    m_pTitleBar->raise();
    return;
  }
  const int shift = barHeight + gap - top;
  for (QWidget* w : children) {
    if (w == m_pTitleBar || w->isWindow()) continue;
    w->move(w->x(), w->y() + shift);
  }
  if (minimumHeight() > 0 && minimumHeight() == maximumHeight())
    setFixedHeight(height() + shift);
  else
    resize(width(), height() + shift);
  m_pTitleBar->raise();
}

void ZWDialog::setButtonType(ButtonType type) {
  if (m_pTitleBar) m_pTitleBar->setButtonType(type);
}

void ZWDialog::onSetTitle(QString text) {
  if (m_pTitleBar) m_pTitleBar->setText(text);
}

void ZWDialog::onButtonMinClicked() { jxui::MinimiseWindow(this); }

void ZWDialog::onButtonRestoreClicked() { jxui::RestoreWindow(this, m_pTitleBar); }

void ZWDialog::onButtonMaxClicked() { jxui::MaximiseWindow(this, m_pTitleBar); }

void ZWDialog::onButtonCloseClicked() { OnClose(); }

void ZWDialog::SetExpandButton(QWidget* marker) {
  m_pExpandMarker = marker;
  m_FullSize = QSize(width(), height());
}

void ZWDialog::ShowExpand() {
  if (!m_FullSize.isValid()) return;
  setFixedSize(m_FullSize);
  m_bExpanded = true;
}

void ZWDialog::HideExpand() {
  if (!m_pExpandMarker || !m_FullSize.isValid()) return;
  const QRect m = m_pExpandMarker->geometry();
  setFixedSize(m_FullSize.width(), m.height() + m.bottom());
  m_bExpanded = false;
}

void ZWDialog::ToggleExpand() {
  if (!m_pExpandMarker || !m_FullSize.isValid()) return;
  if (height() >= m_FullSize.height())
    HideExpand();
  else
    ShowExpand();
}

void ZWDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (m_bBorder) jxui::PaintBorder(this);
}
