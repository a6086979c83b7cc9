#include "ZWMainWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "ZWDialog.h"
#include "private/UiCore.h"

ZWMainWindow::ZWMainWindow(QWidget* parent) : QMainWindow(parent) {
  // Added to the window's own flags: a window given a Qt parent stays a window.
  setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
  winId();
  m_bBorder = jxui::AddBorderStyle(this);
  initTitleBar();
  setStyleSheet(QString::fromLatin1(jxui::DisabledButtonStyleSheet()));
}

ZWMainWindow::~ZWMainWindow() = default;

void ZWMainWindow::initTitleBar() {
  m_pTitleBar = new QTitleBar(this);
  m_pTitleBar->move(0, 0);
  m_pTitleBar->setButtonType(MIN_MAX_BUTTON);
  m_pTitleBar->setIcon(jxui::AppIconPath());
  connect(m_pTitleBar, &QTitleBar::signalButtonMinClicked, this, &ZWMainWindow::onButtonMinClicked);
  connect(m_pTitleBar, &QTitleBar::signalButtonRestoreClicked, this,
          &ZWMainWindow::onButtonRestoreClicked);
  connect(m_pTitleBar, &QTitleBar::signalButtonMaxClicked, this, &ZWMainWindow::onButtonMaxClicked);
  // Queued: the window closes only after the button's click has been handled.
  connect(m_pTitleBar, &QTitleBar::signalButtonCloseClicked, this,
          &ZWMainWindow::onButtonCloseClicked, Qt::QueuedConnection);
}

bool ZWMainWindow::setIcon(const QString& name) {
  return m_pTitleBar && m_pTitleBar->setIcon(name);
}

QScreen* ZWMainWindow::currentScreen() const {
  QScreen* screen = QGuiApplication::screenAt(geometry().topLeft());
  return screen ? screen : QGuiApplication::primaryScreen();
}

void ZWMainWindow::ShowCenter(float widthFactor, float heightFactor) {
  if (QScreen* screen = currentScreen())
    setGeometry(ZWDialog::CenterRect(screen->availableGeometry(), widthFactor, heightFactor));
  showNormal();
}

void ZWMainWindow::ShowMaxAvailable() {
  QScreen* screen = QGuiApplication::screenAt(geometry().topLeft());
  if (screen) setGeometry(screen->availableGeometry());
  showNormal();
}

bool ZWMainWindow::exec(bool center) {
  // Modality takes effect only when a window is shown: a shown window is hidden first.
  if (isVisible() && windowModality() != Qt::ApplicationModal) hide();
  setWindowModality(Qt::ApplicationModal);
  if (center)
    ShowCenter(0.8f, 0.9f);
  else
    showNormal();
  QEventLoop loop;
  connect(this, &ZWMainWindow::CloseWindow, &loop, &QEventLoop::quit);
  loop.exec();
  return m_bResult;
}

void ZWMainWindow::setLayout(QLayout* layout) {
  QWidget* central = centralWidget();
  if (!layout || !central) return;
  central->setLayout(layout);
  jxui::PlaceLayoutBelowTitleBar(layout, m_pTitleBar);
}

void ZWMainWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit CloseWindow();
}

void ZWMainWindow::showEvent(QShowEvent* event) {
  m_bResult = false;
  QWidget::showEvent(event);
}

void ZWMainWindow::onButtonMinClicked() { jxui::MinimiseWindow(this); }

void ZWMainWindow::onButtonRestoreClicked() { jxui::RestoreWindow(this, m_pTitleBar); }

void ZWMainWindow::onButtonMaxClicked() { jxui::MaximiseWindow(this, m_pTitleBar); }

void ZWMainWindow::onButtonCloseClicked() { close(); }

void ZWMainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (m_bBorder) jxui::PaintBorder(this);
}
