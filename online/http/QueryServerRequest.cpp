#include "QueryServerRequest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "private/HttpResponse.h"

QString QueryServerRequest(const QString& address, int timeLimitMs, QString* errorText) {
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(address)};
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(10);
  QNetworkReply* reply = manager.get(request);
  // Qt stops reading from the socket while this much waits unread.
  reply->setReadBufferSize(kQueryAnswerLimit + 1);

  QEventLoop loop;
  QByteArray answer;
  bool tooLong = false;
  QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
  // Read as it comes, so an answer past the limit is given up at once, or before it comes
  // when its length says so.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kQueryAnswerLimit) {
      tooLong = true;
      loop.quit();
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    answer += reply->read(kQueryAnswerLimit + 1 - answer.size());
    if (answer.size() > kQueryAnswerLimit) {
      tooLong = true;
      loop.quit();
    }
  });
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  if (timeLimitMs > 0) timer.start(timeLimitMs);
  if (!reply->isFinished()) loop.exec();

  // The status and the reply's error come first: an error page past the cap is still an error.
  if (!tooLong && reply->isFinished()) {
    answer += reply->read(kQueryAnswerLimit + 1 - answer.size());
    tooLong = answer.size() > kQueryAnswerLimit;
  }
  QString failure;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError) {
    failure = reply->errorString();
  } else if (status != 0 && (status < 200 || status > 299)) {
    failure = QStringLiteral("Server answered %1 %2")
                  .arg(status)
                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
  } else if (timedOut && !reply->isFinished()) {
    failure = QStringLiteral("No complete answer from %1 within %2 ms")
                  .arg(QUrl(address).host())
                  .arg(timeLimitMs);
  } else if (tooLong) {
    failure = QStringLiteral("The answer from %1 is longer than %2 bytes")
                  .arg(QUrl(address).host())
                  .arg(kQueryAnswerLimit);
  }
  reply->disconnect(&loop);
  // A reply that has failed ends by itself: ending it again would be a second error.
  if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) reply->abort();
  reply->deleteLater();
  if (!failure.isEmpty()) {
    if (errorText) *errorText = jxhttp::PlainErrorText(failure);
    return QString();
  }
  return QString::fromUtf8(answer).trimmed();
}
