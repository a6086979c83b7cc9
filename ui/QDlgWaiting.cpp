#include "QDlgWaiting.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "private/frameless/UiCore.h"
#include "ui_QDlgWaiting.h"

QDlgWaiting* gpDlgWaiting = nullptr;

QDlgWaiting::QDlgWaiting(QWidget* parent) : ZWDialog(parent), ui(new Ui::QDlgWaiting) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  m_bCancelled = false;
  gpDlgWaiting = this;
  const QString title = jxui::Tr("Please waiting");
  setWindowTitle(title);
  if (m_pTitleBar) {
    m_pTitleBar->setText(title);
    m_pTitleBar->setButtonType(ONLY_CLOSE_BUTTON);
  }
  ui->progressBar->setMaximum(0);
  ui->btCancel->setText(jxui::Tr("Cancel"));
  connect(this, &QDlgWaiting::setMsg, this, &QDlgWaiting::on_setMsg, Qt::AutoConnection);
}

QDlgWaiting::~QDlgWaiting() {
  // An older dialog going away must not hide a newer one from the host.
  if (gpDlgWaiting == this) gpDlgWaiting = nullptr;
}

void QDlgWaiting::Show() {
  m_bCancelled = false;
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                 Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
  show();
}

void QDlgWaiting::HideCancel() {
  m_bCancelHidden = true;
  if (m_pTitleBar) {
    if (auto* close = m_pTitleBar->findChild<QPushButton*>(QStringLiteral("ButtonClose")))
      close->setVisible(false);
  }
  ui->btCancel->setVisible(false);
}

void QDlgWaiting::closeEvent(QCloseEvent* event) {
  // The user closing the window is one more way of cancelling.
  if (m_bCancelHidden && event->spontaneous()) {
    event->ignore();
    return;
  }
  // A visible dialog is rejected through reject(), which records the cancel; closing a
  // dialog that already ended records nothing.
  QDialog::closeEvent(event);
}

void QDlgWaiting::keyPressEvent(QKeyEvent* event) {
  if (m_bCancelHidden && event->key() == Qt::Key_Escape) {
    // No way to cancel is offered, but Escape still ends the dialog: rejected, not cancelled.
    event->accept();
    QDialog::reject();
    return;
  }
  ZWDialog::keyPressEvent(event);
}

void QDlgWaiting::reject() {
  // Escape and Close land here: they cancel like the Cancel button. The flag is set before
  // the dialog ends, so that a host reading it in finished() sees the cancel.
  if (isVisible()) m_bCancelled = true;
  QDialog::reject();
}

void QDlgWaiting::on_Finish() {
  if (m_bCancelled) return;  // the rejected result of a cancelled run stays
  accept();
  m_bCancelled = false;
}

void QDlgWaiting::on_setMsg(QString text) { ui->labelMsg->setText(text); }

void QDlgWaiting::on_btCancel_clicked() {
  m_bCancelled = true;  // before finished() is emitted
  QDialog::reject();
}
