#pragma once
// Stops the HTTP transfers of one owner from any thread. A worker runs each transfer through
// Download, which registers its downloader for as long as it runs; Stop raises the flag and ends
// every registered transfer, and no transfer starts while the flag is up.
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class QHttpDownloader;

class DownloadStopper {
 public:
  // Raises the flag and ends the running transfers (their DownloadFile returns "User canceled").
  void Stop();
  // Lowers the flag; call it before starting the thread whose transfers it guards.
  void Lower() { m_Stop = false; }
  bool Stopped() const { return m_Stop; }

  // Downloads url into file with a downloader of its own on the calling thread; setup, when
  // given, runs on that downloader first (to connect its progress). False with the reason in
  // *error when the transfer fails, is stopped, or the flag is up before it starts.
  bool Download(const QString& url, const QString& file, int timeLimitMs, QString* error,
                const std::function<void(QHttpDownloader&)>& setup = {});

  // Read by the torrent engine each cycle.
  std::atomic<bool> m_Stop{false};

 private:
  bool Add(QHttpDownloader* downloader);
  void Remove(QHttpDownloader* downloader);

  std::mutex m_Mutex;  // guards m_Running, and orders Stop against Add
  std::vector<QHttpDownloader*> m_Running;
};
