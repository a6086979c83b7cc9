#include "CDlgImportRule.h"

#include <QIntValidator>
#include <climits>

#include "CJXCore.h"
#include "CoreDialogEntries.h"
#include "private/frameless/UiCore.h"
#include "ui_CDlgImportRule.h"

namespace {
TString<wchar_t, 8> ToW(const QString& s) {
  const std::wstring w = s.toStdWString();
  return TString<wchar_t, 8>(w.c_str());
}
}  // namespace

CDlgImportRule::CDlgImportRule(QJX_GF_IMPORT_RULE* rule, QWidget* parent)
    : ZWDialog(parent), m_pRule(rule), ui(new Ui::CDlgImportRule) {
  if (m_pRule) m_Edit = *m_pRule;
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  setIcon(QStringLiteral(":/res/Icon/Cfg128.png"));
  // A size in kilobytes: digits only.
  ui->editSmallFileSizeK->setValidator(new QIntValidator(0, INT_MAX, ui->editSmallFileSizeK));
  LoadRule();
}

CDlgImportRule::~CDlgImportRule() = default;

void CDlgImportRule::LoadRule() {
  ui->btApply->setText(jxui::Tr("Apply"));
  ui->btDefault->setText(jxui::Tr("Default"));
  ui->cbIncVideo->setText(jxui::Tr("Include Video Files"));
  ui->cbSkipExistFiles->setText(jxui::Tr("Skip exist files"));
  ui->cbSkipSmallFiles->setText(jxui::Tr("Skip small files"));
  ui->cbIpmortFolderFilter->setText(
      QStringLiteral("%1 (%2)").arg(jxui::Tr("Import only these folders"), jxui::Tr("Device")));
  ui->cbKeepFolderTree->setText(
      QStringLiteral("%1 (%2)").arg(jxui::Tr("Keep the directory tree"), jxui::Tr("Folder")));

  ui->cbIncVideo->setChecked(m_Edit.IncVideo);
  ui->editVideoFiles->setText(jxstr::ToQString(m_Edit.VideoFiles));
  ui->cbIpmortFolderFilter->setChecked(m_Edit.ImportFolderFilter);
  ui->editImportFolders->setText(jxstr::ToQString(m_Edit.ImportFolders));
  ui->cbSkipExistFiles->setChecked(m_Edit.SkipExistFiles);
  ui->cbSkipSmallFiles->setChecked(m_Edit.SkipSmallFiles);
  ui->editSmallFileSizeK->setText(QString::number(m_Edit.SmallFileSizeK));
  ui->cbKeepFolderTree->setChecked(m_Edit.KeepFolderTree);
}

void CDlgImportRule::on_btApply_clicked() {
  m_Edit.IncVideo = ui->cbIncVideo->checkState() == Qt::Checked;
  m_Edit.VideoFiles = ToW(ui->editVideoFiles->text());
  m_Edit.ImportFolderFilter = ui->cbIpmortFolderFilter->checkState() == Qt::Checked;
  m_Edit.ImportFolders = ToW(ui->editImportFolders->text());
  m_Edit.SkipExistFiles = ui->cbSkipExistFiles->checkState() == Qt::Checked;
  m_Edit.SkipSmallFiles = ui->cbSkipSmallFiles->checkState() == Qt::Checked;
  bool ok = false;
  const int size = ui->editSmallFileSizeK->text().toInt(&ok);
  m_Edit.SmallFileSizeK = ok ? size : 0;
  m_Edit.KeepFolderTree = ui->cbKeepFolderTree->checkState() == Qt::Checked;
  if (m_pRule) *m_pRule = m_Edit;
  accept();
}

void CDlgImportRule::on_btDefault_clicked() {
  // The record itself is reset at once: it keeps the defaults even without Apply.
  m_Edit = DefaultImportRuleOption;
  if (m_pRule) *m_pRule = m_Edit;
  LoadRule();
}

namespace {

bool ShowImportRuleDialog(QJX_GF_IMPORT_RULE* rule, HWND parent) {
  if (!rule) return false;
  CDlgImportRule dlg(rule, nullptr);
  return dlg.DoModal(parent) == QDialog::Accepted;
}

}  // namespace

// CJXCore::ShowDlgImportRule opens this dialog (its entry is wired in library/Globals.cpp).
bool OpenImportRuleDialog(QJX_GF_IMPORT_RULE* rule, HWND parent) {
  return ShowImportRuleDialog(rule, parent);
}
