#include "CZWPrintDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CDlgCropOption.h"
#include "CJXCore.h"
#include "CZWCropWnd.h"
#include "MsgBox.h"
#include "ReplaceFile.h"
#include "Rounding.h"
#include "private/CoreDialogEntries.h"
#include "private/PhotoSizes.h"
#include "Translate.h"
#include "private/LengthUnits.h"
#include "private/PrintLayout.h"
#include "ui_CZWPrintDialog.h"

using jxcore::Tr;
using jxpicture::kCmPerInch;
using jxpicture::PhotoGrid;
using jxpicture::PhotoSizeRow;
using jxpicture::UnitCm;
using jxpicture::UnitInch;

namespace {

double R2(double v) { return RoundDecimals(v, 2); }

TString<wchar_t, 8> ToW(const QString& s) {
  const std::wstring w = s.toStdWString();
  return TString<wchar_t, 8>(w.c_str());
}

// A wide picture is handled upright: turned a quarter clockwise (as the flipped picture shows).
void MakeUpright(CVXImage& picture) {
  if (picture.GetHeight() > 0 &&
      static_cast<float>(picture.GetWidth()) / static_cast<float>(picture.GetHeight()) > 1)
    picture.RotateLeft(nullptr);
}

// A picture as the painters and the crop dialog take it: 32 bits, top row first, upright.
bool PrepareUpright(CVXImage& picture) {
  picture.Convert24To32(nullptr);
  picture.Flip(false, true);
  MakeUpright(picture);
  return picture.IsValid();
}

// A file the same way.
bool LoadUpright(CVXImage& picture, const TString<wchar_t, 8>* name) {
  return picture.LoadFile(name ? name->c_str() : L"") && PrepareUpright(picture);
}

// Starts the next page on the painter's printer (or other paged device).
bool NewPage(QPainter* painter) {
  auto* device = painter ? dynamic_cast<QPagedPaintDevice*>(painter->device()) : nullptr;
  return device && device->newPage();
}

// Starts the file that a PDF for `target` is written to first: new, beside the target, with the
// target's permissions (or those of any new file when there is no target yet). Empty when no
// such file can be made there.
QString StagePdf(const QString& target) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString name = info.dir().filePath(
        QStringLiteral(".%1.%2.pdf")
            .arg(info.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (QFileInfo(name).exists()) continue;  // taken: another name
      return QString();
    }
    if (info.exists()) file.setPermissions(info.permissions());
    return name;
  }
  return QString();
}

}  // namespace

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

// ---- Photo-size tables

void CZWPrintDialog::FillSizeList(int table) {
  const std::vector<PhotoSizeRow>& rows = jxpicture::PhotoSizeTable(table);
  if (rows.empty()) return;
  ui->m_CBSizePrint->clear();
  for (const PhotoSizeRow& row : rows) ui->m_CBSizePrint->addItem(jxpicture::PhotoSizeRowText(row));
  ui->m_CBSizePrint->setCurrentIndex(m_nSizeRow);
}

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
      m_dPhotoWidth = R2(m_dPaperWidth);
      m_dPhotoHeight = R2(m_dPaperHeight);
      break;
    case PhotoSizeRow::Automatic:
    case PhotoSizeRow::Fixed:
      ChangeUnit(row.unit);
      ui->m_CBPixels->setCurrentIndex(row.unit == UnitInch ? 1 : 0);
      m_dPhotoWidth = row.kind == PhotoSizeRow::Automatic ? m_dAutoWidth : row.width;
      m_dPhotoHeight = row.kind == PhotoSizeRow::Automatic ? m_dAutoHeight : row.height;
      break;
  }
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
  if (m_nPrinterDPI <= 0) return;
  const double factor = m_nUnit == UnitCm ? kCmPerInch : 1.0;
  m_dPaperWidth = static_cast<double>(static_cast<float>(m_PageSizeDots.width()) /
                                      static_cast<float>(m_nPrinterDPI)) *
                  factor;
  m_dPaperHeight = static_cast<double>(static_cast<float>(m_PageSizeDots.height()) /
                                       static_cast<float>(m_nPrinterDPI)) *
                   factor;
}

void CZWPrintDialog::ChangeUnit(int unit) {
  if (unit == m_nUnit || (unit != UnitCm && unit != UnitInch)) return;
  // Margins and the gap are lengths too: they keep their size on the paper.
  const double factor = unit == UnitInch ? 1.0 / kCmPerInch : kCmPerInch;
  for (double* length : {&m_dLeft, &m_dLeftMax, &m_dTop, &m_dTopMax, &m_dThick, &m_dThickMax})
    *length *= factor;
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
    s.spin->setMaximum(std::max(0.0, s.maximum));
    s.spin->setValue(s.value);
  }
  m_bDirty = true;
}

void CZWPrintDialog::on_m_CBPixels_currentIndexChanged(int index) {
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
    const double width = m_dPhotoWidth * factor, height = m_dPhotoHeight * factor;
    ChangeUnit(unit);
    m_dPhotoWidth = width;
    m_dPhotoHeight = height;
    ui->m_DSBWidth->setValue(R2(width));
    ui->m_DSBHeight->setValue(R2(height));
  }
  UpdatePaperUI();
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

void CZWPrintDialog::on_m_CBCode_currentIndexChanged(int index) {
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
  ApplySizeRow(m_nSizeTable);
  PortraitLandscapeSize();
}

void CZWPrintDialog::PortraitLandscapeSize() {
  if (!m_bPortrait) std::swap(m_dPhotoWidth, m_dPhotoHeight);
  // Photos of either orientation are fitted to the paper.
  if (m_dPhotoHeight > m_dPaperHeight && m_dPhotoHeight > 0) {
    m_dPhotoWidth = R2(m_dPaperHeight * m_dPhotoWidth / m_dPhotoHeight);
    m_dPhotoHeight = R2(m_dPaperHeight);
  }
  if (m_dPhotoWidth > m_dPaperWidth && m_dPhotoWidth > 0) {
    m_dPhotoHeight = R2(m_dPaperWidth * m_dPhotoHeight / m_dPhotoWidth);
    m_dPhotoWidth = R2(m_dPaperWidth);
  }
  if (m_dPhotoWidth <= 0 || m_dPhotoHeight <= 0) return;
  UpdatePrintResolution();
  const double perUnit = m_nUnit == UnitCm ? m_dPrintDPI / kCmPerInch : m_dPrintDPI;
  m_nPhotoPixelWidth = static_cast<int>(perUnit * m_dPhotoWidth);
  m_nPhotoPixelHeight = static_cast<int>(perUnit * m_dPhotoHeight);
  if (m_nPhotoPixelHeight > 0)
    m_fPhotoAspect =
        static_cast<float>(m_nPhotoPixelWidth) / static_cast<float>(m_nPhotoPixelHeight);
  SetNumberMax();
  m_nNumber = std::min(m_nNumber, m_nNumberMax);
  const double width = m_dPhotoWidth, height = m_dPhotoHeight;
  const int number = m_nNumber;
  ui->m_DSBWidth->setValue(width);
  ui->m_DSBHeight->setValue(height);
  ui->m_SBNumber->setValue(number);
  m_nCurPage = 1;
  UpdatePaperUI();
  m_bDirty = true;
}

PhotoGrid CZWPrintDialog::PageGrid(int remaining, QPoint* origin) {
  const QSize cell = jxpicture::PhotoCell(m_nPhotoPixelWidth, m_nPhotoPixelHeight, !m_bPortrait,
                                          m_nPrinterDPI, m_dPrintDPI);
  const double perUnit = jxpicture::DotsPerUnit(m_nPrinterDPI, m_nUnit);
  m_dThickMax = std::max(
      0.1, std::min(R2(m_dPaperHeight - m_dPhotoHeight), R2(m_dPaperWidth - m_dPhotoWidth)));
  if (m_dThick > m_dThickMax) m_dThick = m_dThickMax;
  int gap = static_cast<int>(perUnit * m_dThick);
  if (gap < 0) {
    gap = 0;
    m_dThick = 0;
  }
  const QSize page(static_cast<int>(m_PageSizeDots.width()),
                   static_cast<int>(m_PageSizeDots.height()));
  QPoint start(0, 0);
  if (!m_nCenter) {
    m_dLeftMax = R2(m_dPaperWidth - m_dPhotoWidth);
    m_dTopMax = R2(m_dPaperHeight - m_dPhotoHeight);
    m_dLeft = std::min(m_dLeft, m_dLeftMax);
    m_dTop = std::min(m_dTop, m_dTopMax);
    int x0 = static_cast<int>(perUnit * m_dLeft), y0 = static_cast<int>(perUnit * m_dTop);
    if (x0 < 0) {
      x0 = 0;
      m_dLeft = 0;
    }
    if (y0 < 0) {
      y0 = 0;
      m_dTop = 0;
    }
    start = QPoint(x0, y0);
  }
  // The grid fills what the margins leave of the page, so that every photo lies on it.
  const PhotoGrid grid =
      jxpicture::FitGrid(QSize(page.width() - start.x(), page.height() - start.y()), cell, gap);
  if (origin) *origin = m_nCenter ? jxpicture::CentredOrigin(page, grid, remaining) : start;
  return grid;
}

void CZWPrintDialog::SetNumberMax() {
  m_nNumberMax = PageGrid(0, nullptr).Capacity();
  // The field holds the number; the spin box shows it once the caller has limited it (a
  // clamped spin box would otherwise write its old value back).
  const QSignalBlocker block(ui->m_SBNumber);
  ui->m_SBNumber->setRange(1, m_nNumberMax);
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

// ---- Painting

void CZWPrintDialog::FitToCell(CVXImage& picture, const ST_PRINT_CROP* crop, QSize cell) const {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  const int cw = cell.width(), ch = cell.height();
  const bool larger = w > cw || h > ch;
  if (crop && crop->cropped) {
    // In the picture's own coordinates, whose rows count from the bottom of what is shown.
    const RECT rect{static_cast<int32_t>(w * crop->left), static_cast<int32_t>(h * (1 - crop->top)),
                    static_cast<int32_t>(w * (1 - crop->right)),
                    static_cast<int32_t>(h * crop->bottom)};
    if (larger)
      picture.CropZoomIncFrame(rect, cw, ch);
    else
      picture.Crop(rect, nullptr);
  } else if (!m_nStretch) {
    if (larger)
      picture.CropZoomIncFrame(cw, ch);
    else
      picture.CropMax(cw, ch);
  } else if (larger) {
    picture.Zoom(cw, ch, nullptr);
  }
}

void CZWPrintDialog::DrawPhotos(QPainter* painter, CVXImage& picture, const PhotoGrid& grid,
                                QPoint origin, int first, int count) const {
  if (!painter || !picture.IsValid() || count <= 0) return;
  // A copy that owns its pixels: the preview keeps what it is given after the picture is gone.
  const QImage image =
      QImage(picture.GetBits(0), picture.GetWidth(), picture.GetHeight(), picture.GetEffWidth(),
             picture.IsValid32bits() ? QImage::Format_ARGB32 : QImage::Format_RGB888)
          .copy();
  for (int k = first; k < first + count; ++k)
    painter->drawImage(QRect(grid.CellAt(origin, k), grid.cell), image);
}

void CZWPrintDialog::UpdateSinglePicturePage(QPainter* painter) {
  m_bPreviewPaged = true;
  QPoint origin;
  const PhotoGrid grid = PageGrid(m_nNumber, &origin);
  CVXImage picture;
  picture.Copy(m_Image, true, true, true, true);
  if (!m_bPortrait) picture.RotateRight(nullptr);
  FitToCell(picture, m_CropList.GetDataAt(0), grid.cell);
  DrawPhotos(painter, picture, grid, origin, 0, m_nNumber);
}

void CZWPrintDialog::UpdateMultiFramePage(QPainter* painter) {
  m_bPreviewPaged = true;
  const int frames = m_Image.GetNumFrames();
  const int number = std::max(1, m_nNumber), perPage = std::max(1, m_nNumberMax);
  m_nTotalPage = std::max(1, jxpicture::PageCount(frames, number, perPage));
  const ST_PRINT_CROP* crop = m_CropList.GetDataAt(0);
  for (int page = 0; page < m_nTotalPage; ++page) {
    if (page > 0 && !NewPage(painter)) {
      m_bPainterFailed = true;
      break;
    }
    QPoint origin;
    const PhotoGrid grid = PageGrid(number * frames - page * perPage, &origin);
    int position = 0;
    for (const jxpicture::PageRun& run : jxpicture::PageRuns(frames, number, perPage, page)) {
      const CVXImage* frame = m_Image.GetFrame(run.item);
      if (!frame) continue;
      // Frames are stored bottom-up like a freshly loaded picture: flipped first, they turn
      // the same way as still pictures.
      CVXImage picture(*frame);
      if (!PrepareUpright(picture)) continue;
      if (!m_bPortrait) picture.RotateRight(nullptr);
      FitToCell(picture, crop, grid.cell);
      DrawPhotos(painter, picture, grid, origin, position, run.copies);
      position += run.copies;
    }
  }
  m_nCurPage = m_nTotalPage;
}

void CZWPrintDialog::UpdatePicturePage(QPainter* painter) {
  m_bPreviewPaged = false;
  const int files = m_FileList.GetCount();
  const int number = std::max(1, m_nNumber), perPage = std::max(1, m_nNumberMax);
  m_nTotalPage = std::max(1, jxpicture::PageCount(files, number, perPage));
  const int page = std::min(m_nCurPage, m_nTotalPage) - 1;
  QPoint origin;
  const PhotoGrid grid = PageGrid(number * files - page * perPage, &origin);
  int position = 0;
  // One picture at a time: loaded, drawn and dropped before the next.
  for (const jxpicture::PageRun& run : jxpicture::PageRuns(files, number, perPage, page)) {
    CVXImage picture;
    if (!LoadUpright(picture, m_FileList.GetDataAt(run.item))) continue;
    if (!m_bPortrait) picture.RotateRight(nullptr);
    FitToCell(picture, m_CropList.GetDataAt(run.item), grid.cell);
    DrawPhotos(painter, picture, grid, origin, position, run.copies);
    position += run.copies;
  }
}

void CZWPrintDialog::UpdateMultiPrintPage(QPainter* painter) {
  const int files = m_FileList.GetCount();
  const int total =
      std::max(1, jxpicture::PageCount(files, std::max(1, m_nNumber), std::max(1, m_nNumberMax)));
  for (m_nCurPage = 1; m_nCurPage <= total; ++m_nCurPage) {
    UpdatePicturePage(painter);
    if (m_nCurPage < total && !NewPage(painter)) {
      m_bPainterFailed = true;
      break;
    }
  }
}

void CZWPrintDialog::OnSetPrintPreview(QPrinter* printer) {
  QPainter painter;
  if (!printer || !painter.begin(printer)) {
    m_bPainterFailed = true;
    return;
  }
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  if (m_FileList.GetCount() <= 1) {
    if (m_Image.GetNumFrames() < 1)
      UpdateSinglePicturePage(&painter);
    else
      UpdateMultiFramePage(&painter);
  } else if (m_bPrintAllPage) {
    UpdateMultiPrintPage(&painter);
  } else {
    UpdatePicturePage(&painter);
  }
  UpdatePaperUI();
  if (!painter.end()) m_bPainterFailed = true;
}

bool CZWPrintDialog::PrintPhotos() {
  if (!m_pPrinter) return false;
  Relayout();
  // A PDF file is written beside its name and takes the name's place once every page is in:
  // a print that fails leaves an earlier file of that name as it was, and a name that is a
  // link is replaced, never written through.
  const QString target =
      m_pPrinter->outputFormat() == QPrinter::PdfFormat ? m_pPrinter->outputFileName() : QString();
  QString staged;
  if (!target.isEmpty()) {
    staged = StagePdf(target);
    if (staged.isEmpty()) return false;
    m_pPrinter->setOutputFileName(staged);
  }
  // Several files are painted page by page; known from the list, not from whether the preview
  // has been painted yet.
  m_bPrintAllPage = m_FileList.GetCount() > 1;
  m_bPainterFailed = false;
  m_preview->print();
  m_bPrintAllPage = false;
  bool printed = !m_bPainterFailed;
  if (!staged.isEmpty()) {
    m_pPrinter->setOutputFileName(target);
    printed = printed && jxplatform::ReplaceFile(staged, target);
    if (!printed) QFile::remove(staged);
  }
  return printed;
}

// ---- The print flow

namespace {

void ShowPrintDialog(TList<TString<wchar_t, 8>>& files, HWND parent) {
  if (files.IsEmpty()) {
    ShowMsgError(Tr("There is no picture to print"), Tr("Print"));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  CZWPrintDialog dlg(&printer, nullptr);
  dlg.setWindowModality(Qt::ApplicationModal);
  for (const TString<wchar_t, 8>& name : files) dlg.m_FileList.AddTail(name);
  const TString<wchar_t, 8>* first = files.GetDataAt(0);
  if (!LoadUpright(dlg.m_Image, first)) {
    ShowMsgError(QStringLiteral("%1\n%2").arg(Tr("Fail to load picture"),
                                              QString::fromWCharArray(first->c_str())),
                 Tr("Print"));
    return;
  }
  dlg.InitDialog();
  if (dlg.DoModal(parent) == 0) return;
  QPrintDialog printDialog(&printer);
  if (printDialog.exec() != QDialog::Accepted) return;
  if (!dlg.PrintPhotos()) ShowMsgError(Tr("Fail to print"), Tr("Print"));
}

// CJXCore::ShowDlgPrints opens this dialog.
const bool gRegistered = (CoreDialogs().prints = &ShowPrintDialog, true);

}  // namespace
