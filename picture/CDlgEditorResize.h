#pragma once
// Asks for a picture's new size: width and height in pixels, centimetres or inches, the
// resolution in pixels per inch or per centimetre, and whether the aspect ratio is kept.
// CJXCore::ShowDlgResize runs it and hands back pixels and dots per inch.
#include <memory>

#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class CDlgEditorResize;
}

class JXCORE_EXPORT CDlgEditorResize : public ZWDialog {
  Q_OBJECT

 public:
  explicit CDlgEditorResize(QWidget* parent = nullptr);
  ~CDlgEditorResize() override;

  // Size units and resolution units, as the two lists order them.
  enum { UnitPixels = 0, UnitCentimetres = 1, UnitInches = 2 };
  enum { PerInch = 0, PerCentimetre = 1 };

  void ChangeLanguage();
  // Puts the width, height, resolution and keep-aspect fields into the controls.
  void InitValue();
  // Reads the width and height (in the size unit) back from the controls.
  void GetValue();
  // The size in whole pixels and the resolution in whole dots per inch that the fields stand
  // for, rounded to the nearest. A pixel size or resolution of 0 is refused: OK stays disabled.
  int PixelWidth() const;
  int PixelHeight() const;
  int DotsPerInch() const;

  int m_nSizeUnit = UnitPixels;
  int m_nResUnit = PerInch;
  int m_nStartWidth = 0;  // pixels, from the caller
  int m_nStartHeight = 0;
  double m_dWidth = 0;  // in the size unit
  double m_dHeight = 0;
  bool m_bKeepAspect = false;
  float m_fRatio = 1.0f;        // width / height while the aspect is kept
  int m_nMax = 20000;           // the largest pixel size
  double m_dResolution = 72.0;  // in the resolution unit
  int m_nFlag = 0;              // the caller's flag, kept as given

 private Q_SLOTS:
  void on_spin_width_valueChanged(double w);
  void on_spin_height_valueChanged(double h);
  void on_spin_DPI_valueChanged(double r);
  void on_check_preserve_stateChanged(int state);
  void on_combo_DPI_currentIndexChanged(int index);
  void on_combo_pixels_currentIndexChanged(int index);

 private:
  double PixelsPerInch() const;
  double ToPixels(double length) const;
  void UpdateOkButton();

  std::unique_ptr<Ui::CDlgEditorResize> ui;
};
