#pragma once
// One item out of a list, in a drop-down list beside a picture.
#include <QString>
#include <memory>

#include "TList.h"
#include "TString.h"
#include "ZWDialog.h"

namespace Ui {
class CDlgSelectItem;
}

class CDlgSelectItem : public ZWDialog {
  Q_OBJECT

 public:
  CDlgSelectItem(TList<TString<wchar_t, 8>>* items, TString<wchar_t, 8>* selected,
                 const QString& title, const QString& icon, QWidget* parent = nullptr);
  ~CDlgSelectItem() override;

  TList<TString<wchar_t, 8>>* m_pItems;
  TString<wchar_t, 8>* m_pSelected;
  int m_nIndex = -1;

 private slots:
  void on_pbtOK_clicked();

 private:
  std::unique_ptr<Ui::CDlgSelectItem> ui;
};
