#include "WindowMessageRelay.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace jxupdate {

namespace {

// The relay: an object of the library on the application's thread, made on first use and
// deleted with the application object.
QObject* Relay() {
  static QMutex mutex;
  static QPointer<QObject> relay;
  QMutexLocker lock(&mutex);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  if (!relay) {
    auto* made = new QObject;
    made->setObjectName(QStringLiteral("JXCore window messages"));
    made->moveToThread(app->thread());
    // Deleted with the application object, on its thread (messages still queued are dropped).
    QObject::connect(
        app, &QObject::destroyed, made, [made] { delete made; }, Qt::DirectConnection);
    relay = made;
    // Reserve the numbers, so no dynamically registered event type takes them.
    QEvent::registerEventType(0x1370);
    QEvent::registerEventType(0x1373);
  }
  return relay.data();
}

}  // namespace

void PostWindowMessage(HWND window, QEvent::Type type) {
  if (!window) return;
  QObject* relay = Relay();
  if (!relay) return;
  QMetaObject::invokeMethod(
      relay,
      [window, type] {
        // On the application's thread: the handle names a live widget or nothing.
        if (QWidget* target = jxplatform::FindWindowWidget(window))
          QCoreApplication::postEvent(target, new QEvent(type));
      },
      Qt::QueuedConnection);
}

}  // namespace jxupdate
