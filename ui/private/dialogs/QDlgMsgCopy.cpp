#include "QDlgMsgCopy.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ui_QDlgMsgCopy.h"

QDlgMsgCopy::QDlgMsgCopy(QWidget* parent) : ZWDialog(parent), ui(new Ui::QDlgMsgCopy) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  connect(ui->pbtOK, &QPushButton::clicked, this, &QDialog::accept);
}

QDlgMsgCopy::~QDlgMsgCopy() = default;

void QDlgMsgCopy::SetTexts(const QString& label, const QString& message) {
  m_Label = label;
  m_Message = message;
  ui->label->setText(m_Label);
  ui->plainTextEdit->setPlainText(m_Message);
}

void QDlgMsgCopy::on_pbtCopy_clicked() {
  ui->plainTextEdit->selectAll();
  // The message itself, not the editor's rendering of it (line ends stay as given).
  QGuiApplication::clipboard()->setText(m_Message);
}
