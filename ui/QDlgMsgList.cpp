#include "QDlgMsgList.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui_QDlgMsgList.h"

QDlgMsgList::QDlgMsgList(QWidget* parent) : ZWDialog(parent), ui(new Ui::QDlgMsgList) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  ui->textBrowser->setOpenLinks(false);
  ui->textBrowser->setOpenExternalLinks(false);
  if (m_pTitleBar) m_pTitleBar->setButtonType(ONLY_CLOSE_BUTTON);
  connect(this, &QDlgMsgList::signalShowMessage, this, &QDlgMsgList::on_ShowMessage,
          Qt::QueuedConnection);
  connect(this, &QDlgMsgList::signalEnableClose, this, &QDlgMsgList::on_EnableClose,
          Qt::QueuedConnection);
}

QDlgMsgList::~QDlgMsgList() = default;

void QDlgMsgList::Show(const QString& title) {
  if (m_pTitleBar) m_pTitleBar->setText(title);
  setWindowTitle(title);
  show();
}

void QDlgMsgList::ShowMessage(const QString& text) { emit signalShowMessage(text); }

void QDlgMsgList::EnableClose(bool enable) { emit signalEnableClose(enable); }

void QDlgMsgList::keyPressEvent(QKeyEvent* event) {
  if (m_bLocked && event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  ZWDialog::keyPressEvent(event);
}

void QDlgMsgList::closeEvent(QCloseEvent* event) {
  if (m_bLocked && event->spontaneous()) {
    event->ignore();
    return;
  }
  ZWDialog::closeEvent(event);
}

void QDlgMsgList::on_ShowMessage(QString text) {
  // A new paragraph of plain text: messages are never read as rich text or links.
  QTextDocument* doc = ui->textBrowser->document();
  QTextCursor cursor(doc);
  cursor.movePosition(QTextCursor::End);
  if (m_nMessages++ > 0) cursor.insertBlock();
  cursor.insertText(text);
  ui->textBrowser->setTextCursor(cursor);
  ui->textBrowser->ensureCursorVisible();
}

void QDlgMsgList::on_EnableClose(bool enable) {
  m_bLocked = !enable;
  ui->btOK->setEnabled(enable);
  if (m_pTitleBar) {
    if (auto* close = m_pTitleBar->findChild<QPushButton*>(QStringLiteral("ButtonClose")))
      close->setEnabled(enable);
  }
}

void QDlgMsgList::on_btOK_clicked() { accept(); }
