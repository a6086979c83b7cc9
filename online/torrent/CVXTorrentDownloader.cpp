#include "CVXTorrentDownloader.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include "private/TorrentStatusText.h"

CVXTorrentDownloader::CVXTorrentDownloader(QObject* owner, std::atomic<bool>* ownerStop)
    : CVXTorrent(ownerStop), m_pOwner(owner) {}

CVXTorrentDownloader::~CVXTorrentDownloader() = default;

void CVXTorrentDownloader::ProgressCallback(int percent) {
  if (m_pStop->load() || !m_pOwner) return;
  jxtorrent::BuildStatusText(*this, percent, m_StatusText);
  // Emitting the owner's signal directly; its connections carry it to the GUI thread.
  QMetaObject::invokeMethod(m_pOwner.data(), "SignalSetProgress", Qt::DirectConnection,
                            Q_ARG(int, percent),
                            Q_ARG(QString, QString::fromWCharArray(m_StatusText.c_str())));
}

void CVXTorrentDownloader::SetRangeCallback(int range) {
  if (m_pStop->load() || !m_pOwner) return;
  QMetaObject::invokeMethod(m_pOwner.data(), "SignalSetRange", Qt::DirectConnection, Q_ARG(int, 0),
                            Q_ARG(int, range));
}
