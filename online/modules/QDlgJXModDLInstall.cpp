// The module dialog's download and install: the module query, the package by HTTP or
// BitTorrent, unpacking and Mod.ini, on the download thread.
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include "CJXModList.h"
#include "ModuleFolder.h"
#include "MsgBox.h"
#include "PathHelpers.h"
#include "QDlgJXModDL.h"
#include "QHttpDownloader.h"
#include "QTorrentDownloader.h"
#include "QueryServerRequest.h"
#include "TList.h"
#include "TextFormat.h"
#include "TextFormatDetail.h"
#include "Unzip.h"
#include "private/DownloadStopper.h"
#include "private/ModuleDialogShared.h"
#include "private/ModuleRecord.h"
#include "ui_QDlgJXModDL.h"

using namespace jxmod;

namespace {

QString SizeText(qint64 bytes) {
  wchar_t text[256];
  FormatSizeText(bytes, text, 256, false);
  return QString::fromWCharArray(text);
}

}  // namespace

void QDlgJXModDL::DownloadModule(const QString& name, bool closeWhenDone) {
  m_bCloseWhenDone = closeWhenDone;
  QTableWidget* table = ui->tableWidget;
  for (int row = 0; row < table->rowCount(); ++row) {
    const QTableWidgetItem* item = table->item(row, kName);
    if (!item || item->text() != name) continue;
    table->setCurrentCell(row, kName);  // the selection handler sets the buttons
    if (ui->btDownload->isEnabled()) on_btDownload_clicked();
    return;
  }
}

void QDlgJXModDL::on_btDownload_clicked() {
  if (m_bBusy) {
    if (ShowMsgYesNo(Tr("Are you sure to stop downloading ?"), Tr("Warning"))) StopDownload();
    return;
  }
  if (m_bRefreshing) return;
  const QJsonObject* current = GetCurrentItemJsonObj();
  if (!current) return;
  const QJsonObject record = *current;  // the thread works on its own copy
  StopDownload();
  ui->LabelMsg->clear();
  ui->progressBar->setMaximum(100);
  ui->progressBar->setValue(0);
  ui->progressBar->show();

  const QString name = jxmod::Text(record, "Name");
  if (name.isEmpty()) {
    emit SignalShowMsg(QStringLiteral("Modules name is empty!"));
    return;
  }
  const QString refusal = jxmod::Refusal(record);
  if (!refusal.isEmpty()) {
    emit SignalShowMsg(refusal);
    return;
  }
  const QString root = GetJXModQueryRoot();
  if (root.isEmpty()) {
    emit SignalShowMsg(QStringLiteral("No module server address is set"));
    return;
  }
  // The name travels percent-encoded, so that a blank, "&" or "#" stays part of it.
  m_strQuery =
      QStringLiteral("%1JXMod?n=%2").arg(root, QString::fromLatin1(QUrl::toPercentEncoding(name)));
  if (gMultiLanguage.CmpLanguage(L"Chinese", false)) m_strQuery += QStringLiteral("&CN");

  ui->btRefresh->setEnabled(false);
  ui->btDownload->setText(Tr("Cancel"));
  ui->progressBar->setFormat(QStringLiteral("%1 %2 , %p%").arg(Tr("Download"), name));
  // Lowered here, before the thread starts, so that a Cancel right after the start counts.
  m_pStopper->Lower();
  m_pList->Resume();
  m_bRangeSet = false;
  m_bDownloadOK = false;
  m_bBusy = true;
  onItemSelectChanged();
  m_pDownloadThread.reset(QThread::create(&QDlgJXModDL::DownloadThread, this, m_strQuery, record));
  m_pDownloadThread->start();
}

void QDlgJXModDL::DownloadThread(QString query, QJsonObject record) {
  QString error;
  const QString answer = QueryServerRequest(query, kQueryTimeLimitMs, &error);
  QString package;
  if (!error.isEmpty()) {
    // Name the module, not the server (some texts name only its host).
    const QString prefix = query.left(query.indexOf(QStringLiteral("JXMod?n=")) + 8);
    const QString host = QUrl(prefix).host();
    error.replace(prefix, QStringLiteral("Module "));
    if (!host.isEmpty()) error.replace(host, QStringLiteral("the module server"));
    emit SignalShowMsg(error);
  } else if (!m_pStopper->Stopped()) {
    const int cut =
        qMax(answer.lastIndexOf(QLatin1Char('\\')), answer.lastIndexOf(QLatin1Char('/')));
    const QString fileName = answer.mid(cut + 1);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool torrent = dot >= 0 && fileName.mid(dot + 1).compare(QLatin1String("torrent"),
                                                                   Qt::CaseInsensitive) == 0;
    package = torrent ? BTDownloadPacket(answer, record) : HTTPDownloadPacket(answer);
  }
  if (!package.isEmpty() && QFileInfo(package).isFile() && !m_pStopper->Stopped()) {
    const QString root = GetJXModPath();
    const QString folder = jxmod::Folder(record, root);
    // The package unpacks beside the installed copy first, and Mod.ini goes into the new copy
    // before it takes the old one's place: a broken package leaves the old copy working, an
    // interrupted one never pairs new files with the old version. A module folder reached
    // through a link would put it elsewhere.
    const bool versioned = record.contains(QLatin1String("Version"));
    const QString version = jxmod::Text(record, "Version");
    const auto writeVersion = [&](const QString& staged) {
      if (versioned) CreatePacketVersionFile(staged, version);
    };
    if (jxmod::ReachesThroughLink(root, jxmod::FolderName(record)) ||
        !UnzipToFolderThen(W(package).c_str(), W(folder).c_str(), writeVersion)) {
      emit SignalShowMsg(Tr("Fail to extract module packet!"));
    } else {
      UpdateModulesList(false);
      m_bDownloadOK = true;
    }
  }
  // Cleared before the end is signalled, so that the end's handler sees the dialog idle.
  m_bBusy = false;
  emit SignalDLThreadEnd();
}

QString QDlgJXModDL::PacketFileName(const QString& address, const char* noSlashText) {
  const int slash = address.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) {
    emit SignalShowMsg(QString::fromLatin1(noSlashText));
    return QString();
  }
  // The name comes from the server and becomes a file in a work folder.
  const QString fileName = address.mid(slash + 1);
  if (!jxmod::IsSafeFileName(fileName)) {
    emit SignalShowMsg(QStringLiteral("Refused package name \"%1\"").arg(fileName));
    return QString();
  }
  return fileName;
}

QString QDlgJXModDL::HTTPDownloadPacket(const QString& address) {
  const QString fileName = PacketFileName(address, "Error to parse Query URL file name in json");
  if (fileName.isNull()) return QString();
  const QString folder = GetJXModPath() + QStringLiteral("/Download/HTTP/");
  QDir().mkpath(folder);
  const QString target = folder + fileName;
  QString error;
  const bool ok = m_pStopper->Download(
      address, target, kPacketTimeLimitMs, &error, [this](QHttpDownloader& downloader) {
        connect(&downloader, &QHttpDownloader::signalDownloadProcess, this,
                &QDlgJXModDL::on_HttpDownloadProcess);
      });
  if (!ok) {
    emit SignalShowMsg(error);
    return QString();
  }
  return target;
}

QString QDlgJXModDL::BTDownloadPacket(const QString& address, const QJsonObject& record) {
  const QString fileName = PacketFileName(address, "Error to parse Query URL in json");
  if (fileName.isNull()) return QString();
  const QString folder = GetJXModPath() + QStringLiteral("/Download/BT/");
  const QString saveFolder = folder + jxmod::SafeRelativePath(jxmod::Text(record, "Name"));
  QDir().mkpath(saveFolder);
  const QString torrentFile = folder + fileName;
  // The torrent file goes again however this ends.
  struct DeleteOnExit {
    TList<TString<wchar_t, 8>> files;
    ~DeleteOnExit() { DeleteListedFiles(files); }
  } cleanup;
  cleanup.files.AddTail(TString<wchar_t, 8>(W(torrentFile).c_str()));

  QString error;
  if (!m_pStopper->Download(address, torrentFile, kTorrentFileTimeLimitMs, &error)) {
    emit SignalShowMsg(error);
    return QString();
  }
  m_pTorrent->m_LastError.clear();
  if (!m_pTorrent->DownloadTorrent(W(torrentFile).c_str(), W(saveFolder).c_str())) {
    emit SignalShowMsg(m_pTorrent->LastError());
    return QString();
  }
  TString<wchar_t, 8> found(W(saveFolder + QStringLiteral("\\*.zip")).c_str());
  if (!GetFolderFirstFile(found)) {
    emit SignalShowMsg(Tr("Fail to find module packet!"));
    return QString();
  }
  const QString package = QString::fromWCharArray(found.c_str());
  if (QFileInfo(package).isSymLink() || !QFileInfo(package).isFile()) {
    emit SignalShowMsg(Tr("Fail to find module packet!"));
    return QString();
  }
  return package;
}

bool QDlgJXModDL::CreatePacketVersionFile(const QString& folder, const QString& version) {
  return jxmod::WriteVersionFile(folder, version);
}

void QDlgJXModDL::on_HttpDownloadProcess(qint64 received, qint64 total) {
  if (m_pStopper->Stopped()) return;  // the stop has ended the transfer already
  if (!m_bRangeSet) {
    ui->progressBar->setRange(0, static_cast<int>(total / 1000));
    m_bRangeSet = true;
  }
  ui->LabelMsg->setText(SizeText(received) + QStringLiteral(" / ") + SizeText(total));
  ui->progressBar->setValue(static_cast<int>(received / 1000));
}

void QDlgJXModDL::on_SetProgress(int percent, QString status) {
  ui->progressBar->setValue(percent);
  if (!status.isEmpty()) ui->LabelMsg->setText(status);
}

void QDlgJXModDL::on_SetRange(int minimum, int maximum) {
  ui->progressBar->setRange(minimum, maximum);
}

void QDlgJXModDL::on_DLThreadEnd() {
  if (m_bDownloadOK && m_bCloseWhenDone) {
    m_bCloseWhenDone = false;
    accept();
    return;
  }
  ui->btDownload->setText(Tr("Download"));
  ui->btRefresh->setEnabled(true);
  onItemSelectChanged();
}
