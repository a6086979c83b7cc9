#pragma once
// A table of items with add, edit, remove and clear buttons below it. The host fills the
// table and connects btAdd and btEdit; removing and clearing are handled here and reported
// with signalRemoveItem (the row removed, -1 for all).
#include <QWidget>
#include <memory>

#include "jxcore_export.h"

class QTableWidget;
class QToolButton;

namespace Ui {
class QItemListForm;
}

class JXCORE_EXPORT QItemListForm : public QWidget {
  Q_OBJECT

 public:
  explicit QItemListForm(QWidget* parent = nullptr);
  ~QItemListForm() override;

  // Edit and Remove need a current row, Clear a row at all; Add is always enabled.
  void UpdateBTState();

  QTableWidget* tableWidget;
  QToolButton* btAdd;
  QToolButton* btEdit;

 Q_SIGNALS:
  void signalRemoveItem(int row);

 public Q_SLOTS:
  void on_btRemove_clicked();
  void on_btClearList_clicked();
  void on_tableWidget_itemSelectionChanged();

 private:
  std::unique_ptr<Ui::QItemListForm> ui;
};
