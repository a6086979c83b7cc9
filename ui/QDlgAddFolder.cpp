#include "QDlgAddFolder.h"

#include <QFileDialog>
#include <QFileInfo>

#include "private/frameless/UiCore.h"
#include "ui_QDlgAddFolder.h"

QDlgAddFolder::QDlgAddFolder(QWidget* parent) : ZWDialog(parent), ui(new Ui::QDlgAddFolder) {
  ui->setupUi(this);
  ZWDialog::setLayout(ui->gridLayout);
  if (m_pTitleBar) m_pTitleBar->setText(jxui::Tr("Add files in folder"));
  ui->checkBoxTree->setText(jxui::Tr("Entire Tree"));
  ui->labelFilter->setText(jxui::Tr("Filter"));
  ui->pbtOK->setText(jxui::Tr("OK"));
  ui->pbtCancel->setText(jxui::Tr("Cancel"));
  ui->checkBoxTree->setChecked(true);
  m_bEntireTree = true;
  UpdateState();
}

QDlgAddFolder::~QDlgAddFolder() = default;

void QDlgAddFolder::Link(const wchar_t* filter, const wchar_t* folder) {
  m_Filter = filter ? filter : L"";
  m_Folder.clear();
  ui->lineEditFilter->setText(QString::fromWCharArray(m_Filter.c_str()));
  ui->lineEditFolder->setText(folder ? QString::fromWCharArray(folder) : jxui::LastOpenFolder());
  UpdateState();
}

void QDlgAddFolder::UpdateState() {
  // Any existing entry can be confirmed (a file's path too); a missing path or an empty line
  // cannot.
  const QString text = ui->lineEditFolder->text();
  ui->pbtOK->setEnabled(!text.isEmpty() && QFileInfo::exists(text));
}

void QDlgAddFolder::on_lineEditFolder_textChanged(const QString&) { UpdateState(); }

void QDlgAddFolder::on_pbtBrowse_clicked() {
  QFileDialog dlg(nullptr, jxui::Tr("Please select folder"));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  const QString current = ui->lineEditFolder->text();
  dlg.setDirectory(!current.isEmpty() && QFileInfo(current).isDir() ? current
                                                                    : jxui::LastOpenFolder());
  if (dlg.exec() == QDialog::Accepted) {
    const QStringList files = dlg.selectedFiles();
    if (!files.isEmpty()) ui->lineEditFolder->setText(files.first());
  }
}

void QDlgAddFolder::on_pbtOK_clicked() {
  UpdateState();
  if (!ui->pbtOK->isEnabled()) return;  // Enter in the line edit reaches here too
  m_Folder = ui->lineEditFolder->text();
  m_bEntireTree = ui->checkBoxTree->isChecked();
  const std::wstring filter = ui->lineEditFilter->text().toStdWString();
  m_Filter = filter.c_str();
  jxui::SetLastOpenFolder(m_Folder);
  accept();
}

void QDlgAddFolder::on_pbtCancel_clicked() { reject(); }
