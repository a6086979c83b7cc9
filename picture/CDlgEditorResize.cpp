#include "CDlgEditorResize.h"

#include <QPushButton>
#include <QSignalBlocker>

#include "CJXCore.h"
#include "Rounding.h"
#include "CoreDialogEntries.h"
#include "Translate.h"
#include "private/LengthUnits.h"
#include "ui_CDlgEditorResize.h"

using jxcore::Tr;
using jxpicture::kCmPerInch;

CDlgEditorResize::CDlgEditorResize(QWidget* parent)
    : ZWDialog(parent), ui(new Ui::CDlgEditorResize) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  ui->spin_width->setRange(0, m_nMax);
  ui->spin_width->setDecimals(0);
  ui->spin_height->setRange(0, m_nMax);
  ui->spin_height->setDecimals(0);
  // A resolution of 0 would make every physical size infinite: 1 is the least there is.
  ui->spin_DPI->setRange(1, 20000);
  ChangeLanguage();
  ui->combo_pixels->setCurrentIndex(0);
  ui->combo_DPI->setCurrentIndex(0);
}

CDlgEditorResize::~CDlgEditorResize() = default;

void CDlgEditorResize::ChangeLanguage() {
  ui->label_width->setText(Tr("Width"));
  ui->label_height->setText(Tr("Height"));
  ui->label_DPI->setText(Tr("Resolution"));
  ui->check_preserve->setText(Tr("Preserve aspect ratio"));
  ui->buttonBox->button(QDialogButtonBox::Ok)->setText(Tr("Ok"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel"));
  setWindowTitle(Tr("Resize"));
  if (m_pTitleBar) m_pTitleBar->setText(Tr("Resize"));
  ui->combo_pixels->clear();
  ui->combo_pixels->addItems({Tr("pixels"), Tr("cm"), Tr("inches")});
  ui->combo_DPI->clear();
  ui->combo_DPI->addItems({Tr("pixels/inch"), Tr("pixels/cm")});
}

void CDlgEditorResize::InitValue() {
  // The ratio first: with the aspect kept, filling the width already sets the height from it.
  if (m_nStartWidth > 0 && m_nStartHeight > 0)
    m_fRatio = static_cast<float>(m_nStartWidth) / static_cast<float>(m_nStartHeight);
  // A caller that knows no resolution passes 0: start from the usual 72.
  if (m_dResolution < 1) m_dResolution = 72.0;
  const double width = m_dWidth, height = m_dHeight, resolution = m_dResolution;
  ui->spin_width->setValue(width);
  ui->spin_height->setValue(height);
  {
    const QSignalBlocker block(ui->spin_DPI);
    ui->spin_DPI->setValue(resolution);
  }
  ui->check_preserve->setChecked(m_bKeepAspect);
  UpdateOkButton();
}

void CDlgEditorResize::GetValue() {
  m_dWidth = ui->spin_width->value();
  m_dHeight = ui->spin_height->value();
}

double CDlgEditorResize::PixelsPerInch() const {
  return m_nResUnit == PerCentimetre ? m_dResolution * kCmPerInch : m_dResolution;
}

double CDlgEditorResize::ToPixels(double length) const {
  switch (m_nSizeUnit) {
    case UnitCentimetres:
      return length * (PixelsPerInch() / kCmPerInch);
    case UnitInches:
      return length * PixelsPerInch();
    default:
      return length;
  }
}

int CDlgEditorResize::PixelWidth() const { return RoundToInt(ToPixels(ui->spin_width->value())); }

int CDlgEditorResize::PixelHeight() const { return RoundToInt(ToPixels(ui->spin_height->value())); }

int CDlgEditorResize::DotsPerInch() const { return RoundToInt(PixelsPerInch()); }

void CDlgEditorResize::UpdateOkButton() {
  ui->buttonBox->button(QDialogButtonBox::Ok)
      ->setEnabled(PixelWidth() >= 1 && PixelHeight() >= 1 && DotsPerInch() >= 1);
}

void CDlgEditorResize::on_spin_width_valueChanged(double w) {
  if (m_bKeepAspect && m_fRatio > 0)
    ui->spin_height->setValue(RoundDecimals(w / m_fRatio, m_nSizeUnit == UnitPixels ? 0 : 2));
  UpdateOkButton();
}

void CDlgEditorResize::on_spin_height_valueChanged(double h) {
  if (m_bKeepAspect)
    ui->spin_width->setValue(RoundDecimals(m_fRatio * h, m_nSizeUnit == UnitPixels ? 0 : 2));
  UpdateOkButton();
}

void CDlgEditorResize::on_spin_DPI_valueChanged(double r) {
  m_dResolution = r;
  UpdateOkButton();
}

void CDlgEditorResize::on_check_preserve_stateChanged(int state) {
  m_bKeepAspect = state != 0;
  // The fields still hold the caller's size here: the ratio is that of the caller's picture.
  const int w = static_cast<int>(m_dWidth), h = static_cast<int>(m_dHeight);
  if (w > 0 && h > 0) m_fRatio = static_cast<float>(w) / static_cast<float>(h);
}

void CDlgEditorResize::on_combo_DPI_currentIndexChanged(int index) {
  if (index == PerCentimetre && m_nResUnit == PerInch) {
    m_dResolution /= kCmPerInch;
    m_nResUnit = PerCentimetre;
  } else if (index == PerInch && m_nResUnit == PerCentimetre) {
    m_dResolution *= kCmPerInch;
    m_nResUnit = PerInch;
  }
  // Shown rounded to the spin box's decimals; the field keeps the exact value, so switching
  // back gives the resolution the caller passed.
  const QSignalBlocker block(ui->spin_DPI);
  ui->spin_DPI->setValue(m_dResolution);
  UpdateOkButton();
}

void CDlgEditorResize::on_combo_pixels_currentIndexChanged(int index) {
  if (index < UnitPixels || index > UnitInches) return;
  const double ppi = PixelsPerInch();
  double w = ui->spin_width->value(), h = ui->spin_height->value();
  // Pixels are converted through the resolution; between the two lengths only by kCmPerInch.
  if (m_nSizeUnit == UnitPixels && index != UnitPixels) {
    w /= ppi;
    h /= ppi;
    if (index == UnitCentimetres) {
      w *= kCmPerInch;
      h *= kCmPerInch;
    }
  } else if (m_nSizeUnit == UnitCentimetres && index == UnitInches) {
    w /= kCmPerInch;
    h /= kCmPerInch;
  } else if (m_nSizeUnit == UnitInches && index == UnitCentimetres) {
    w *= kCmPerInch;
    h *= kCmPerInch;
  } else if (m_nSizeUnit != UnitPixels && index == UnitPixels) {
    if (m_nSizeUnit == UnitCentimetres) {
      w /= kCmPerInch;
      h /= kCmPerInch;
    }
    w *= ppi;
    h *= ppi;
  }
  m_nSizeUnit = index;
  // Each unit has the range of the largest pixel size in that unit.
  double maximum = m_nMax;
  int decimals = 0;
  if (index == UnitInches) {
    maximum = m_nMax / ppi;
    decimals = 2;
  } else if (index == UnitCentimetres) {
    maximum = m_nMax / ppi * kCmPerInch;
    decimals = 2;
  }
  for (QDoubleSpinBox* spin : {ui->spin_width, ui->spin_height}) {
    spin->setDecimals(decimals);
    spin->setRange(0, maximum);
  }
  ui->spin_width->setValue(w);
  ui->spin_height->setValue(h);
  UpdateOkButton();
}

namespace {

int ShowResizeDialog(int* width, int* height, int* dpi, int* keepAspect, int flag, HWND parent) {
  if (!width || !height || !dpi || !keepAspect) return 0;
  CDlgEditorResize dlg(nullptr);
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.m_nFlag = flag;
  dlg.m_nStartWidth = *width;
  dlg.m_nStartHeight = *height;
  dlg.m_dWidth = *width;
  dlg.m_dHeight = *height;
  dlg.m_dResolution = *dpi;
  dlg.m_bKeepAspect = *keepAspect != 0;
  dlg.InitValue();
  if (dlg.DoModal(parent) == 0) return 0;
  dlg.GetValue();
  *width = dlg.PixelWidth();
  *height = dlg.PixelHeight();
  *dpi = dlg.DotsPerInch();
  *keepAspect = dlg.m_bKeepAspect ? 1 : 0;
  return 1;
}

}  // namespace

// CJXCore::ShowDlgResize opens this dialog (its entry is wired in library/Globals.cpp).
int OpenResizeDialog(int* width, int* height, int* dpi, int* keepAspect, int flag, HWND parent) {
  return ShowResizeDialog(width, height, dpi, keepAspect, flag, parent);
}
