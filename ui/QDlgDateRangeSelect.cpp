#include "QDlgDateRangeSelect.h"

#include <QVBoxLayout>

#include "private/frameless/UiCore.h"
#include "ui_QDlgDateRangeSelect.h"

QDlgDateRangeSelect::QDlgDateRangeSelect(QWidget* parent)
    : ZWDialog(parent), ui(new Ui::QDlgDateRangeSelect) {
  ui->setupUi(this);
  // The form grows with the window, and the window never gets smaller than the two calendars
  // need for a month of six week rows below their weekday header.
  auto* outer = new QVBoxLayout;
  outer->addWidget(ui->layoutWidget);
  ZWDialog::setLayout(outer);
  ui->labelStart->setText(jxui::Tr("Start Date"));
  ui->checkBoxEndDate->setText(jxui::Tr("End Date"));
}

QDlgDateRangeSelect::~QDlgDateRangeSelect() = default;

void QDlgDateRangeSelect::SelectDate(QDate& start, QDate& end) {
  if (start.isValid()) {
    m_StartDate = start;
    ui->calendarStart->setSelectedDate(start);
  }
  if (end.isValid()) {
    m_EndDate = end;
    ui->calendarEnd->setSelectedDate(end);
  }
}

void QDlgDateRangeSelect::on_checkBoxEndDate_stateChanged(int state) {
  ui->calendarEnd->setEnabled(state == Qt::Checked);
}

void QDlgDateRangeSelect::on_QDlgDateRangeSelect_accepted() {
  m_StartDate = ui->calendarStart->selectedDate();
  m_EndDate = ui->checkBoxEndDate->isChecked() ? ui->calendarEnd->selectedDate() : m_StartDate;
  // A start after the end is kept as chosen: the caller decides what such a range means.
}

bool SelectDate(QDate& start, QDate& end) {
  QDlgDateRangeSelect dlg;
  dlg.SelectDate(start, end);
  if (dlg.exec() != QDialog::Accepted) return false;
  start = dlg.m_StartDate;
  end = dlg.m_EndDate;
  return true;
}
