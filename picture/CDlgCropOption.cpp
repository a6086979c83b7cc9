#include "CDlgCropOption.h"

#include <QPushButton>

#include "CZWCropWnd.h"
#include "Translate.h"
#include "ui_CDlgCropOption.h"

using jxcore::Tr;

CDlgCropOption::CDlgCropOption(QWidget* parent) : ZWDialog(parent), ui(new Ui::CDlgCropOption) {
  ui->setupUi(this);
  m_pCropWnd = new CZWCropWnd(this);
  m_pCropWnd->setObjectName(QStringLiteral("pPreviewWnd"));
  m_pCropWnd->setGeometry(20, 50, 401, 381);
  m_pCropWnd->setMinimumSize(300, 300);
  KeepFormBelowTitleBar();
  ui->buttonBox->button(QDialogButtonBox::Ok)->setText(Tr("Ok"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel"));
  ui->m_BtnReset->setText(Tr("Reset"));
  setWindowTitle(Tr("Crop"));
  if (m_pTitleBar) m_pTitleBar->setText(Tr("Crop"));
}

CDlgCropOption::~CDlgCropOption() = default;

CVXImage* CDlgCropOption::GetCropImage() { return &m_pCropWnd->m_Image; }

void CDlgCropOption::on_m_BtnReset_clicked() { m_pCropWnd->ResetCropRect(); }
