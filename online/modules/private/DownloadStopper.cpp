#include "private/DownloadStopper.h"

#include <QFile>
#include <QTimer>

#include "QHttpDownloader.h"

bool DownloadStopper::Download(const QString& url, const QString& file, int timeLimitMs,
                               QString* error, const std::function<void(QHttpDownloader&)>& setup) {
  if (m_Stop) {
    if (error) *error = QStringLiteral("User canceled");
    return false;
  }
  QHttpDownloader downloader;
  if (setup) setup(downloader);
  // The timer runs in DownloadFile's event loop on this thread (a QThread: an adopted
  // thread has no event dispatcher until a loop runs), so the stop reaches the
  // transfer that runs, on the thread the downloader lives on.
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, &downloader, [&] {
    if (!m_Stop) return;
    poll.stop();
    downloader.StopDownload();
  });
  poll.start();
  const bool ok = downloader.DownloadFile(url, file, timeLimitMs);
  if (m_Stop && !ok) {
    // The owner may have ended the thread's event loops before the poll came round: the stop
    // still keeps nothing partial.
    downloader.StopDownload();
    QFile::remove(file + QStringLiteral("_tmp"));
    if (error) *error = QStringLiteral("User canceled");
    return false;
  }
  if (!ok && error) *error = downloader.m_strError;
  return ok;
}
