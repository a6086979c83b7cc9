// The module dialog itself: its form, its threads, closing and stopping. The table and the list
// loads are in QDlgJXModDLTable.cpp, download and install in QDlgJXModDLInstall.cpp.
#include "QDlgJXModDL.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QThread>

#include "CJXModList.h"
#include "ModuleFolder.h"
#include "MsgBox.h"
#include "PathHelpers.h"
#include "QTorrentDownloader.h"
#include "private/DownloadStopper.h"
#include "private/ModuleDialogShared.h"
#include "ui_QDlgJXModDL.h"

using namespace jxmod;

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
