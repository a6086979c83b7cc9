#pragma once
// The stop flag of one owner's transfers. A worker runs each HTTP transfer through Download,
// which watches the flag on the worker's own thread while the transfer runs; the owner raises
// the flag from any thread, and no transfer starts while it is up. The torrent engine polls
// the same flag.
#include <QString>
#include <atomic>
#include <functional>

class QHttpDownloader;

class DownloadStopper {
 public:
  // How often a running transfer looks at the flag.
  static constexpr int kPollMs = 50;

  void Stop() { m_Stop = true; }
  // Lowers the flag; call it before starting the thread whose transfers it guards.
  void Lower() { m_Stop = false; }
  bool Stopped() const { return m_Stop; }

  // Downloads url into file with a downloader of its own on the calling thread; setup, when
  // given, runs on that downloader first (to connect its progress). False with the reason in
  // *error when the transfer fails, is stopped ("User canceled"), or the flag is up already.
  bool Download(const QString& url, const QString& file, int timeLimitMs, QString* error,
                const std::function<void(QHttpDownloader&)>& setup = {});

  std::atomic<bool> m_Stop{false};
};
