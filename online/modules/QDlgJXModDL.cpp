#include "QDlgJXModDL.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QThread>
#include <QUrl>

#include "CJXModList.h"
#include "CMultiLanguage.h"
#include "ModuleFolder.h"
#include "MsgBox.h"
#include "PathHelpers.h"
#include "QHttpDownloader.h"
#include "QTorrentDownloader.h"
#include "QueryServerRequest.h"
#include "TList.h"
#include "TextFormat.h"
#include "Unzip.h"
#include "private/DownloadStopper.h"
#include "private/ModuleRecord.h"
#include "ui_QDlgJXModDL.h"

namespace {

QString Tr(const char* english) { return gMultiLanguage.TranslateQ(QString::fromLatin1(english)); }

std::wstring W(const QString& s) { return s.toStdWString(); }

QString SizeText(qint64 bytes) {
  wchar_t text[256];
  FormatSizeText(bytes, text, 256, false);
  return QString::fromWCharArray(text);
}

enum Column { kIcon = 0, kName, kState, kVersion, kSize, kDescr };

}  // namespace

QDlgJXModDL::QDlgJXModDL(const QString& moduleName, QWidget* parent)
    : ZWDialog(parent),
      ui(new Ui::QDlgJXModDL),
      m_pList(new CJXModList),
      m_pStopper(new DownloadStopper),
      m_pTorrent(new QTorrentDownloader),
      m_strModuleName(moduleName) {
  m_pTorrent->m_pStop = &m_pStopper->m_Stop;
  setButtonType(ONLY_CLOSE_BUTTON);
  emit setTitle(Tr("Modules"));
  ui->setupUi(this);
  if (m_pTitleBar) m_pTitleBar->raise();

  const int fontHeight = fontMetrics().height();
  m_NormalFont = font();
  m_NormalFont.setWeight(50);
  m_NormalFont.setPixelSize(static_cast<int>(fontHeight * 1.2));
  m_BoldFont = m_NormalFont;
  m_BoldFont.setWeight(75);
  m_nIconSide = fontHeight * 3;
  m_IconSize = QSize(m_nIconSide, m_nIconSide);

  QTableWidget* table = ui->tableWidget;
  table->setHorizontalHeaderLabels(
      {Tr("Modules"), Tr("Name"), Tr("State"), Tr("Version"), Tr("Size"), Tr("Description")});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setIconSize(m_IconSize);
  // Every row is an icon high (one setting for all rows, not one call per row).
  table->verticalHeader()->setDefaultSectionSize(m_nIconSide);

  ui->btOK->setText(Tr("OK"));
  ui->btDownload->setText(Tr("Download"));
  ui->btRemove->setText(Tr("Remove"));
  ui->btRefresh->setText(Tr("Refresh"));

  connect(table, &QTableWidget::itemSelectionChanged, this, &QDlgJXModDL::onItemSelectChanged);
  connect(m_pTorrent.get(), &QTorrentDownloader::SignalSetProgress, this,
          &QDlgJXModDL::on_SetProgress);
  connect(m_pTorrent.get(), &QTorrentDownloader::SignalSetRange, this, &QDlgJXModDL::on_SetRange);
  connect(this, &QDlgJXModDL::SignalShowMsg, this, &QDlgJXModDL::on_ShowMsg);
  connect(this, &QDlgJXModDL::SignalDLThreadEnd, this, &QDlgJXModDL::on_DLThreadEnd);
  connect(this, &QDlgJXModDL::SignalShowModulesList, this, &QDlgJXModDL::on_ShowModulesList,
          Qt::QueuedConnection);
  connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &QDlgJXModDL::on_SortByClounm);
  // The list's signals come from the thread that loads it and arrive here queued.
  connect(m_pList.get(), &CJXModList::SignalShowMsg, this, &QDlgJXModDL::SignalShowMsg);
  connect(m_pList.get(), &CJXModList::SignalShowModulesList, this,
          &QDlgJXModDL::SignalShowModulesList);
  connect(m_pList.get(), &CJXModList::SignalClearModulesList, this, &QDlgJXModDL::ClearModulesList);
  connect(m_pList.get(), &CJXModList::SignalIconArchiveBroken, this,
          &QDlgJXModDL::ShowIconArchiveBroken);

  ui->LabelMsg->setText(Tr("Please waiting"));
  ui->progressBar->setMaximum(0);

  m_pListThread.reset(QThread::create(&QDlgJXModDL::UpdateModulesListThread, this));
  m_pListThread->start();
}

QDlgJXModDL::~QDlgJXModDL() {
  StopDownload();
  DeleteFolderTree(W(GetJXModPath() + QStringLiteral("/Download")).c_str(), false);
}

void QDlgJXModDL::UpdateModulesList(bool forced) { m_pList->Update(forced); }

void QDlgJXModDL::UpdateModulesListThread() { UpdateModulesList(false); }

bool QDlgJXModDL::LoadModulesJson(const QJsonDocument& document) { return m_pList->Load(document); }

void QDlgJXModDL::ClearModulesList() {
  ui->tableWidget->setRowCount(0);
  m_Shown.clear();
}

void QDlgJXModDL::ShowIconArchiveBroken() {
  ShowMsgError(Tr("Fail to extract Icon.zip!"), Tr("Error"));
}

void QDlgJXModDL::on_ShowModulesList() {
  QTableWidget* table = ui->tableWidget;
  m_Shown = m_pList->Records();
  m_ModPath = GetJXModPath();
  m_Refusal.clear();
  m_TaggedIcons.clear();  // the icon archive may have changed them
  // Sorting stays off while the cells are written, so that no row moves half filled.
  const bool sorting = table->isSortingEnabled();
  table->setSortingEnabled(false);
  table->setRowCount(0);
  table->setRowCount(m_Shown.size());
  for (int i = 0; i < m_Shown.size(); ++i) LoadModObj(i, i);
  table->setSortingEnabled(sorting);
  ui->LabelMsg->setText(m_Refusal);
  ui->progressBar->hide();
  if (!m_strModuleName.isEmpty()) {
    const QString name = m_strModuleName;
    m_strModuleName.clear();  // later loads start nothing
    DownloadModule(name, true);
  }
}

QIcon QDlgJXModDL::TaggedIcon(const QIcon& icon, const QString& tagPath) const {
  QPixmap pixmap = icon.pixmap(m_IconSize);
  if (pixmap.isNull()) {
    pixmap = QPixmap(m_IconSize);
    pixmap.fill(Qt::transparent);
  }
  const QSize size = pixmap.size();
  const QRect quarter(size.width() / 2, size.height() / 2, size.width() / 2, size.height() / 2);
  const QPixmap tag = QIcon(tagPath).pixmap(quarter.size());
  QRect place(QPoint(), tag.size().scaled(quarter.size(), Qt::KeepAspectRatio));
  place.moveCenter(quarter.center());
  QPainter painter(&pixmap);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawPixmap(place, tag);
  painter.end();
  return QIcon(pixmap);
}

void QDlgJXModDL::LoadModObj(int record, int row) {
  const QJsonObject& r = m_Shown.at(record);
  QTableWidget* table = ui->tableWidget;
  const QString refusal = jxmod::Refusal(r);
  if (!refusal.isEmpty()) m_Refusal = refusal;

  auto* icon = new QTableWidgetItem;
  const QString iconPath = jxmod::PicturePath(jxmod::Text(r, "IconURL"), m_ModPath);
  QIcon picture(iconPath);
  const QString tagPath = jxmod::PicturePath(jxmod::Text(r, "TagIcon"), m_ModPath);
  if (!tagPath.isEmpty()) {
    // Many records share an icon and a tag: each pair is drawn once per fill.
    QIcon& tagged = m_TaggedIcons[iconPath + QLatin1Char('\n') + tagPath];
    if (tagged.isNull()) tagged = TaggedIcon(picture, tagPath);
    picture = tagged;
  }
  icon->setIcon(picture);
  icon->setTextAlignment(Qt::AlignCenter);
  icon->setData(kItemRole, record);
  table->setItem(row, kIcon, icon);

  auto* name = new QTableWidgetItem(jxmod::Text(r, "Name"));
  name->setFont(m_BoldFont);
  name->setTextAlignment(Qt::AlignCenter);
  table->setItem(row, kName, name);
  for (int column : {kState, kVersion}) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, column, item);
  }
  auto* size = new QTableWidgetItem(jxmod::Text(r, "Size"));
  size->setTextAlignment(Qt::AlignCenter);
  table->setItem(row, kSize, size);
  table->setItem(row, kDescr, new QTableWidgetItem(jxmod::Text(r, "Descr")));
  UpdateModuleInfoStr(row);
}

void QDlgJXModDL::UpdateModuleInfoStr(int row) {
  QTableWidget* table = ui->tableWidget;
  QTableWidgetItem* first = table->item(row, kIcon);
  if (!first) return;
  const int index = first->data(kItemRole).toInt();
  if (index < 0 || index >= m_Shown.size()) return;
  const QJsonObject& r = m_Shown.at(index);
  const QString folder = jxmod::Folder(r, m_ModPath);

  const jxmod::State state = jxmod::FolderState(r, folder);
  QString text;
  if (state == jxmod::State::Installed)
    text = Tr("Installed");
  else if (state == jxmod::State::Incomplete)
    text = Tr("Incomplete");
  else
    text = jxmod::Text(r, "Type");
  const QFont& font = state == jxmod::State::Installed ? m_NormalFont : m_BoldFont;
  table->item(row, kName)->setFont(font);
  QTableWidgetItem* stateItem = table->item(row, kState);
  stateItem->setFont(font);
  stateItem->setText(text);
  stateItem->setData(kItemRole, static_cast<int>(state));

  const QString installed = state == jxmod::State::Absent ? QString() : GetLocalModVer(folder);
  const QString offered = jxmod::Text(r, "Version");
  QTableWidgetItem* version = table->item(row, kVersion);
  bool update = false;
  if (!installed.isEmpty() && installed == offered) {
    version->setText(installed);
    version->setFont(m_NormalFont);
  } else if (!installed.isEmpty()) {
    version->setText(QStringLiteral("%1->%2").arg(installed, offered));
    version->setFont(m_BoldFont);
    update = true;
  } else if (!offered.isEmpty()) {
    version->setText(QStringLiteral("->%1").arg(offered));
    version->setFont(m_BoldFont);
    update = true;
  } else {
    version->setText(QString());
  }
  version->setData(kItemRole, update);
}

QString QDlgJXModDL::GetLocalModVer(const QString& folder) { return jxmod::LocalVersion(folder); }

const QJsonObject* QDlgJXModDL::GetCurrentItemJsonObj() const {
  const int row = ui->tableWidget->currentRow();
  if (row < 0) return nullptr;
  const QTableWidgetItem* first = ui->tableWidget->item(row, kIcon);
  if (!first) return nullptr;
  const int index = first->data(kItemRole).toInt();
  return index >= 0 && index < m_Shown.size() ? &m_Shown.at(index) : nullptr;
}

void QDlgJXModDL::onItemSelectChanged() {
  QTableWidget* table = ui->tableWidget;
  if (m_bBusy) {
    ui->btRemove->setEnabled(false);  // Download is the Cancel button meanwhile
    return;
  }
  const int row = table->currentRow();
  if (row < 0 || m_bRefreshing || !table->item(row, kState)) {
    ui->btRemove->setEnabled(false);
    ui->btDownload->setEnabled(false);
    return;
  }
  const bool installed = table->item(row, kState)->data(kItemRole).toInt() ==
                         static_cast<int>(jxmod::State::Installed);
  const bool update = table->item(row, kVersion)->data(kItemRole).toBool();
  ui->btRemove->setEnabled(installed);
  ui->btDownload->setEnabled(!installed || update);
}

void QDlgJXModDL::on_btRemove_clicked() {
  const QJsonObject* current = GetCurrentItemJsonObj();
  if (!current) return;
  // A copy: a list load may fill the table anew while the question is open.
  const QJsonObject record = *current;
  const QString title = ui->tableWidget->item(ui->tableWidget->currentRow(), kName)->text();
  if (!ShowMsgYesNo(Tr("Are you sure to delete it ?"), title)) return;
  const QString name = jxmod::FolderName(record);
  if (name.isNull()) {
    ui->LabelMsg->setText(jxmod::Refusal(record));
    return;
  }
  const QString folder = GetJXModPath() + QLatin1Char('/') + name;
  const QString prefix = name + QStringLiteral("\r\n");
  if (!QFileInfo(folder).isDir()) {
    ShowMsgError(prefix + Tr("Folder is not exist!"), Tr("Error"));
    return;
  }
  const QString deleted = folder + QStringLiteral("_deleted_");
  // What an earlier removal could not delete would block the rename for good.
  if (QFileInfo::exists(deleted)) DeleteFolderTree(W(deleted).c_str(), false);
  if (!QDir().rename(folder, deleted)) {
    ShowMsgError(prefix + Tr("Fail to remove this module!"), Tr("Error"));
    return;
  }
  // Links inside are removed as links: nothing outside the module folder goes.
  if (!DeleteFolderTree(W(deleted).c_str(), false)) {
    ShowMsgError(prefix + Tr("Fail to remove this module!"), Tr("Error"));
    return;
  }
  ShowMsgOK(prefix + Tr("Module is removed!"), Tr("Modules"));
  for (int i = 0; i < ui->tableWidget->rowCount(); ++i) UpdateModuleInfoStr(i);
  ui->btRemove->setEnabled(false);
  ui->btDownload->setEnabled(true);
}

void QDlgJXModDL::on_btRefresh_clicked() {
  if (m_bBusy) return;
  // Never two list loads at once: the list thread ends first.
  StopListThread();
  m_pList->Resume();
  m_bRefreshing = true;
  ui->btRefresh->setEnabled(false);
  onItemSelectChanged();
  UpdateModulesList(true);
  m_bRefreshing = false;
  ui->btRefresh->setEnabled(true);
  onItemSelectChanged();
}

bool QDlgJXModDL::QueryQuit() {
  if (!m_bBusy) return false;
  return !ShowMsgYesNo(Tr("Do you want to exit ?"), Tr("Warning"));
}

void QDlgJXModDL::on_btOK_clicked() {
  if (QueryQuit()) return;
  StopDownload();
  accept();
}

void QDlgJXModDL::closeEvent(QCloseEvent* event) {
  if (QueryQuit()) {
    event->ignore();
    return;
  }
  StopDownload();
  ZWDialog::closeEvent(event);
}

void QDlgJXModDL::StopListThread() {
  if (!m_pListThread) return;
  m_pList->Stop();
  m_pListThread->wait();
  m_pListThread.reset();
}

void QDlgJXModDL::StopDownload() {
  StopListThread();
  if (m_pDownloadThread) {
    m_pStopper->Stop();  // the HTTP transfers end, the torrent engine returns at its next cycle
    m_pList->Stop();     // the list load after an install
    // The module query waits in a local event loop that no downloader owns: end every loop
    // of the thread (what follows a stop looks at the flag and starts nothing).
    m_pDownloadThread->exit();
    m_pDownloadThread->wait();
    m_pDownloadThread.reset();
  }
}

void QDlgJXModDL::resizeEvent(QResizeEvent* event) {
  ZWDialog::resizeEvent(event);
  QHeaderView* header = ui->tableWidget->horizontalHeader();
  const int w = ui->tableWidget->width();
  header->resizeSection(kIcon, static_cast<int>(m_IconSize.width() * 1.6));
  header->resizeSection(kName, w / 6);
  header->resizeSection(kState, w / 7);
  header->resizeSection(kVersion, w / 6);
  header->resizeSection(kSize, w / 10);
}

void QDlgJXModDL::on_SortByClounm(int column) {
  ui->tableWidget->sortByColumn(column, Qt::AscendingOrder);
}

void QDlgJXModDL::on_ShowMsg(QString text) { ui->LabelMsg->setText(text); }

// Download and install.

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
    // The package unpacks beside the installed copy first: a broken one leaves it working. A
    // module folder reached through a link would put it elsewhere.
    if (jxmod::ReachesThroughLink(root, jxmod::FolderName(record)) ||
        !UnzipToFolder(W(package).c_str(), W(folder).c_str())) {
      emit SignalShowMsg(Tr("Fail to extract module packet!"));
    } else {
      if (record.contains(QLatin1String("Version")))
        CreatePacketVersionFile(folder, jxmod::Text(record, "Version"));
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
