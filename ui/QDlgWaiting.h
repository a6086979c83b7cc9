#pragma once
// The waiting dialog: a busy indicator, one message line and Cancel, shown while a
// host's work runs. The work changes the message with setMsg (from any thread) and
// polls m_bCancelled; gpDlgWaiting points to the waiting dialog constructed last.
#include <QString>
#include <atomic>
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class QDlgWaiting;
}

class JXCORE_EXPORT QDlgWaiting : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgWaiting(QWidget* parent = nullptr);
  ~QDlgWaiting() override;

  // Shows the dialog application-modal and on top, without blocking.
  void Show();
  // Removes both ways of cancelling (Cancel and the title bar's Close); Escape and the
  // window system's close then do nothing either. The host can still end the dialog.
  void HideCancel();
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

  // True once the user cancelled (Cancel, Close, Escape); cleared by Show.
  std::atomic<bool> m_bCancelled{false};

 Q_SIGNALS:
  void setMsg(QString text);

 public Q_SLOTS:
  // Ends the run as accepted, unless the user cancelled it first.
  void on_Finish();
  void on_setMsg(QString text);
  void on_btCancel_clicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::QDlgWaiting> ui;
  bool m_bCancelHidden = false;
};

JXCORE_EXPORT extern QDlgWaiting* gpDlgWaiting;
