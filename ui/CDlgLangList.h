#pragma once
// Chooses the user-interface language: every translation file of the language folder,
// the automatic choice ("Default"), English, and opening the language folder.
#include <QString>
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class CDlgLangList;
}
class QTableWidgetItem;

class JXCORE_EXPORT CDlgLangList : public ZWDialog {
  Q_OBJECT

 public:
  explicit CDlgLangList(QWidget* parent = nullptr);
  ~CDlgLangList() override;

  void SetLinkText(const wchar_t* text);
  // Selects the language of the selected row; false when no row is selected, or when the
  // language's file cannot be loaded (a message box tells the user; the language stays).
  bool ApplySelection();
  int RowCount() const;

  QString m_LinkText;

 private Q_SLOTS:
  void on_pbtEnglish_clicked();
  void on_pbtDefault_clicked();
  void on_pbtOpenLangFolder_clicked();
  void on_pbtOK_clicked();
  void on_tableWidgetLang_itemSelectionChanged();
  void on_tableWidgetLang_itemDoubleClicked(QTableWidgetItem* item);
  void on_pbtCmdLinkEmail_clicked();

 private:
  std::unique_ptr<Ui::CDlgLangList> ui;
};
