#include "QTorrentDownloader.h"

#include "CMultiLanguage.h"
#include "TextFormat.h"
#include "TextFormatDetail.h"
#include "private/TorrentStatusText.h"

namespace jxtorrent {

void BuildStatusText(const CVXTorrent& engine, int percent, TString<wchar_t, 8>& out) {
  if (percent == 100) {
    out = gMultiLanguage.TranslateString(L"Download completed");
    return;
  }
  wchar_t done[32];
  wchar_t wanted[32];
  wchar_t rate[32];
  FormatSizeText(engine.m_TotalDone, done, 32, false);
  FormatSizeText(engine.m_TotalWanted, wanted, 32, false);
  FormatSizeText(engine.m_DownloadRate, rate, 32, false);
  out.Format(L"%s / %s, Download Rate[%s], Peers/Seeds[%d/%d]", done, wanted, rate,
             static_cast<int>(engine.m_NumPeers), static_cast<int>(engine.m_NumSeeds));
}

}  // namespace jxtorrent

QTorrentDownloader::QTorrentDownloader(QObject* parent) : QObject(parent), CVXTorrent(nullptr) {}

QTorrentDownloader::~QTorrentDownloader() = default;

void QTorrentDownloader::ProgressCallback(int percent) {
  if (m_pStop->load()) return;
  jxtorrent::BuildStatusText(*this, percent, m_StatusText);
  emit SignalSetProgress(percent, QString::fromWCharArray(m_StatusText.c_str()));
}

void QTorrentDownloader::SetRangeCallback(int range) {
  if (m_pStop->load()) return;
  emit SignalSetRange(0, range);
}

void QTorrentDownloader::ReportErrorMsg(const char* text) {
  // The engine reports in UTF-8 whatever the host's locale codec is.
  m_LastError = QString::fromUtf8(text ? text : "");
}
