#include "QHttpDownloader.h"

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <vector>

#include "ReplaceFile.h"
#include "private/HttpResponse.h"
#include "private/HttpTempFile.h"

namespace {

// The total of a "bytes */total" Content-Range (a 416's), or -1.
int64_t RangeTotal(QNetworkReply* reply) {
  int64_t first = 0, last = 0, total = -1;
  const bool ok = jxhttp::ParseContentRange(
      reply->rawHeader("Content-Range").trimmed().toStdString(), &first, &last, &total);
  return ok && first < 0 ? total : -1;
}

// The answer's Content-Length as the raw-socket client reads it, or -1 without one. Qt takes
// a value it cannot read, or two that differ (it joins repeated fields with ", "), as no
// length at all, after which any body would pass: false for those.
bool ContentLength(QNetworkReply* reply, bool redirected, qint64* length) {
  *length = -1;
  if (!reply->hasRawHeader("Content-Length")) return true;
  std::vector<std::string> values;
  for (const QByteArray& v : reply->rawHeader("Content-Length").split(','))
    values.push_back(v.trimmed().toStdString());
  // After a followed redirect Qt sometimes keeps the redirect answer's fields and appends the
  // final answer's values to them ("145, 100000"): the final answer's value is the last one.
  // The body is still checked against it.
  if (redirected && values.size() > 1) values.erase(values.begin(), values.end() - 1);
  int64_t n = 0;
  if (!jxhttp::ParseContentLength(values, &n)) return false;
  *length = n;
  return true;
}

// Aborts a reply that is still under way. One that has failed, or whose status is an error
// that Qt reports after the header, ends by itself: ending it once more would be a second
// error, which Qt complains about.
void EndOnce(QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!reply->isFinished() && reply->error() == QNetworkReply::NoError && status < 400)
    reply->abort();
}

}  // namespace

QHttpDownloader::QHttpDownloader(QObject* parent)
    : QObject(parent), m_pManager(new QNetworkAccessManager(this)) {}

QHttpDownloader::~QHttpDownloader() {
  releaseReply();
  if (m_File.isOpen()) m_File.close();
  delete m_pManager;
}

void QHttpDownloader::releaseReply() {
  if (!m_pReply) return;
  QNetworkReply* reply = m_pReply;
  m_pReply = nullptr;
  reply->disconnect(this);
  EndOnce(reply);
  reply->deleteLater();
}

void QHttpDownloader::SetProxy(const QNetworkProxy& proxy) { m_pManager->setProxy(proxy); }

void QHttpDownloader::reset() {
  m_nReceived = m_nTotal = m_nDone = 0;
  m_Url.clear();
  m_strTmpFile.clear();
  m_bRunning = false;
}

void QHttpDownloader::downloadfile(const QString& url, const QString& file) {
  if (m_bRunning || m_pReply) releaseReply();
  if (m_File.isOpen()) m_File.close();

  m_strError.clear();
  ++m_nTransfers;
  m_bRunning = true;
  m_bSuccess = false;
  m_bRedirected = m_bChecked = m_bAccepted = m_bReported = m_bTimedOut = m_bRangeComplete = false;
  m_strRefusal.clear();
  m_nWritten = 0;
  m_nExpected = -1;
  m_nReceived = m_nTotal = 0;

  m_Url = QUrl(url);
  m_strFile = file;
  m_strFile.replace(QLatin1Char('\\'), QLatin1Char('/'));  // either separator separates folders
  m_strTmpFile = m_strFile + QStringLiteral("_tmp");
  m_File.setFileName(m_strTmpFile);

  // Resume from what the partial file really holds, and only when it was noted for this
  // address with a validator; a fresh transfer starts from nothing.
  const qint64 partial = jxhttp::PartialFileSize(m_strTmpFile);  // never a link
  jxhttp::PartialOrigin origin;
  if (m_nDone < 1 || partial <= 0 || !jxhttp::ReadOrigin(m_strTmpFile, &origin) ||
      origin.url != m_Url.toString().toStdString() || !origin.HasValidator()) {
    jxhttp::RemovePartial(m_strTmpFile);
    m_nDone = 0;
  } else {
    m_nDone = partial;
  }

  QNetworkRequest request(m_Url);
  if (m_bResume) request.setRawHeader("Range", "bytes=" + QByteArray::number(m_nDone) + "-");
  // A server whose file is no longer the one the partial file began answers with all of it.
  if (m_nDone > 0) request.setRawHeader("If-Range", QByteArray::fromStdString(origin.Validator()));
  // Byte offsets of a resume must be the server's bytes, not those of a decoded stream.
  request.setRawHeader("Accept-Encoding", "identity");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setTransferTimeout(kStallTimeoutMs);

  m_pReply = m_pManager->get(request);
  // Qt stops reading from the socket while this much waits unread: memory stays bounded
  // when the disk is slower than the network.
  m_pReply->setReadBufferSize(kReadBufferBytes);
  connect(m_pReply, &QNetworkReply::downloadProgress, this, &QHttpDownloader::onDownloadProgress);
  connect(m_pReply, &QNetworkReply::readyRead, this, &QHttpDownloader::onReadyRead);
  connect(m_pReply, &QNetworkReply::finished, this, &QHttpDownloader::onFinished);
  connect(m_pReply, &QNetworkReply::errorOccurred, this, &QHttpDownloader::onError);
  connect(m_pReply, &QNetworkReply::redirected, this, [this] { m_bRedirected = true; });
}

bool QHttpDownloader::acceptAnswer() {
  if (m_bChecked) return m_bAccepted;
  if (!m_pReply) return false;
  const QVariant statusAttr = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!statusAttr.isValid()) return false;  // no header yet
  m_bChecked = true;
  const int status = statusAttr.toInt();
  qint64 length = -1;
  if ((status == 200 || status == 206) && !ContentLength(m_pReply, m_bRedirected, &length)) {
    m_strRefusal = QStringLiteral("QHttpDownloader: answer with an invalid Content-Length");
  } else if (status == 200) {
    // A whole answer to a resumed request replaces the partial file.
    m_nDone = 0;
    m_nExpected = length;
    m_bAccepted = true;
  } else if (status == 206) {
    // "bytes=N-" asks for everything from N: the part must start there and run to the end,
    // and a Content-Length must be the length of that part.
    int64_t first = 0, last = 0, total = -1;
    const bool ranged = jxhttp::ParseContentRange(
        m_pReply->rawHeader("Content-Range").trimmed().toStdString(), &first, &last, &total);
    m_bAccepted = ranged && first == m_nDone && (length < 0 || length == last - first + 1) &&
                  (total < 0 || total == last + 1);
    m_nExpected = last - first + 1;
    jxhttp::PartialOrigin origin;
    if (!m_bAccepted) {
      m_strRefusal =
          QStringLiteral("QHttpDownloader: partial answer that does not match the range asked for");
    } else if (m_nDone > 0 &&
               (!jxhttp::ReadOrigin(m_strTmpFile, &origin) ||
                !jxhttp::SameFile(origin, m_pReply->rawHeader("ETag").trimmed().toStdString(),
                                  m_pReply->rawHeader("Last-Modified").trimmed().toStdString()))) {
      // A server that ignored If-Range, but whose answer names another file: the partial file
      // is of no use, and the next transfer starts from nothing.
      m_bAccepted = false;
      jxhttp::RemovePartial(m_strTmpFile);
      m_nDone = 0;
      m_strRefusal = QStringLiteral(
          "QHttpDownloader: the file on the server has changed, partial file discarded");
    }
  } else if (status == 416 && m_nDone > 0 && RangeTotal(m_pReply) == m_nDone) {
    // The partial file already holds the whole file: nothing more to fetch.
    m_bRangeComplete = true;
    return false;
  } else {
    // Redirects that reach here were not followed (a loop, too many, or to a less safe scheme).
    const QString reason =
        m_pReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString format = status >= 300 && status <= 399
                               ? QStringLiteral("QHttpDownloader: redirect not followed: %1 %2")
                               : QStringLiteral("QHttpDownloader: server answered %1 %2");
    m_strRefusal = jxhttp::PlainErrorText(format.arg(status).arg(reason));
  }
  if (m_bAccepted) {
    // Open now so that an empty body still leaves the (empty) file: its absence means failure.
    QString why;
    const bool fresh = m_nDone == 0;
    // The note of a new file goes once the old bytes are gone, so it never vouches for them.
    if (!m_File.isOpen() && fresh) jxhttp::RemoveOrigin(m_strTmpFile);
    if (!m_File.isOpen() && !jxhttp::OpenTemporaryFile(&m_File, !fresh, &why)) {
      m_bAccepted = false;
      m_strRefusal = QStringLiteral("QHttpDownloader: Fail to write download file: ") + why;
    } else if (fresh) {
      const jxhttp::PartialOrigin origin = jxhttp::OriginOfAnswer(
          m_Url.toString().toStdString(), m_pReply->rawHeader("ETag").trimmed().toStdString(),
          m_pReply->rawHeader("Last-Modified").trimmed().toStdString());
      if (origin.HasValidator()) jxhttp::WriteOrigin(m_strTmpFile, origin);
    }
  }
  if (!m_bAccepted) {
    // Nothing of a refused answer is written. The abort runs after this signal has been
    // handled and reports through onError and onFinished.
    QMetaObject::invokeMethod(
        m_pReply, [reply = m_pReply] { EndOnce(reply); }, Qt::QueuedConnection);
  }
  return m_bAccepted;
}

void QHttpDownloader::onDownloadProgress(qint64 received, qint64 total) {
  if (!m_bRunning || !acceptAnswer()) return;
  m_nReceived = received;
  m_nTotal = total;
  emit signalDownloadProcess(received + m_nDone, total < 0 ? -1 : total + m_nDone);
}

void QHttpDownloader::onReadyRead() {
  if (!m_bRunning || !m_pReply) return;
  if (!acceptAnswer()) {
    m_pReply->readAll();  // dropped: never part of the file
    return;
  }
  const QByteArray data = m_pReply->readAll();
  if (data.isEmpty()) return;
  QString why;
  if (!jxhttp::WriteAll(&m_File, data.constData(), data.size(), &why)) {
    m_bAccepted = false;
    m_strRefusal = QStringLiteral("QHttpDownloader: Fail to write download file: ") + why;
    QMetaObject::invokeMethod(
        m_pReply, [reply = m_pReply] { EndOnce(reply); }, Qt::QueuedConnection);
    return;
  }
  m_nWritten += data.size();
}

void QHttpDownloader::reportFailure(const QString& text) {
  m_bRunning = false;
  m_bSuccess = false;
  m_strError = jxhttp::PlainErrorText(text);
  qDebug().noquote() << m_strError;
  if (!m_bReported) {
    m_bReported = true;
    emit signalDownloadError(m_strError);
  }
}

void QHttpDownloader::onError(QNetworkReply::NetworkError) {
  if (!m_pReply) return;
  acceptAnswer();
  if (m_bRangeComplete && !m_bTimedOut) return;  // the 416 that confirms a complete file
  if (m_File.isOpen()) m_File.close();
  QString text = m_pReply->errorString();
  if (m_bTimedOut)
    text = QStringLiteral("QHttpDownloader: time limit reached");
  else if (!m_strRefusal.isEmpty())
    text = m_strRefusal;
  reportFailure(text);
}

void QHttpDownloader::onFinished() {
  m_bRunning = false;
  if (m_File.isOpen()) m_File.close();

  QString failure;
  if (m_pReply) acceptAnswer();
  if (!m_pReply) {
    failure = QStringLiteral("User canceled");
  } else if (m_bTimedOut) {
    failure = QStringLiteral("QHttpDownloader: time limit reached");
  } else if (m_bRangeComplete) {
    failure = renameToTarget();
  } else if (!m_strRefusal.isEmpty()) {
    failure = m_strRefusal;
  } else if (m_pReply->error() != QNetworkReply::NoError) {
    failure = m_pReply->errorString();
  } else if (!m_bAccepted) {
    failure = QStringLiteral("QHttpDownloader: answer without a status");
  } else {
    // The body must be as long as the server announced (unless Qt decoded it).
    if (m_nExpected >= 0 && m_pReply->rawHeader("Content-Encoding").isEmpty() &&
        m_nExpected != m_nWritten) {
      failure =
          QStringLiteral("QHttpDownloader: answer %1 than announced (%2 of %3 bytes)")
              .arg(m_nWritten < m_nExpected ? QStringLiteral("shorter") : QStringLiteral("longer"))
              .arg(m_nWritten)
              .arg(m_nExpected);
    } else if (!QFileInfo::exists(m_strTmpFile) || (m_nWritten == 0 && m_nDone == 0)) {
      failure = QStringLiteral("QHttpDownloader: Fail to write download file");
    } else {
      failure = renameToTarget();
    }
  }
  if (failure.isEmpty()) {
    m_bSuccess = true;
    jxhttp::RemoveOrigin(m_strTmpFile);
    m_strTmpFile.clear();
    emit signalDownloadFinished();
    return;
  }
  reportFailure(failure);
}

QString QHttpDownloader::renameToTarget() {
  QString target = m_strTmpFile;
  target.truncate(target.lastIndexOf(QStringLiteral("_tmp")));
  const bool renamed = m_bReplace
                           ? jxplatform::ReplaceFile(m_strTmpFile, target)
                           : (!QFileInfo::exists(target) && QFile::rename(m_strTmpFile, target));
  return renamed ? QString() : QStringLiteral("QHttpDownloader: Fail to rename file ") + target;
}

bool QHttpDownloader::DownloadFile(const QString& url, const QString& file, int timeLimitMs) {
  if (QThread::currentThread() != thread()) {
    m_bSuccess = false;
    m_strError = QStringLiteral(
        "QHttpDownloader: DownloadFile called on a thread the downloader "
        "does not live on");
    qDebug().noquote() << m_strError;
    return false;
  }
  m_bStopped = false;
  QEventLoop loop;
  connect(this, &QHttpDownloader::signalDownloadFinished, &loop, &QEventLoop::quit);
  connect(this, &QHttpDownloader::signalDownloadError, &loop, &QEventLoop::quit);
  connect(this, &QHttpDownloader::signalUserCancel, &loop, &QEventLoop::quit);
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  if (timeLimitMs > 0) {
    connect(&timer, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.quit();
    });
  }

  downloadfile(url, file);
  if (timeLimitMs > 0) timer.start(timeLimitMs);
  if (m_bRunning) loop.exec();

  if (m_bStopped) {
    m_bStopped = false;
    onFinished();  // StopDownload released the reply: "User canceled"
  } else if (m_bRunning && m_pReply && timedOut) {
    // The time ran out: the reply's abort reports the failure; nothing is renamed.
    m_bTimedOut = true;
    m_pReply->abort();
    if (m_bRunning) reportFailure(QStringLiteral("QHttpDownloader: time limit reached"));
  }
  releaseReply();
  if (m_File.isOpen()) m_File.close();
  m_bRunning = false;
  return m_bSuccess;
}

void QHttpDownloader::Pause() {
  if (!m_bRunning || !m_pReply) return;
  m_pReply->abort();
  releaseReply();
  if (m_File.isOpen()) m_File.close();
  m_bRunning = false;
  const QFileInfo tmp(m_strTmpFile);
  m_nDone = tmp.exists() ? tmp.size() : 0;
}

void QHttpDownloader::Restart() {
  if (m_bRunning || m_Url.isEmpty()) return;
  downloadfile(m_Url.toString(), m_strFile);
}

void QHttpDownloader::StopDownload() {
  if (QThread::currentThread() != thread()) {
    // The reply lives on the downloader's thread: stop it there, but only the transfer that
    // was the latest when the stop was sent, never one started after it.
    const quint64 transfer = m_nTransfers.load();
    QMetaObject::invokeMethod(
        this,
        [this, transfer] {
          if (transfer == m_nTransfers.load()) stopOnOwnThread();
        },
        Qt::QueuedConnection);
    return;
  }
  stopOnOwnThread();
}

void QHttpDownloader::stopOnOwnThread() {
  emit signalUserCancel();
  releaseReply();
  if (m_File.isOpen()) m_File.close();
  if (!m_strTmpFile.isEmpty()) jxhttp::RemovePartial(m_strTmpFile);
  m_nReceived = m_nTotal = m_nDone = 0;
  m_Url.clear();
  m_strTmpFile.clear();
  // A waiting DownloadFile still reports the stop as its failure.
  m_bStopped = m_bRunning;
  m_bRunning = false;
}
