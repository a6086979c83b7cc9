#pragma once
// A new name for an item.
#include <QString>
#include <memory>

#include "ZWDialog.h"

namespace Ui {
class QDlgRename;
}

class QDlgRename : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgRename(const QString& oldName, QWidget* parent = nullptr);
  ~QDlgRename() override;

  QString m_NewName;  // empty unless a different name was confirmed
  QString m_OldName;

 private slots:
  void on_buttonBox_accepted();

 private:
  std::unique_ptr<Ui::QDlgRename> ui;
};
