#include "ZWMainWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "Logging.h"
#include "private/frameless/FramelessWindow.h"

ZWMainWindow::ZWMainWindow(QWidget* parent) : QMainWindow(parent) {
  m_bBorder = jxui::MakeFrameless(this, Qt::Window);
  initTitleBar();
  jxui::ApplyFramelessStyleSheet(this);
}

ZWMainWindow::~ZWMainWindow() = default;

void ZWMainWindow::initTitleBar() {
  // Queued: the window closes only after the button's click has been handled.
  m_pTitleBar = jxui::AddTitleBar(this, MIN_MAX_BUTTON, Qt::QueuedConnection);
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
    setGeometry(jxui::CenterRect(screen->availableGeometry(), widthFactor, heightFactor));
  showNormal();
}

void ZWMainWindow::ShowMaxAvailable() {
  jxui::CoverWorkArea(this, QGuiApplication::screenAt(geometry().topLeft()));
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
  if (layout && !central)
    qCWarning(lcJXCore,
              "ZWMainWindow::setLayout: the window has no central widget; the layout "
              "is not installed (call setCentralWidget first)");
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
