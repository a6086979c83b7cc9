#pragma once
// Asks for a date or a range of dates on two calendars; SelectDate runs it.
#include <QDate>
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class QDlgDateRangeSelect;
}

class JXCORE_EXPORT QDlgDateRangeSelect : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgDateRangeSelect(QWidget* parent = nullptr);
  ~QDlgDateRangeSelect() override;

  // Presets each date that is valid; the arguments are not written.
  void SelectDate(QDate& start, QDate& end);

  QDate m_StartDate;
  QDate m_EndDate;

 private Q_SLOTS:
  void on_QDlgDateRangeSelect_accepted();
  void on_checkBoxEndDate_stateChanged(int state);

 private:
  std::unique_ptr<Ui::QDlgDateRangeSelect> ui;
};

// Runs a date-range dialog over the two dates; true after OK, and then start <= end.
JXCORE_EXPORT bool SelectDate(QDate& start, QDate& end);
