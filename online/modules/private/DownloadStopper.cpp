#include "private/DownloadStopper.h"

#include <algorithm>

#include "QHttpDownloader.h"

void DownloadStopper::Stop() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Stop = true;
  // From another thread this posts the stop to the downloader's own thread, where its
  // DownloadFile is waiting; a downloader is removed under this lock before it goes away.
  for (QHttpDownloader* d : m_Running) d->StopDownload();
}

bool DownloadStopper::Add(QHttpDownloader* downloader) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Checked under the lock: either Stop sees this downloader or this sees the flag.
  if (m_Stop) return false;
  m_Running.push_back(downloader);
  return true;
}

void DownloadStopper::Remove(QHttpDownloader* downloader) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Running.erase(std::remove(m_Running.begin(), m_Running.end(), downloader), m_Running.end());
}

bool DownloadStopper::Download(const QString& url, const QString& file, int timeLimitMs,
                               QString* error, const std::function<void(QHttpDownloader&)>& setup) {
  QHttpDownloader downloader;
  if (setup) setup(downloader);
  if (!Add(&downloader)) {
    if (error) *error = QStringLiteral("User canceled");
    return false;
  }
  const bool ok = downloader.DownloadFile(url, file, timeLimitMs);
  Remove(&downloader);
  if (!ok && error) *error = downloader.m_strError;
  return ok;
}
