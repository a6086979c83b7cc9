#pragma once
// A growing list of messages with OK and Close that the work can lock until it is done.
// ShowMessage and EnableClose may be called from any thread: they always queue.
#include <QString>
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class QDlgMsgList;
}

class JXCORE_EXPORT QDlgMsgList : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgMsgList(QWidget* parent = nullptr);
  ~QDlgMsgList() override;

  // Puts the title in the title bar and shows the dialog without blocking.
  void Show(const QString& title);
  void ShowMessage(const QString& text);
  void EnableClose(bool enable);

 Q_SIGNALS:
  void signalShowMessage(QString text);
  void signalEnableClose(bool enable);

 private Q_SLOTS:
  void on_ShowMessage(QString text);
  void on_EnableClose(bool enable);
  void on_btOK_clicked();

 protected:
  // While closing is locked, Escape and the window system's close do nothing; the host
  // can still close the dialog.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui::QDlgMsgList> ui;
  bool m_bLocked = false;
  int m_nMessages = 0;
};
