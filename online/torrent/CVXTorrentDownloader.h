#pragma once
// The torrent engine for the update dialog: raises the owner's signals
// SignalSetProgress(int, QString) and SignalSetRange(int, int) on the engine's thread.
#include <QPointer>

#include <atomic>

#include "CVXTorrent.h"
#include "TString.h"
#include "jxcore_export.h"

class QObject;

class JXCORE_EXPORT CVXTorrentDownloader : public CVXTorrent {
 public:
  // owner: the dialog whose signals are raised; ownerStop: its stop flag (the engine's own
  // flag when null).
  CVXTorrentDownloader(QObject* owner, std::atomic<bool>* ownerStop);
  ~CVXTorrentDownloader() override;

  void ProgressCallback(int percent) override;
  void SetRangeCallback(int range) override;

  QPointer<QObject> m_pOwner;
  TString<wchar_t, 8> m_StatusText;
};
