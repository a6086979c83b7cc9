#pragma once
// Drives modal runs in the ui tests: an action runs on the modal widget once it is up.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace jxuitest {

// Calls action(modal) as soon as QApplication::activeModalWidget() is a widget other
// than `notThis`; gives up after timeoutMs (the action then never runs).
inline void WhenModal(std::function<void(QWidget*)> action, QWidget* notThis = nullptr,
                      int timeoutMs = 10000) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, action, notThis, timeoutMs]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != notThis && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      action(modal);
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete clock;
    }
  });
  timer->start(10);
}

inline void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

inline void PressEscape(QWidget* w) { PressKey(w, Qt::Key_Escape); }

template <typename T = QPushButton>
inline T* Child(QWidget* w, const char* name) {
  return w->findChild<T*>(QString::fromLatin1(name));
}

inline bool Click(QWidget* w, const char* name) {
  if (!name || !*name) return false;
  QPushButton* b = Child<QPushButton>(w, name);
  if (!b) return false;
  b->click();
  return true;
}

// Presses the title bar's Close.
inline bool ClickTitleClose(QWidget* w) { return Click(w, "ButtonClose"); }

inline void ProcessEvents(int ms = 50) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace jxuitest
