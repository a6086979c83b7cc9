#pragma once
// One line of text, with an optional "Apply All" check box.
#include <QString>
#include <memory>

#include "ZWDialog.h"

namespace Ui {
class QDlgInputText;
}

class QDlgInputText : public ZWDialog {
  Q_OBJECT

 public:
  QDlgInputText(const QString& text, const QString& label, const QString& title, bool* applyAll,
                QWidget* parent = nullptr);
  ~QDlgInputText() override;

  QString m_Text;
  QString m_Label;
  bool* m_pApplyAll = nullptr;

 private slots:
  void on_btOK_clicked();

 private:
  std::unique_ptr<Ui::QDlgInputText> ui;
};
