#include "QItemListForm.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

#include "private/frameless/UiCore.h"
#include "ui_QItemListForm.h"

QItemListForm::QItemListForm(QWidget* parent) : QWidget(parent), ui(new Ui::QItemListForm) {
  ui->setupUi(this);
  tableWidget = ui->tableWidget;
  btAdd = ui->btAdd;
  btEdit = ui->btEdit;
  ui->btAdd->setToolTip(jxui::Tr("Add to list"));
  ui->btEdit->setToolTip(jxui::Tr("Edit"));
  ui->btRemove->setToolTip(jxui::Tr("Remove"));
  ui->btClearList->setToolTip(jxui::Tr("Clear List"));
  ui->tableWidget->setShowGrid(false);
  ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui->tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The buttons start as the empty list has them, and follow the rows the host puts in.
  QAbstractItemModel* rows = ui->tableWidget->model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, &QItemListForm::UpdateBTState);
  connect(rows, &QAbstractItemModel::rowsRemoved, this, &QItemListForm::UpdateBTState);
  connect(rows, &QAbstractItemModel::modelReset, this, &QItemListForm::UpdateBTState);
  UpdateBTState();
}

QItemListForm::~QItemListForm() {
  // The table empties its model as it goes, after this part of the form is gone.
  disconnect(ui->tableWidget->model(), nullptr, this, nullptr);
}

void QItemListForm::UpdateBTState() {
  const bool current = ui->tableWidget->currentRow() >= 0;
  ui->btEdit->setEnabled(current);
  ui->btRemove->setEnabled(current);
  ui->btClearList->setEnabled(ui->tableWidget->rowCount() > 0);
  ui->btAdd->setEnabled(true);
}

void QItemListForm::on_btRemove_clicked() {
  const int row = ui->tableWidget->currentRow();
  if (row >= 0) {
    ui->tableWidget->removeRow(row);
    emit signalRemoveItem(row);
  }
  UpdateBTState();
}

void QItemListForm::on_btClearList_clicked() {
  ui->tableWidget->clearContents();
  ui->tableWidget->setRowCount(0);
  emit signalRemoveItem(-1);
  UpdateBTState();
}

void QItemListForm::on_tableWidget_itemSelectionChanged() { UpdateBTState(); }
