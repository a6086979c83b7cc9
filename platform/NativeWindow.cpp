#include "NativeWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace jxplatform {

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
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (QWindow* foreign = QWindow::fromWinId(parent.id)) {
    static_cast<QObject*>(foreign)->setParent(top);
    child->setTransientParent(foreign);
  }
}

HWND ActiveNativeWindow() {
  QWidget* w = QApplication::activeWindow();
  return w ? HWND(w->winId()) : HWND();
}

bool ActivateNativeWindow(HWND window) {
  QWidget* w = FindWindowWidget(window);
  if (!w) return false;
  w = w->window();
  w->raise();
  w->activateWindow();
  return true;
}

}  // namespace jxplatform
