#pragma once
// A ready form for editing a list of watched locations: a table and Add, Remove, Clear.
// The host derives from it, gives the table its model and overrides the three slots.
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class QDlgFSWatch;
}
class QTableView;

class JXCORE_EXPORT QDlgFSWatch : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgFSWatch(QWidget* parent = nullptr);
  ~QDlgFSWatch() override;

  QTableView* tableView() const;

 public Q_SLOTS:
  virtual void on_pbtAdd_clicked();
  virtual void on_pbtRemove_clicked();
  virtual void on_pbtClear_clicked();

 protected:
  std::unique_ptr<Ui::QDlgFSWatch> ui;
};
