#include "QDlgRename.h"

#include "private/frameless/UiCore.h"
#include "ui_QDlgRename.h"

QDlgRename::QDlgRename(const QString& oldName, QWidget* parent)
    : ZWDialog(parent), m_OldName(oldName), ui(new Ui::QDlgRename) {
  ui->setupUi(this);
  // The form's layout sits on the dialog itself: give it the title bar's margins.
  ZWDialog::setLayout(ui->verticalLayout);
  ui->labelOldName->setText(m_OldName);
  ui->labelNewName->setText(jxui::Tr("Rename"));
  ui->lineEditNewName->setText(m_OldName);
}

QDlgRename::~QDlgRename() = default;

void QDlgRename::on_buttonBox_accepted() {
  const QString text = ui->lineEditNewName->text();
  if (text != m_OldName) m_NewName = text;
  accept();
}
