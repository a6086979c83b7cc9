#include "CDlgLangList.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QScrollBar>
#include <QUrl>

#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "MsgBox.h"
#include "TList.h"
#include "CoreDialogEntries.h"
#include "private/frameless/UiCore.h"
#include "ui_CDlgLangList.h"

CDlgLangList::CDlgLangList(QWidget* parent) : ZWDialog(parent), ui(new Ui::CDlgLangList) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  QTableWidget* table = ui->tableWidgetLang;
  table->setHorizontalHeaderLabels({QStringLiteral("English Name"), QStringLiteral("Local Name")});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->horizontalHeader()->setFixedHeight(30);
  table->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar{width: 22px;}"));
  ui->pbtOK->setEnabled(false);

  TList<TString<wchar_t, 8>> names;
  const std::wstring pattern =
      (jxui::ModuleFolder() + QStringLiteral("/Language/*.txt")).toStdWString();
  gMultiLanguage.m_LangLib.ScanLangFolder(pattern.c_str(), names);
  table->setRowCount(names.GetCount());
  int row = 0;
  for (const TString<wchar_t, 8>& name : names) {
    QString english = jxstr::ToQString(name);
    QString local = english;
    if (const TStringPairW* entry = gMultiLanguage.m_LangLib.FindLangEntry(name.c_str())) {
      english = jxstr::ToQString(entry->key);
      local = jxstr::ToQString(entry->value);
    }
    table->setItem(row, 0, new QTableWidgetItem(english));
    table->setItem(row, 1, new QTableWidgetItem(local));
    ++row;
  }
  if (m_pTitleBar) {
    m_pTitleBar->setText(QStringLiteral("Supports %1 Languages").arg(row + 1));
    m_pTitleBar->update();
  }
}

CDlgLangList::~CDlgLangList() = default;

int CDlgLangList::RowCount() const { return ui->tableWidgetLang->rowCount(); }

void CDlgLangList::SetLinkText(const wchar_t* text) {
  m_LinkText = text ? QString::fromWCharArray(text) : QString();
  ui->pbtCmdLinkEmail->setText(m_LinkText);
}

bool CDlgLangList::ApplySelection() {
  const QList<QTableWidgetItem*> items = ui->tableWidgetLang->selectedItems();
  if (items.isEmpty()) return false;
  // Column 0 of the selected row names the language (and its file).
  QTableWidgetItem* first = ui->tableWidgetLang->item(items.first()->row(), 0);
  const QString name = first ? first->text() : items.first()->text();
  if (!gMultiLanguage.SelectLanguage(name.toStdWString().c_str())) {
    // The language stays as it was; the user picks another one or closes the dialog.
    ShowMsgError(jxui::Tr("Fail to load language file"), name);
    return false;
  }
  return true;
}

void CDlgLangList::on_pbtEnglish_clicked() {
  gMultiLanguage.SelectLanguage(L"English");
  accept();
}

void CDlgLangList::on_pbtDefault_clicked() {
  gMultiLanguage.SelectLanguage(L"Auto");
  accept();
}

void CDlgLangList::on_pbtOpenLangFolder_clicked() {
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(jxui::ModuleFolder() + QStringLiteral("/Language")));
}

void CDlgLangList::on_pbtOK_clicked() {
  if (ApplySelection()) accept();
}

void CDlgLangList::on_tableWidgetLang_itemSelectionChanged() { ui->pbtOK->setEnabled(true); }

void CDlgLangList::on_tableWidgetLang_itemDoubleClicked(QTableWidgetItem*) {
  if (ApplySelection()) accept();
}

void CDlgLangList::on_pbtCmdLinkEmail_clicked() {}

namespace {

bool ShowLangListDialog(const wchar_t* linkText, HWND parent) {
  CDlgLangList dlg(nullptr);
  dlg.SetLinkText(linkText);
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.setIcon(QStringLiteral("MultiLanguage64.png"));
  return dlg.DoModal(parent) == QDialog::Accepted;
}

}  // namespace

// CJXCore::ShowLangList opens this dialog (its entry is wired in library/Globals.cpp).
bool OpenLangListDialog(const wchar_t* linkText, HWND parent) {
  return ShowLangListDialog(linkText, parent);
}
