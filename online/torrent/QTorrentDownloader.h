#pragma once
// The torrent engine as a QObject: progress, range and failure texts become signals for a
// dialog on the GUI thread (connect them queued; they are emitted on the engine's thread).
#include <QObject>
#include <QString>

#include "CVXTorrent.h"
#include "TString.h"
#include "jxcore_export.h"

class JXCORE_EXPORT QTorrentDownloader : public QObject, public CVXTorrent {
  Q_OBJECT
 public:
  // Starts with the engine's own stop flag; an owner may point m_pStop at its own.
  explicit QTorrentDownloader(QObject* parent = nullptr);
  ~QTorrentDownloader() override;

  void ProgressCallback(int percent) override;
  void SetRangeCallback(int range) override;
  void ReportErrorMsg(const char* text) override;

  // The last text that the engine reported; read it after the run has ended.
  QString LastError() const { return m_LastError; }

  TString<wchar_t, 8> m_StatusText;
  QString m_LastError;

 Q_SIGNALS:
  void SignalSetProgress(int percent, QString status);
  void SignalSetRange(int minimum, int maximum);
  // For the owner's use; the adapter never emits it.
  void SignalFail();
};
