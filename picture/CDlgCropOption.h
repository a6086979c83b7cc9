#pragma once
// Chooses the part of one picture that is printed: the crop widget over the picture, Reset,
// OK and Cancel. The print dialog fills the widget's picture and shape and reads the crop back.
#include <memory>

#include "ZWDialog.h"

class CVXImage;
class CZWCropWnd;

namespace Ui {
class CDlgCropOption;
}

class CDlgCropOption : public ZWDialog {
  Q_OBJECT

 public:
  explicit CDlgCropOption(QWidget* parent = nullptr);
  ~CDlgCropOption() override;

  // The crop widget's picture, for the caller to load or copy.
  CVXImage* GetCropImage();
  CZWCropWnd* GetCropWnd() const { return m_pCropWnd; }

 private slots:
  void on_m_BtnReset_clicked();

 private:
  std::unique_ptr<Ui::CDlgCropOption> ui;
  CZWCropWnd* m_pCropWnd = nullptr;  // a child of the dialog
};
