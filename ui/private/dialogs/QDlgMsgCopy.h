#pragma once
// The message box whose message the user can copy to the clipboard.
#include <QString>
#include <memory>

#include "ZWDialog.h"

namespace Ui {
class QDlgMsgCopy;
}

class QDlgMsgCopy : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgMsgCopy(QWidget* parent = nullptr);
  ~QDlgMsgCopy() override;

  // Shows the label line and the message (both plain text).
  void SetTexts(const QString& label, const QString& message);

  QString m_Label;
  QString m_Message;

 private slots:
  void on_pbtCopy_clicked();

 private:
  std::unique_ptr<Ui::QDlgMsgCopy> ui;
};
