#include "URLVisit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <memory>

#include "TString.h"

const char* const kVisitUserAgent =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; Trident/4.0; .NET4.0C; .NET4.0E; .NET "
    "CLR 2.0.50727)";

namespace {

constexpr int kVisitTimeLimitMs = 20000;    // a visit that takes longer is given up
constexpr int kUnloadWaitMs = 3000;         // how long unloading waits for the visit thread
constexpr qint64 kVisitReadBuffer = 16384;  // bytes of an answer Qt keeps for a visit

// The thread that runs every visit, started on first use and stopped when the library unloads.
class VisitThread : public QThread {
 public:
  VisitThread() { setObjectName(QStringLiteral("JXCore URL visits")); }

  // Asks the thread to stop; true when it ended within the bound.
  bool Stop() {
    quit();
    return wait(kUnloadWaitMs);
  }

  // Hands the owned copy of an address to the thread.
  void Post(const QString& url) {
    QObject* receiver = m_receiver.load();
    if (!receiver) return;  // the thread has stopped (the library is unloading)
    ++m_pending;
    if (!QMetaObject::invokeMethod(
            receiver, [this, url] { VisitURLThread(url); }, Qt::QueuedConnection))
      --m_pending;
  }

  bool WaitIdle(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (m_pending.load() > 0) {
      if (timer.elapsed() >= timeoutMs) return false;
      QThread::msleep(5);
    }
    return true;
  }

  void StartAndWaitReady() {
    start();
    m_ready.acquire();
  }

 protected:
  void run() override {
    QObject receiver;
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);  // visits go direct, never through a proxy
    m_nam = &nam;
    m_receiver = &receiver;
    m_ready.release();
    exec();
    // Unloading: whatever is still under way is dropped.
    for (QNetworkReply* reply : nam.findChildren<QNetworkReply*>()) {
      reply->abort();
      delete reply;
    }
    m_pending = 0;
    m_receiver = nullptr;
    m_nam = nullptr;
  }

 private:
  // One visit, on the visit thread; url is the thread's own copy of the address.
  void VisitURLThread(const QString& url) {
    const QUrl address(url);
    if (!address.isValid() || address.scheme().isEmpty()) {
      --m_pending;
      return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kVisitUserAgent));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kVisitTimeLimitMs);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    QNetworkReply* reply = m_nam->get(request);
    // Qt stops taking the unread answer from the socket once this much waits.
    reply->setReadBufferSize(kVisitReadBuffer);
    // The answer is never read: once its headers are in (or it failed), the visit is over.
    // A reply that has failed, or whose status is an error that Qt reports after the header,
    // ends by itself: ending it once more would be a second error, which Qt complains about.
    auto done = [this, reply = QPointer<QNetworkReply>(reply)] {
      if (!reply || reply->property("jxDone").toBool()) return;
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      if (!reply->isFinished() && (reply->error() != QNetworkReply::NoError || status >= 400))
        return;
      reply->setProperty("jxDone", true);
      if (!reply->isFinished()) reply->abort();
      reply->deleteLater();
      --m_pending;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, m_receiver.load(), done);
    QObject::connect(reply, &QNetworkReply::finished, m_receiver.load(), done);
  }

  std::atomic<QObject*> m_receiver{nullptr};
  QNetworkAccessManager* m_nam = nullptr;
  QSemaphore m_ready;
  std::atomic<int> m_pending{0};
};

// Owns the visit thread; unloading the library stops it, waiting a bounded time.
struct VisitThreadOwner {
  std::unique_ptr<VisitThread> thread;
  ~VisitThreadOwner() {
    // A thread that did not end in time is left to the process's exit rather than destroyed
    // while it runs.
    if (thread && !thread->Stop()) (void)thread.release();
  }
};

VisitThread* Visits() {
  static QMutex mutex;
  static VisitThreadOwner owner;
  QMutexLocker lock(&mutex);
  if (!owner.thread) {
    owner.thread = std::make_unique<VisitThread>();
    owner.thread->StartAndWaitReady();
  }
  return owner.thread.get();
}

}  // namespace

void VisitURLAsync(const wchar_t* url) {
  // The visit needs an event loop, which a Qt thread only gets in a Qt application.
  if (!QCoreApplication::instance()) return;
  const QString copy = QString::fromWCharArray(url ? url : L"");
  Visits()->Post(copy);
}

bool WaitURLVisits(int timeoutMs) {
  return !QCoreApplication::instance() || Visits()->WaitIdle(timeoutMs);
}
