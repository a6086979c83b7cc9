#include "QDlgInputText.h"

#include "private/frameless/UiCore.h"
#include "ui_QDlgInputText.h"

QDlgInputText::QDlgInputText(const QString& text, const QString& label, const QString& title,
                             bool* applyAll, QWidget* parent)
    : ZWDialog(parent),
      m_Text(text),
      m_Label(label),
      m_pApplyAll(applyAll),
      ui(new Ui::QDlgInputText) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  ui->labelText->setText(m_Label);
  ui->lineEdit->setText(m_Text);
  setWindowTitle(title);
  if (m_pTitleBar) m_pTitleBar->setText(title);
  if (m_pApplyAll) {
    ui->checkBoxApplyAll->setVisible(true);
    ui->checkBoxApplyAll->setChecked(*m_pApplyAll);
    ui->checkBoxApplyAll->setText(jxui::Tr("Apply All"));
  } else {
    ui->checkBoxApplyAll->setVisible(false);
  }
  ui->btOK->setText(jxui::Tr("OK"));
}

QDlgInputText::~QDlgInputText() = default;

void QDlgInputText::on_btOK_clicked() {
  m_Text = ui->lineEdit->text();
  if (m_pApplyAll) *m_pApplyAll = ui->checkBoxApplyAll->isChecked();
  accept();
}
