#include "NativeWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace jxplatform {

namespace {

bool IsX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QMutex gStyleMutex;
QHash<WId, uint32_t> gForeignStyles[2];
const char* const kStyleProperty[2] = {"_jx_window_style", "_jx_window_style_ex"};

uint32_t ReadStyle(HWND window, int which) {
  if (QWidget* w = FindWindowWidget(window)) return w->property(kStyleProperty[which]).toUInt();
  return gForeignStyles[which].value(window.id, 0);
}

}  // namespace

HWND WindowHandle(QWidget* widget) {
  if (!widget) return HWND();
  return HWND(widget->window()->winId());
}

QWidget* FindWindowWidget(HWND window) {
  if (!window) return nullptr;
  return QWidget::find(window.id);
}

bool EnableNativeWindow(HWND window, bool enable) {
  QWidget* w = FindWindowWidget(window);
  if (!w) return false;
  w->setEnabled(enable);
  return true;
}

void SetTransientParent(QWidget* widget, HWND parent) {
  if (!widget) return;
  QWidget* top = widget->window();
  top->winId();
  QWindow* child = top->windowHandle();
  if (!child) return;
  if (!parent) {
    child->setTransientParent(nullptr);
    return;
  }
  if (QWidget* host = FindWindowWidget(parent)) {
    QWidget* hostTop = host->window();
    if (hostTop == top) return;
    hostTop->winId();
    child->setTransientParent(hostTop->windowHandle());
    return;
  }
  // A foreign window exists only under a real windowing system; the wrapper dies
  // with the widget.
  if (!IsX11()) return;
  if (QWindow* foreign = QWindow::fromWinId(parent.id)) {
    static_cast<QObject*>(foreign)->setParent(top);
    child->setTransientParent(foreign);
  }
}

HWND ActiveNativeWindow() {
  // The windowing system reports activations later: one that comes in after the window was
  // hidden (a dialog that ended at once) leaves Qt naming a hidden window. That is none.
  QWidget* w = QApplication::activeWindow();
  return w && w->isVisible() ? HWND(w->winId()) : HWND();
}

bool ActivateNativeWindow(HWND window) {
  QWidget* w = FindWindowWidget(window);
  if (!w) return false;
  w = w->window();
  w->raise();
  w->activateWindow();
  return true;
}

bool ModifyWindowStyle(HWND window, WindowStyleKind kind, uint32_t remove, uint32_t add) {
  if (!window) return false;
  const int which = kind == WindowStyleKind::Style ? 0 : 1;
  QMutexLocker lock(&gStyleMutex);
  const uint32_t old = ReadStyle(window, which);
  const uint32_t style = (old & ~remove) | add;
  if (style == old) return false;
  if (QWidget* w = FindWindowWidget(window))
    w->setProperty(kStyleProperty[which], QVariant::fromValue(style));
  else
    gForeignStyles[which].insert(window.id, style);
  return true;
}

uint32_t WindowStyle(HWND window, WindowStyleKind kind) {
  QMutexLocker lock(&gStyleMutex);
  return ReadStyle(window, kind == WindowStyleKind::Style ? 0 : 1);
}

bool StartSystemMove(QWidget* window) {
  if (!window || !window->isWindow() || !IsX11()) return false;
  QWindow* w = window->windowHandle();
  return w && w->startSystemMove();
}

}  // namespace jxplatform
