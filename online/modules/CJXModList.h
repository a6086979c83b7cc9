#pragma once
// The module list behind the module dialog, without widgets: keeps the local copy of the list
// fresh in the module folder, fetches the icon archive when the list says the icons changed,
// and keeps the records that the running host may list. Loads run on the thread that calls
// them (the dialog's list thread, its GUI thread for Refresh, its download thread after an
// install); the owner never runs two at once. Results reach the owner as signals.
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>
#include <mutex>

class DownloadStopper;

class CJXModList : public QObject {
  Q_OBJECT

 public:
  static constexpr int kListTimeLimitMs = 30000;
  static constexpr int kIconTimeLimitMs = 30000;
  static constexpr int kListMaxAgeDays = 3;

  explicit CJXModList(QObject* parent = nullptr);
  ~CJXModList() override;

  // Downloads the list when forced or when the local copy is missing or 3 calendar days old,
  // reads it (one more download when it does not parse) and loads it.
  void Update(bool forced);
  // Fetches the icons when needed, keeps the records that pass the listing tests, signals
  // SignalShowModulesList. Always true.
  bool Load(const QJsonDocument& document);

  // A copy of the listed records, in list order.
  QVector<QJsonObject> Records() const;

  // Ends a running transfer of a load on any thread; loads download nothing until Resume.
  void Stop();
  void Resume();

 signals:
  void SignalShowMsg(QString text);
  void SignalShowModulesList();
  // A load has begun: the records shown so far are gone.
  void SignalClearModulesList();
  // The icon archive arrived but could not be unpacked.
  void SignalIconArchiveBroken();

 private:
  bool Download(const QString& url, const QString& file, int timeLimitMs, QString* error);

  mutable std::mutex m_Mutex;  // guards m_Records
  QVector<QJsonObject> m_Records;
  QJsonDocument m_Document;  // the last parsed list; only the loading thread touches it
  std::unique_ptr<DownloadStopper> m_pStopper;
};

// The type and version tests of one record: its Type is not "VIP" or "Test" (any letter case)
// and the host's version is not older than its ReqVer.
bool TestModuleTypeVer(const QJsonObject& record);
