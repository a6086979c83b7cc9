#pragma once
// Edits a picture-import rule. The controls are written back to the record only on Apply;
// Default resets the record itself at once (it stays reset when the dialog is then closed).
#include <memory>

#include "ImportRule.h"
#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class CDlgImportRule;
}

class JXCORE_EXPORT CDlgImportRule : public ZWDialog {
  Q_OBJECT

 public:
  CDlgImportRule(QJX_GF_IMPORT_RULE* rule, QWidget* parent = nullptr);
  ~CDlgImportRule() override;

  // Sets the translated texts and fills the controls from the working copy.
  void LoadRule();

  QJX_GF_IMPORT_RULE* m_pRule;  // the caller's record, written on Apply

 private Q_SLOTS:
  void on_btApply_clicked();
  void on_btDefault_clicked();

 private:
  std::unique_ptr<Ui::CDlgImportRule> ui;
  QJX_GF_IMPORT_RULE m_Edit;
};
