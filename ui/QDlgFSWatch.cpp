#include "QDlgFSWatch.h"

#include "ui_QDlgFSWatch.h"

QDlgFSWatch::QDlgFSWatch(QWidget* parent) : ZWDialog(parent), ui(new Ui::QDlgFSWatch) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
}

QDlgFSWatch::~QDlgFSWatch() = default;

QTableView* QDlgFSWatch::tableView() const { return ui->tableView; }

void QDlgFSWatch::on_pbtAdd_clicked() {}

void QDlgFSWatch::on_pbtRemove_clicked() {}

void QDlgFSWatch::on_pbtClear_clicked() {}
