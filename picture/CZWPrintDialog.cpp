// The dialog itself: construction, its texts, the photo settings, the page buttons, page
// set-up, orientation, the timed preview and the crop button. The size tables and units are in
// CZWPrintDialogSizes.cpp, the page layout and painters in CZWPrintDialogPages.cpp, printing
// and the print flow in CZWPrintDialogPrinting.cpp.
#include "CZWPrintDialog.h"

#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CDlgCropOption.h"
#include "CZWCropWnd.h"
#include "Rounding.h"
#include "Translate.h"
#include "private/LengthUnits.h"
#include "private/PrintDialogHelpers.h"
#include "private/PrintLayout.h"
#include "ui_CZWPrintDialog.h"

using jxcore::Tr;
using jxpicture::kCmPerInch;
using jxpicture::LoadUpright;
using jxpicture::MakeUpright;
using jxpicture::R2;
using jxpicture::ToW;
using jxpicture::UnitCm;
using jxpicture::UnitInch;

CZWPrintDialog::CZWPrintDialog(QPrinter* printer, QWidget* parent)
    : ZWDialog(parent), m_pPrinter(printer), ui(new Ui::CZWPrintDialog) {
  // One file of several pictures (an animated GIF, a multi-page TIFF) prints its frames.
  m_Image.SetRetreiveAllFrames(true);
  ui->setupUi(this);
  for (QAbstractButton* b : ui->buttonBox->buttons()) b->setMinimumSize(120, 30);
  m_preview = new QPrintPreviewWidget(printer, this);
  m_preview->setObjectName(QStringLiteral("m_preview"));
  m_preview->setGeometry(10, 40, 361, 471);
  KeepFormBelowTitleBar();
  connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &CZWPrintDialog::paintRequested);
  connect(this, &CZWPrintDialog::paintRequested, this, &CZWPrintDialog::OnSetPrintPreview);
  connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &CZWPrintDialog::OnPreviewChanged);
  m_pTimer = std::make_unique<QTimer>();
  m_pTimer->setInterval(500);
  connect(m_pTimer.get(), &QTimer::timeout, this, &CZWPrintDialog::OnPreview);
  m_pTimer->start();
}

CZWPrintDialog::~CZWPrintDialog() = default;

void CZWPrintDialog::InitDialog() {
  m_CropList.RemoveAll();
  for (int i = 0; i < m_FileList.GetCount(); ++i) m_CropList.AddTail(ST_PRINT_CROP());
  UpdatePaper(m_pPrinter);
  // An unreadable picture keeps the default pixel size rather than dividing by nothing; the
  // print flow refuses such a file before it gets here.
  if (m_Image.IsValid()) {
    MakeUpright(m_Image);
    m_nPhotoPixelWidth = m_Image.GetWidth();
    m_nPhotoPixelHeight = m_Image.GetHeight();
    if (m_Image.GetXDPI() > m_dPrintDPI) m_dPrintDPI = m_Image.GetXDPI();
    m_dPhotoWidth = m_nPhotoPixelWidth / (m_dPrintDPI / kCmPerInch);
    m_dPhotoHeight = m_nPhotoPixelHeight / (m_dPrintDPI / kCmPerInch);
    m_fPhotoAspect =
        static_cast<float>(m_nPhotoPixelWidth) / static_cast<float>(m_nPhotoPixelHeight);
    UpdateAutomaticSize();
  }
  SetNumberMax();
  ui->m_CBPixels->clear();
  ui->m_CBPixels->addItems({Tr("cm"), Tr("inches")});
  ui->m_CBPixels->setCurrentIndex(0);
  ui->m_DSBWidth->setValue(m_dPhotoWidth);
  ui->m_DSBHeight->setValue(m_dPhotoHeight);
  ui->m_DSBLeft->setValue(m_dLeft);
  ui->m_DSBTop->setValue(m_dTop);
  ui->m_DSBThick->setValue(m_dThick);
  ui->m_SBNumber->setValue(m_nNumber);
  UpdatePaperUI();
  ChangeLanguage();
}

void CZWPrintDialog::UpdateAutomaticSize() {
  if (!m_Image.IsValid() || m_Image.GetHeight() <= 0) return;
  // The picture at its own resolution (at least 72 pixels per inch), shrunk to the paper.
  const double dpi = std::max(72.0, static_cast<double>(m_Image.GetXDPI()));
  const double width = m_Image.GetWidth() / (dpi / kCmPerInch);
  const float aspect =
      static_cast<float>(m_Image.GetWidth()) / static_cast<float>(m_Image.GetHeight());
  m_dAutoWidth = R2(width);
  m_dAutoHeight = R2(width / aspect);
  // The paper is in the unit; the automatic size is in centimetres.
  const double toCm = m_nUnit == UnitInch ? kCmPerInch : 1.0;
  const double paperW = m_dPaperWidth * toCm, paperH = m_dPaperHeight * toCm;
  if (m_dAutoHeight > paperH) {
    m_dAutoWidth = R2(paperH * m_dAutoWidth / m_dAutoHeight);
    m_dAutoHeight = R2(paperH);
  }
  if (m_dAutoWidth > paperW) {
    m_dAutoHeight = R2(paperW * m_dAutoHeight / m_dAutoWidth);
    m_dAutoWidth = R2(paperW);
  }
}

void CZWPrintDialog::ChangeLanguage() {
  ui->m_labelWidth->setText(Tr("Width"));
  ui->m_labelHeight->setText(Tr("Height"));
  ui->m_labelLeft->setText(Tr("Left"));
  ui->m_labelTop->setText(Tr("Top"));
  ui->m_checkCenter->setText(Tr("Center"));
  ui->m_labelSize->setText(Tr("Photo Size"));
  ui->m_RBPortrait->setText(Tr("Photo Portrait"));
  ui->m_RBLandscape->setText(Tr("Photo Landscape"));
  ui->m_labelNumPrint->setText(Tr("Photos per page"));
  ui->m_labelThickness->setText(Tr("Outline Thickness"));
  ui->m_BtnPrev->setText(Tr("Previous page"));
  ui->m_BtnNext->setText(Tr("Next page"));
  ui->m_BtnSetup->setText(Tr("Page setup"));
  ui->m_BtnCrop->setText(Tr("Crop"));
  ui->buttonBox->button(QDialogButtonBox::Ok)->setText(Tr("Ok"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel"));
  setWindowTitle(Tr("Print"));
  if (m_pTitleBar) {
    m_pTitleBar->setText(Tr("Print"));
    m_pTitleBar->update();
  }
  // Refilling the lists runs their slots: the list ends on the Common table, "Automatic".
  ui->m_CBCode->clear();
  ui->m_CBCode->addItems({Tr("Common"), Tr("CN code"), Tr("Jap. code"), Tr("US code")});
  ui->m_CBCode->setCurrentIndex(m_nSizeTable);
  FillSizeList(m_nSizeTable);
}

// ---- Size, number and margins

void CZWPrintDialog::UpdatePrintResolution() {
  // Picture pixels across the photo per inch of it.
  m_dPrintDPI = m_nUnit == UnitCm ? R2(m_nPhotoPixelWidth * kCmPerInch / m_dPhotoWidth)
                                  : R2(m_nPhotoPixelWidth / m_dPhotoWidth);
  const QString text = QStringLiteral("%1 %2 PPI")
                           .arg(Tr("Print resolution"), QString::number(RoundToInt(m_dPrintDPI)));
  m_strDPI = ToW(text);
  ui->m_labelDPI->setText(text);
}

void CZWPrintDialog::on_m_DSBWidth_valueChanged(double value) {
  m_dPhotoWidth = value;
  if (m_dPhotoHeight <= 0) m_dPhotoHeight = 1.0;
  if (m_dPhotoWidth <= 0) m_dPhotoWidth = 1.0;
  if (m_dPhotoWidth > m_dPaperWidth) m_dPhotoWidth = R2(m_dPaperWidth);
  m_dPhotoHeight = R2(m_dPhotoWidth / m_fPhotoAspect);
  UpdatePrintResolution();
  UpdateNumberLimit();
  ui->m_DSBHeight->setValue(R2(m_dPhotoHeight));
  m_bDirty = true;
}

void CZWPrintDialog::on_m_DSBHeight_valueChanged(double value) {
  m_dPhotoHeight = value;
  m_dPhotoWidth = R2(m_fPhotoAspect * value);
  if (m_dPhotoHeight <= 0) m_dPhotoHeight = 1.0;
  if (m_dPhotoWidth <= 0) m_dPhotoWidth = 1.0;
  if (m_dPhotoWidth > m_dPaperWidth) m_dPhotoWidth = R2(m_dPaperWidth);
  UpdatePrintResolution();
  UpdateNumberLimit();
  ui->m_DSBWidth->setValue(R2(m_dPhotoWidth));
  m_bDirty = true;
}

void CZWPrintDialog::UpdateNumberLimit() {
  SetNumberMax();
  m_nNumber = std::min(m_nNumber, m_nNumberMax);
  ui->m_SBNumber->setValue(m_nNumber);
}

void CZWPrintDialog::on_m_SBNumber_valueChanged(int value) {
  m_nNumber = value;
  m_bDirty = true;
}

void CZWPrintDialog::on_m_checkCenter_stateChanged(int state) {
  m_nCenter = state;
  m_bDirty = true;
  const bool margins = state == 0;
  ui->m_labelLeft->setEnabled(margins);
  ui->m_DSBLeft->setEnabled(margins);
  ui->m_labelTop->setEnabled(margins);
  ui->m_DSBTop->setEnabled(margins);
  // Margins take room from the grid only while the photos are not centred.
  UpdateNumberLimit();
}

void CZWPrintDialog::on_m_DSBLeft_valueChanged(double value) {
  m_dLeft = value;
  UpdateNumberLimit();
  m_bDirty = true;
}

void CZWPrintDialog::on_m_DSBTop_valueChanged(double value) {
  m_dTop = value;
  UpdateNumberLimit();
  m_bDirty = true;
}

void CZWPrintDialog::on_m_DSBThick_valueChanged(double value) {
  m_dThick = value;
  UpdateNumberLimit();
  m_bDirty = true;
}

// ---- Pages and buttons

void CZWPrintDialog::UpdatePaperUI() {
  ui->m_BtnNext->setEnabled(!(m_nTotalPage == 1 || m_nCurPage == m_nTotalPage));
  ui->m_BtnPrev->setEnabled(!(m_nTotalPage == 1 || m_nCurPage == 1));
  const QString page = QStringLiteral("%1:%2 %3:%4")
                           .arg(Tr("Current Page"), QString::number(m_nCurPage), Tr("Total Page"),
                                QString::number(m_nTotalPage));
  const double divisor = m_nUnit == UnitInch ? 10.0 * kCmPerInch : 10.0;
  const QString unit = Tr(m_nUnit == UnitInch ? "inches" : "cm");
  const QString paper =
      QStringLiteral("%1 %2%3 x %4%5 %6")
          .arg(Tr("Paper"),
               QString::number(static_cast<float>(m_PageSizeMM.width()) / divisor, 'f', 2), unit,
               QString::number(static_cast<float>(m_PageSizeMM.height()) / divisor, 'f', 2), unit,
               page);
  m_strPaper = ToW(paper);
  ui->m_labelPaper->setText(paper);
  ui->m_DSBLeft->setMaximum(std::max(0.0, m_dLeftMax));
  ui->m_DSBTop->setMaximum(std::max(0.0, m_dTopMax));
  ui->m_DSBThick->setMaximum(std::max(0.0, m_dThickMax));
}

void CZWPrintDialog::on_m_BtnPrev_clicked() {
  if (m_nCurPage == 1) return;
  m_nCurPage = std::max(m_nCurPage - 1, 1);
  if (m_bPreviewPaged)
    m_preview->setCurrentPage(m_nCurPage);
  else
    m_bDirty = true;
  UpdatePaperUI();
}

void CZWPrintDialog::on_m_BtnNext_clicked() {
  if (m_nCurPage == m_nTotalPage) return;
  m_nCurPage = std::min(m_nCurPage + 1, m_nTotalPage);
  if (m_bPreviewPaged)
    m_preview->setCurrentPage(m_nCurPage);
  else
    m_bDirty = true;
  UpdatePaperUI();
}

void CZWPrintDialog::on_m_BtnSetup_clicked() {
  if (!m_pPrinter) return;
  QPrinter setup(QPrinter::ScreenResolution);
  setup.setOutputFormat(m_pPrinter->outputFormat());
  if (m_pPrinter->outputFormat() == QPrinter::NativeFormat)
    setup.setPrinterName(m_pPrinter->printerName());
  setup.setPageLayout(m_pPrinter->pageLayout());
  setup.setPaperSource(m_pPrinter->paperSource());
  QPageSetupDialog dialog(&setup, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Everything the page set-up edits comes back: paper, orientation, margins and source.
  m_pPrinter->setPageLayout(setup.pageLayout());
  m_pPrinter->setPaperSource(setup.paperSource());
  Relayout();
}

void CZWPrintDialog::Relayout() {
  const double width = m_dPaperWidth, height = m_dPaperHeight;
  UpdatePaper(m_pPrinter);
  if (std::abs(width - m_dPaperWidth) > 1e-9 || std::abs(height - m_dPaperHeight) > 1e-9) {
    // Another paper: the chosen size row is fitted to it anew.
    UpdateAutomaticSize();
    const int number = m_nNumber;
    ApplySizeRow(m_nSizeTable);
    PortraitLandscapeSize();
    ui->m_SBNumber->setValue(std::min(number, m_nNumberMax));
  } else {
    UpdateNumberLimit();
  }
  UpdatePaperUI();
  m_bDirty = true;
}

void CZWPrintDialog::SetOrientation(bool portrait, bool checked) {
  if (checked) m_bPortrait = portrait;
  // The margins describe the picture as the crop dialog shows it; it turns with the photo.
  // Every click turns them, also a click on the orientation already chosen.
  for (ST_PRINT_CROP& c : m_CropList) {
    const ST_PRINT_CROP old = c;
    if (portrait) {
      c.left = old.bottom;
      c.top = old.left;
      c.right = old.top;
      c.bottom = old.right;
    } else {
      c.left = old.top;
      c.top = old.right;
      c.right = old.bottom;
      c.bottom = old.left;
    }
  }
  const int number = m_nNumber;
  ApplySizeRow(m_nSizeTable);
  PortraitLandscapeSize();
  ui->m_SBNumber->setValue(std::min(number, m_nNumberMax));
  m_bDirty = true;
}

void CZWPrintDialog::on_m_RBPortrait_clicked(bool checked) { SetOrientation(true, checked); }

void CZWPrintDialog::on_m_RBLandscape_clicked(bool checked) { SetOrientation(false, checked); }

void CZWPrintDialog::OnPreview() {
  if (!m_bDirty) return;
  m_bDirty = false;
  m_preview->updatePreview();
}

void CZWPrintDialog::OnPreviewChanged() {
  if (!m_bPreviewPaged) return;
  m_nCurPage = m_preview->currentPage();
  m_nTotalPage = m_preview->pageCount();
  UpdatePaperUI();
}

// ---- Crop

int CZWPrintDialog::CropRecordIndex() const {
  const int files = m_FileList.GetCount();
  if (files <= 1) return 0;
  const int number = std::max(1, m_nNumber), perPage = std::max(1, m_nNumberMax);
  const int total = std::max(1, jxpicture::PageCount(files, number, perPage));
  const int page = std::clamp(m_nCurPage, 1, total) - 1;
  return static_cast<int>(std::min<long long>(files - 1, 1LL * page * perPage / number));
}

void CZWPrintDialog::on_m_BtnCrop_clicked() {
  double aspectW = m_nPhotoPixelWidth, aspectH = m_nPhotoPixelHeight;
  if (!m_bPortrait && aspectH > aspectW) std::swap(aspectW, aspectH);
  const int index = CropRecordIndex();
  ST_PRINT_CROP* record = m_CropList.GetDataAt(index);

  CDlgCropOption dlg(nullptr);
  CZWCropWnd* crop = dlg.GetCropWnd();
  crop->m_dAspectWidth = aspectW;
  crop->m_dAspectHeight = aspectH;
  CVXImage* picture = dlg.GetCropImage();
  if (m_FileList.GetCount() > 1)
    LoadUpright(*picture, m_FileList.GetDataAt(index));
  else
    picture->Copy(m_Image, true, true, true, true);
  if (record && record->cropped) {
    crop->m_dPrevLeft = record->left;
    crop->m_dPrevTop = record->top;
    crop->m_dPrevRight = record->right;
    crop->m_dPrevBottom = record->bottom;
    crop->m_nPrevCropped = 1;
  }
  if (!m_bPortrait) picture->RotateRight(nullptr);
  if (dlg.exec() != QDialog::Accepted) return;
  ST_PRINT_CROP margins;
  // Nothing to measure against when the picture could not be shown: the record stays.
  if (!record || !crop->CropMargins(&margins.left, &margins.top, &margins.right, &margins.bottom))
    return;
  margins.cropped = true;
  *record = margins;
  m_bDirty = true;
}
