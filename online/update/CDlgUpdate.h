#pragma once
// The update dialog: the latest version and its description (or its update log, fetched in the
// background), the download of the new setup over HTTP, from a torrent file or a magnet link
// into the user's Downloads folder, and the setting that asks the host to check on start-up.
// Made by CJXQuery::ShowUpdateDialog on the heap; it deletes itself when it closes.
//
// A downloaded setup is handed to the setup launcher only after the user has confirmed it, and
// never when the version file publishes a SHA-256 that the file does not match.
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "CVXTorrentDownloader.h"
#include "TString.h"
#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class CDlgUpdate;
}
class CHttpDownload;
class CJXQuery;

class JXCORE_EXPORT CDlgUpdate : public ZWDialog {
  Q_OBJECT

 public:
  // query: must outlive the dialog.
  explicit CDlgUpdate(CJXQuery* query, QWidget* parent = nullptr);
  // Stops and joins both threads.
  ~CDlgUpdate() override;

  // What becomes of a downloaded setup once the user has confirmed it: by default it is opened
  // with the desktop's opener (an installer of another system is not run here). A host may
  // replace it; an empty function restores the default. GUI thread only.
  using SetupLauncher = std::function<bool(const QString& path)>;
  static void SetSetupLauncher(SetupLauncher launcher);
  // Runs the launcher in force.
  static bool LaunchSetup(const QString& path);

  // The folder a setup goes to: the user's Downloads folder (made when missing), else the
  // temporary folder; without a trailing separator.
  static QString DownloadFolder();

  // True while the download thread runs.
  bool IsDownloading() const { return m_bDownloading.load(); }

  // The reactions to the four signals (queued from the worker threads).
  void on_UpdateLogDownloadFinish();
  void on_SetProgress(int value, QString text);
  void on_SetRange(int minimum, int maximum);
  void on_Fail();

  CJXQuery* m_pQuery;
  bool m_bTorrentMode = false;       // the current download goes through the torrent engine
  std::atomic<bool> m_bStop{false};  // stops the setup downloader and the torrent engine
  bool m_bCheckStartup = true;       // the state of the check box
  int64_t m_nTotalSize = 0;
  wchar_t m_szTotalSize[32] = {};
  wchar_t m_szDoneSize[32] = {};
  TString<wchar_t, 8> m_strStatus;
  TString<wchar_t, 8> m_strUpdateLog;  // written by the log thread before its signal
  // The raw-socket downloader is internal to the library: held through a pointer.
  std::unique_ptr<CHttpDownload> m_LogDownloader;
  std::unique_ptr<CHttpDownload> m_SetupDownloader;
  CVXTorrentDownloader m_TorrentDownloader;

 Q_SIGNALS:
  void SignalSetProgress(int value, QString status);
  void SignalSetRange(int minimum, int maximum);
  void SignalFail();
  void SignUpdateLogDownloadFinish();

 private Q_SLOTS:
  void on_cmdLinkBTHomepage_clicked();
  void on_pbtHomepage_clicked();
  void on_pbtCancel_clicked();
  void on_pbtDownload_clicked();
  void on_CheckBoxStartup_stateChanged(int state);

 private:
  void StartDownload();
  void StopThreads();
  // The download and the update-log fetch, each on its own thread.
  void RunDownload(const QString& address, const QString& folder);
  void RunLogFetch(const QString& address);
  // Back on the GUI thread: the setup is there (path empty: nothing to start).
  void OnSetupReady(const QString& path);
  void ShowFailure(const QString& text);
  static bool OnSetupEvent(CHttpDownload* downloader, int event, int64_t value);
  static bool OnLogEvent(CHttpDownload* downloader, int event, int64_t value);

  std::unique_ptr<Ui::CDlgUpdate> ui;
  std::thread m_DownloadThread;
  std::thread m_LogThread;
  // Raised while the threads are being stopped: a downloader that lowered its stop flag as it
  // started gets it raised again at its first event.
  std::atomic<bool> m_bQuit{false};
  std::atomic<bool> m_bDownloading{false};
};
