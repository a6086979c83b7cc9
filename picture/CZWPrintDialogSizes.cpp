// The print dialog's photo-size tables and its units: filling the size list, applying a row,
// the paper in the unit, and switching the unit.
#include "CZWPrintDialog.h"

#include <QPrinter>
#include <QSignalBlocker>
#include <algorithm>

#include "private/PhotoSizes.h"
#include "Translate.h"
#include "private/LengthUnits.h"
#include "private/PrintDialogHelpers.h"
#include "private/PrintLayout.h"
#include "ui_CZWPrintDialog.h"

using jxpicture::kCmPerInch;
using jxpicture::PhotoSizeRow;
using jxpicture::R2;
using jxcore::Tr;
using jxpicture::UnitCm;
using jxpicture::UnitInch;

// ---- Photo-size tables

void CZWPrintDialog::FillSizeList(int table) {
  const std::vector<PhotoSizeRow>& rows = jxpicture::PhotoSizeTable(table);
  // An unknown or empty table leaves the current list as it is.
  if (rows.empty()) return;
  // Clearing reports row -1, and the first item added to the empty list becomes current, so the
  // size slot already runs while the list is being filled. It reads m_nSizeTable, which must name
  // this table by then.
  ui->m_CBSizePrint->clear();
  for (const PhotoSizeRow& row : rows) ui->m_CBSizePrint->addItem(jxpicture::PhotoSizeRowText(row));
  ui->m_CBSizePrint->setCurrentIndex(m_nSizeRow);
}

// Takes photo size, unit and stretching from the selected row. The size is the upright one;
// PortraitLandscapeSize has to follow to turn it and fit it to the paper.
void CZWPrintDialog::ApplySizeRow(int table) {
  const int index = ui->m_CBSizePrint->currentIndex();
  m_nSizeRow = index;
  const std::vector<PhotoSizeRow>& rows = jxpicture::PhotoSizeTable(table);
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  const PhotoSizeRow& row = rows[index];
  switch (row.kind) {
    case PhotoSizeRow::FullExtent:
    case PhotoSizeRow::Stretch:
      // The unit list's own slot converts from inches when it has to.
      ui->m_CBPixels->setCurrentIndex(0);
      // Read only after the unit list is set, because a switch from inches recalculates the paper
      // in centimetres.
      m_dPhotoWidth = R2(m_dPaperWidth);
      m_dPhotoHeight = R2(m_dPaperHeight);
      break;
    case PhotoSizeRow::Automatic:
    case PhotoSizeRow::Fixed:
      // Switching the unit before the list lets the list's slot find nothing to convert: the old
      // photo size is about to be replaced anyway.
      ChangeUnit(row.unit);
      ui->m_CBPixels->setCurrentIndex(row.unit == UnitInch ? 1 : 0);
      m_dPhotoWidth = row.kind == PhotoSizeRow::Automatic ? m_dAutoWidth : row.width;
      m_dPhotoHeight = row.kind == PhotoSizeRow::Automatic ? m_dAutoHeight : row.height;
      break;
  }
  // With stretching on, FitToCell scales a larger picture to the cell without cutting it to the
  // cell's shape; a crop record still takes precedence.
  m_nStretch = row.kind == PhotoSizeRow::Stretch ? 1 : 0;
  m_nNumber = 1;
}

void CZWPrintDialog::SetOLDPrintSizesCombo() { FillSizeList(jxpicture::kCommonTable); }
void CZWPrintDialog::SetCNPrintSizesCombo() { FillSizeList(jxpicture::kCNTable); }
void CZWPrintDialog::SetJAPPrintSizesCombo() { FillSizeList(jxpicture::kJapTable); }
void CZWPrintDialog::SetUSPrintSizesCombo() { FillSizeList(jxpicture::kUSTable); }
void CZWPrintDialog::GetOLDPrintSizesCombo() { ApplySizeRow(jxpicture::kCommonTable); }
void CZWPrintDialog::GetCNPrintSizesCombo() { ApplySizeRow(jxpicture::kCNTable); }
void CZWPrintDialog::GetJAPPrintSizesCombo() { ApplySizeRow(jxpicture::kJapTable); }
void CZWPrintDialog::GetUSPrintSizesCombo() { ApplySizeRow(jxpicture::kUSTable); }

// ---- Units and paper

void CZWPrintDialog::UpdatePaper(QPrinter* printer) {
  if (!printer) return;
  const QPageLayout layout = printer->pageLayout();
  m_PageSizeDots = QSizeF(layout.paintRectPixels(printer->resolution()).size());
  m_PageSizeMM = layout.paintRect(QPageLayout::Millimeter).size();
  m_nPrinterDPI = static_cast<int16_t>(printer->logicalDpiX());
  UpdatePaperInUnit();
}

void CZWPrintDialog::UpdatePaperInUnit() {
  // Without a resolution the division below has no meaning, so the previous paper size stays.
  if (m_nPrinterDPI <= 0) return;
  // 4800 dots at 600 dpi are 8 inches, or 20.32 cm.
  const double factor = m_nUnit == UnitCm ? kCmPerInch : 1.0;
  m_dPaperWidth = static_cast<double>(static_cast<float>(m_PageSizeDots.width()) /
                                      static_cast<float>(m_nPrinterDPI)) *
                  factor;
  m_dPaperHeight = static_cast<double>(static_cast<float>(m_PageSizeDots.height()) /
                                       static_cast<float>(m_nPrinterDPI)) *
                   factor;
}

// The photo size is left to the caller: the unit list's slot converts it, ApplySizeRow replaces
// it.
void CZWPrintDialog::ChangeUnit(int unit) {
  if (unit == m_nUnit || (unit != UnitCm && unit != UnitInch)) return;
  // Margins and the gap are lengths too: they keep their size on the paper.
  const double factor = unit == UnitInch ? 1.0 / kCmPerInch : kCmPerInch;
  for (double* length : {&m_dLeft, &m_dLeftMax, &m_dTop, &m_dTopMax, &m_dThick, &m_dThickMax})
    *length *= factor;
  // Must precede UpdatePaperInUnit, which picks its factor by m_nUnit.
  m_nUnit = unit;
  UpdatePaperInUnit();
  const struct {
    QDoubleSpinBox* spin;
    double value, maximum;
  } shown[] = {{ui->m_DSBLeft, m_dLeft, m_dLeftMax},
               {ui->m_DSBTop, m_dTop, m_dTopMax},
               {ui->m_DSBThick, m_dThick, m_dThickMax}};
  for (const auto& s : shown) {
    const QSignalBlocker block(s.spin);  // the fields keep their exact values
    // The limit goes first: a margin of 1 inch becomes 2.54 cm, which an old maximum of 2 would
    // clamp.
    s.spin->setMaximum(std::max(0.0, s.maximum));
    s.spin->setValue(s.value);
  }
  m_bDirty = true;
}

void CZWPrintDialog::on_m_CBPixels_currentIndexChanged(int index) {
  // Stays 0 when the list already agrees with m_nUnit; then only the paper display is refreshed.
  int unit = 0;
  double factor = 1.0;
  if (index == 1 && m_nUnit == UnitCm) {
    unit = UnitInch;
    factor = 1.0 / kCmPerInch;
  } else if (index == 0 && m_nUnit == UnitInch) {
    unit = UnitCm;
    factor = kCmPerInch;
  }
  if (unit != 0) {
    // Kept in locals because setting the width field can run a slot that refits the height.
    const double width = m_dPhotoWidth * factor, height = m_dPhotoHeight * factor;
    ChangeUnit(unit);
    m_dPhotoWidth = width;
    m_dPhotoHeight = height;
    ui->m_DSBWidth->setValue(R2(width));
    ui->m_DSBHeight->setValue(R2(height));
  }
  UpdatePaperUI();
}

void CZWPrintDialog::on_m_CBCode_currentIndexChanged(int index) {
  // Set before filling, since the size slot applies rows of this table meanwhile.
  m_nSizeTable = index;
  m_nSizeRow = 0;
  FillSizeList(index);
  m_bDirty = true;
}

void CZWPrintDialog::on_m_CBSizePrint_currentIndexChanged(int index) {
  // Clearing the list reports -1: no row, nothing to apply or to turn.
  if (index < 0) {
    m_nSizeRow = index;
    return;
  }
  // Each turn needs a freshly applied row: in landscape 10 by 15 is swapped to 15 by 10, and a
  // second swap alone would undo it.
  ApplySizeRow(m_nSizeTable);
  PortraitLandscapeSize();
}
