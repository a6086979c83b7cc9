#pragma once
// The add-on module dialog: the modules that the module list offers to this host, with their
// icons, states and versions; Download (by HTTP or BitTorrent) installs one into the module
// folder, Remove deletes an installed one, Refresh fetches the list anew. Opened for a named
// module, it selects that module once the list is shown, downloads it and closes itself after
// a successful install.
//
// Two worker threads: the list thread, started by the constructor, and the download thread,
// started by Download. They report by queued signals; only the GUI thread touches widgets.
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QVector>
#include <atomic>
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class QDlgJXModDL;
}
class CJXModList;
class DownloadStopper;
class QJsonDocument;
class QThread;
class QTorrentDownloader;

class JXCORE_EXPORT QDlgJXModDL : public ZWDialog {
  Q_OBJECT

 public:
  static constexpr int kQueryTimeLimitMs = 15000;
  static constexpr int kTorrentFileTimeLimitMs = 30000;
  static constexpr int kPacketTimeLimitMs = 3600000;

  // An empty name means no automatic download.
  explicit QDlgJXModDL(const QString& moduleName, QWidget* parent = nullptr);
  ~QDlgJXModDL() override;

  // Selects the row of that name and presses Download for it when Download is enabled.
  void DownloadModule(const QString& name, bool closeWhenDone);
  // Stops and joins the list thread and the download thread.
  void StopDownload();
  // True when a download runs and the user chose to stay.
  bool QueryQuit();
  // The record of the table's current row, null when no row is current. Valid until the table
  // is filled anew.
  const QJsonObject* GetCurrentItemJsonObj() const;
  // Sets the state and version texts of a row.
  void UpdateModuleInfoStr(int row);
  // The installed version from folder/Mod.ini; null when there is none.
  static QString GetLocalModVer(const QString& folder);
  // Fills one table row from the shown record of that index.
  void LoadModObj(int record, int row);

  // The module list (refreshed when needed or forced, then loaded); on the calling thread.
  void UpdateModulesList(bool forced);
  void UpdateModulesListThread();
  bool LoadModulesJson(const QJsonDocument& document);

  // The download thread's work: ask the module server, download, unpack, write Mod.ini.
  void DownloadThread(QString query, QJsonObject record);
  // The package's path, or a null string after a failure (shown in the status line).
  QString BTDownloadPacket(const QString& address, const QJsonObject& record);
  QString HTTPDownloadPacket(const QString& address);
  // Writes folder/Mod.ini holding only Version.
  static bool CreatePacketVersionFile(const QString& folder, const QString& version);

  // Item data of a row: in column 0 the index of its shown record, in column 2 its state
  // (0 not installed, 1 installed, 2 incomplete), in column 3 whether an update is offered.
  static constexpr int kItemRole = Qt::UserRole;

 Q_SIGNALS:
  void SignalShowMsg(QString text);
  void SignalDLThreadEnd();
  void SignalShowModulesList();

 public Q_SLOTS:
  void onItemSelectChanged();
  void on_btRemove_clicked();
  void on_btDownload_clicked();
  void on_HttpDownloadProcess(qint64 received, qint64 total);
  void on_SetProgress(int percent, QString status);
  void on_SetRange(int minimum, int maximum);
  void on_ShowMsg(QString text);
  void on_btOK_clicked();
  void on_DLThreadEnd();
  void on_ShowModulesList();
  void on_btRefresh_clicked();
  void on_SortByClounm(int column);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ClearModulesList();
  void StopListThread();
  void ShowIconArchiveBroken();
  // The file name at the end of a package address; null (and a status text) when it has none
  // or it is not a plain file name.
  QString PacketFileName(const QString& address, const char* noSlashText);
  // The icon with the tag picture drawn over its lower-right quarter.
  QIcon TaggedIcon(const QIcon& icon, const QString& tagPath) const;

  std::unique_ptr<Ui::QDlgJXModDL> ui;
  QFont m_NormalFont;
  QFont m_BoldFont;
  int m_nIconSide = 0;
  QSize m_IconSize;
  std::unique_ptr<CJXModList> m_pList;
  QVector<QJsonObject> m_Shown;         // the records the table shows; the rows keep their index
  QString m_ModPath;                    // the module folder, found once per fill
  QString m_Refusal;                    // the last unsafe name met while filling the table
  QHash<QString, QIcon> m_TaggedIcons;  // "icon\ntag" -> drawn icon, for one fill
  // Its flag is the torrent engine's stop flag, and it ends the HTTP transfers of a download.
  std::unique_ptr<DownloadStopper> m_pStopper;
  std::atomic<bool> m_bRangeSet{false};
  std::atomic<bool> m_bDownloadOK{false};
  std::unique_ptr<QTorrentDownloader> m_pTorrent;
  // QThreads, so that the timers and local event loops of their transfers run.
  std::unique_ptr<QThread> m_pDownloadThread;
  std::unique_ptr<QThread> m_pListThread;
  std::atomic<bool> m_bBusy{false};
  bool m_bRefreshing = false;
  QString m_strQuery;
  QString m_strModuleName;
  bool m_bCloseWhenDone = false;
};
