// The module dialog's table: list loads, rows with their states and versions, selection,
// removal and refresh.
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include "CJXModList.h"
#include "ModuleFolder.h"
#include "MsgBox.h"
#include "PathHelpers.h"
#include "QDlgJXModDL.h"
#include "private/ModuleDialogShared.h"
#include "private/ModuleRecord.h"
#include "ui_QDlgJXModDL.h"

using namespace jxmod;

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
