#pragma once
// Downloads one URL into one file over Qt Network, through "<target>_tmp" and one rename at
// the end, with pause and range resume. Asynchronous (downloadfile, results by signals) or
// synchronous (DownloadFile, a local event loop with a time limit).
//
// The object works on the thread it lives on (create it there or move it there); only
// StopDownload may be called from another thread.
#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>

#include "jxcore_export.h"

class QNetworkAccessManager;
class QNetworkProxy;

class JXCORE_EXPORT QHttpDownloader : public QObject {
  Q_OBJECT

 public:
  explicit QHttpDownloader(QObject* parent = nullptr);
  ~QHttpDownloader() override;

  // Starts an asynchronous transfer; the result comes as signalDownloadFinished or
  // signalDownloadError.
  void downloadfile(const QString& url, const QString& file);
  // Transfers synchronously; timeLimitMs 0 waits without limit. True when the file is in place.
  bool DownloadFile(const QString& url, const QString& file, int timeLimitMs);
  // Ends a running transfer and keeps the partial file for Restart.
  void Pause();
  // Resumes a paused or failed transfer from the partial file.
  void Restart();
  // Ends the transfer and deletes the partial file; may be called from any thread.
  void StopDownload();
  void SetProxy(const QNetworkProxy& proxy);
  QString getDownloadUrl() const { return m_Url.toString(); }
  bool isRunning() const { return m_bRunning; }
  void reset();

  QString m_strError;      // text of the last failure; cleared when a transfer starts
  bool m_bResume = true;   // every request asks for the range from the bytes already done
  bool m_bReplace = true;  // an existing target is replaced when the transfer succeeds

  // Hops a transfer may follow, and how long it may stall before it fails.
  static constexpr int kMaxRedirects = 10;
  static constexpr int kStallTimeoutMs = 30000;
  static constexpr qint64 kReadBufferBytes = 4 * 1024 * 1024;

 Q_SIGNALS:
  void signalUserCancel();
  void signalDownloadProcess(qint64 received, qint64 total);
  void signalDownloadFinished();
  void signalDownloadError(QString text);

 private Q_SLOTS:
  void onDownloadProgress(qint64 received, qint64 total);
  void onReadyRead();
  void onFinished();
  void onError(QNetworkReply::NetworkError code);

 private:
  void stopOnOwnThread();
  void releaseReply();
  bool acceptAnswer();  // checks the status once per request; false after a refusal
  void reportFailure(const QString& text);
  QString renameToTarget();  // empty on success, else the failure text

  QNetworkAccessManager* m_pManager = nullptr;
  QNetworkReply* m_pReply = nullptr;
  QUrl m_Url;
  QString m_strFile;
  QString m_strTmpFile;
  QFile m_File;
  bool m_bRunning = false;
  std::atomic<bool> m_bSuccess{false};
  std::atomic<quint64> m_nTransfers{0};  // transfers started; a stop names the one it meant
  qint64 m_nReceived = 0;
  qint64 m_nTotal = 0;
  qint64 m_nDone = 0;

  // Per request.
  bool m_bRedirected = false;     // the reply followed a redirect
  bool m_bChecked = false;        // the answer's status has been looked at
  bool m_bAccepted = false;       // ... and it may be written to the file
  bool m_bReported = false;       // signalDownloadError went out for this request
  bool m_bTimedOut = false;       // DownloadFile's time limit ended it
  bool m_bStopped = false;        // StopDownload ended a running transfer
  bool m_bRangeComplete = false;  // a 416 confirmed that the partial file is the whole file
  QString m_strRefusal;           // why the answer was refused
  qint64 m_nWritten = 0;          // body bytes written by this request
  qint64 m_nExpected = -1;        // body bytes the accepted answer announces; -1: unknown
};
