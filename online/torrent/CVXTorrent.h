#pragma once
// Downloads one torrent (a .torrent file or a magnet link) into a folder, keeping resume
// data and the session state there. DownloadTorrent blocks; hosts call it on a worker thread
// and stop it by raising the stop flag from any thread. (Tests keep runs on this machine with
// jxtorrent::SetTestSettings, in the library's private/TorrentTestSettings.h.)
#include <atomic>
#include <cstdint>

#include "jxcore_export.h"

class JXCORE_EXPORT CVXTorrent {
 public:
  // pStop: the owner's stop flag, or null for the engine's own m_Stop. The engine only reads
  // it; owners lower it before starting a run.
  explicit CVXTorrent(std::atomic<bool>* pStop = nullptr);
  virtual ~CVXTorrent();
  CVXTorrent(const CVXTorrent&) = delete;
  CVXTorrent& operator=(const CVXTorrent&) = delete;

  // Progress of the run's torrent in whole percent.
  virtual void ProgressCallback(int percent);
  // Range of the progress values; called once per run with 100.
  virtual void SetRangeCallback(int range);
  // A failure text (UTF-8).
  virtual void ReportErrorMsg(const char* text);

  // Source: magnet link or torrent file path; saveFolder receives data, ".resume" and
  // ".ses_state". True when the torrent is complete. Only one run per process at a time: a
  // second concurrent run returns false at once.
  bool DownloadTorrent(const wchar_t* source, const wchar_t* saveFolder);
  // The same on UTF-8 text.
  bool RunSession(const char* source, const char* saveFolder);

  std::int32_t m_DownloadRate;
  std::int32_t m_UploadRate;
  std::int32_t m_NumSeeds;
  std::int32_t m_NumPeers;
  std::int64_t m_TotalWanted;
  std::int64_t m_TotalDone;
  float m_Progress;
  bool m_Finished;
  bool m_Quit;
  std::atomic<bool>* m_pStop;
  std::atomic<bool> m_Stop;
  std::int32_t m_OutstandingResume;

 private:
  friend class CVXTorrentRun;
};
