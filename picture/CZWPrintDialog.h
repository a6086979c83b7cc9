#pragma once
// The photo print dialog: prints one picture, the frames of one multi-frame picture, or a list
// of pictures as photos of a chosen physical size, as many copies per picture as the user asks
// and the paper allows, with a print preview on the left. CJXCore::ShowDlgPrints runs the whole
// flow (dialog, system print dialog, printing).
//
// Lengths are in centimetres or inches (the unit field); painting is in printer dots. The
// preview repaints from a 500 ms timer, and only when a setting changed since the last repaint.
#include <QSizeF>
#include <cstdint>
#include <memory>

#include "CVXImage.h"
#include "TList.h"
#include "TString.h"
#include "ZWDialog.h"
#include "jxcore_export.h"

class QPainter;
class QPrinter;
class QPrintPreviewWidget;
class QTimer;

namespace Ui {
class CZWPrintDialog;
}
namespace jxpicture {
struct PhotoGrid;
}

// What the crop dialog cuts off one picture: the four margins as fractions of its width and
// height, as the picture is shown for the chosen orientation.
struct ST_PRINT_CROP {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool cropped = false;
};

class JXCORE_EXPORT CZWPrintDialog : public ZWDialog {
  Q_OBJECT

 public:
  // The printer stays the caller's; it must outlive the dialog.
  CZWPrintDialog(QPrinter* printer, QWidget* parent = nullptr);
  ~CZWPrintDialog() override;

  // Once the names are in m_FileList and the first file is loaded into m_Image (converted to
  // 32 bits and flipped): one crop record per file, the paper, the "Automatic" size.
  void InitDialog();
  void ChangeLanguage();
  // The page buttons, the paper text and the limits of the margins and the thickness.
  void UpdatePaperUI();

  // Photo-size tables: each fill function fills the size list with its table, each apply
  // function applies the selected row.
  void SetOLDPrintSizesCombo();
  void SetCNPrintSizesCombo();
  void SetJAPPrintSizesCombo();
  void SetUSPrintSizesCombo();
  void GetOLDPrintSizesCombo();
  void GetCNPrintSizesCombo();
  void GetJAPPrintSizesCombo();
  void GetUSPrintSizesCombo();

  // Page geometry: the printer's printable area and resolution; the photo size for the
  // orientation with its print resolution; how many photos fit on one page.
  void UpdatePaper(QPrinter* printer);
  void PortraitLandscapeSize();
  void SetNumberMax();
  // The painters: one still picture, the frames of one picture, the current page of several
  // files, every page of several files.
  void UpdateSinglePicturePage(QPainter* painter);
  void UpdateMultiFramePage(QPainter* painter);
  void UpdatePicturePage(QPainter* painter);
  void UpdateMultiPrintPage(QPainter* painter);

  // Prints every page on the dialog's printer, laid out anew for its paper (the system print
  // dialog may have changed it). A PDF file takes its name only once every page is in. False
  // when the printer could not be painted on (an unwritable PDF file, a printer that refuses
  // the job).
  bool PrintPhotos();
  // The crop record that the Crop button edits: the one file's, or with several files that of
  // the file the current page begins with.
  int CropRecordIndex() const;

 Q_SIGNALS:
  void paintRequested(QPrinter* printer);

 public Q_SLOTS:
  void OnSetPrintPreview(QPrinter* printer);
  void OnPreviewChanged();
  void OnPreview();
  void on_m_CBSizePrint_currentIndexChanged(int index);
  void on_m_CBCode_currentIndexChanged(int index);
  void on_m_CBPixels_currentIndexChanged(int index);
  void on_m_DSBWidth_valueChanged(double value);
  void on_m_DSBHeight_valueChanged(double value);
  void on_m_SBNumber_valueChanged(int value);
  void on_m_checkCenter_stateChanged(int state);
  void on_m_DSBLeft_valueChanged(double value);
  void on_m_DSBTop_valueChanged(double value);
  void on_m_DSBThick_valueChanged(double value);
  void on_m_BtnPrev_clicked();
  void on_m_BtnNext_clicked();
  void on_m_BtnSetup_clicked();
  void on_m_RBPortrait_clicked(bool checked);
  void on_m_RBLandscape_clicked(bool checked);
  void on_m_BtnCrop_clicked();

 public:
  QPrintPreviewWidget* m_preview = nullptr;  // a child of the dialog
  QPrinter* m_pPrinter = nullptr;
  CVXImage m_Image;       // the first (or only) picture, upright after InitDialog
  QSizeF m_PageSizeDots;  // printable area in printer dots
  QSizeF m_PageSizeMM;    // printable area in millimetres
  TList<TString<wchar_t, 8>> m_FileList;
  TList<ST_PRINT_CROP> m_CropList;  // one per file, in the same order
  bool m_bDirty = false;            // the preview must be repainted
  bool m_bPortrait = true;
  bool m_bPreviewPaged = true;  // the preview widget holds every page (one file)
  bool m_bPrintAllPage = false;
  bool m_bPainterFailed = false;  // the last painting could not begin on its printer
  int m_nSizeRow = 0;
  int m_nUnit = 1;  // 1 centimetres, 2 inches
  double m_dPhotoWidth = 800;
  double m_dPhotoHeight = 600;
  double m_dPaperWidth = 0;  // printable area in the unit
  double m_dPaperHeight = 0;
  int m_nStretch = 0;
  int m_nPhotoPixelWidth = 800;  // picture pixels across and down one photo
  int m_nPhotoPixelHeight = 600;
  double m_dAutoWidth = 800.0;  // the "Automatic" size, in centimetres
  double m_dAutoHeight = 600.0;
  float m_fPhotoAspect = 800.0f / 600.0f;
  int m_nKeepAspect = 1;
  double m_dPrintDPI = 72.0;  // picture pixels per inch of print
  int16_t m_nPrinterDPI = 0;
  TString<wchar_t, 8> m_strDPI;
  int m_nCenter = 0;
  double m_dLeft = 0;  // margins in the unit
  double m_dLeftMax = 0;
  double m_dTop = 0;
  double m_dTopMax = 0;
  int m_nNumber = 1;     // photos of each picture
  int m_nNumberMax = 1;  // photo cells on one page
  int m_nCurPage = 1;
  int m_nTotalPage = 1;
  double m_dThick = 0.1;  // the gap between neighbouring photos, in the unit
  double m_dThickMax = 0;
  TString<wchar_t, 8> m_strPaper;
  int m_nSizeTable = 0;  // 0 Common, 1 CN code, 2 Jap. code, 3 US code
  std::unique_ptr<Ui::CZWPrintDialog> ui;
  std::unique_ptr<QTimer> m_pTimer;

 private:
  void FillSizeList(int table);
  void ApplySizeRow(int table);
  // Switches the unit of every length the dialog keeps except the photo size.
  void ChangeUnit(int unit);
  void UpdatePaperInUnit();
  // The photos-per-page limit after a change of size, margins, gap or centring.
  void UpdateNumberLimit();
  // The "Automatic" size: the picture at its own resolution, shrunk to the paper.
  void UpdateAutomaticSize();
  void SetOrientation(bool portrait, bool checked);
  // The paper anew from the printer; another paper fits the chosen size row to it again.
  void Relayout();
  // The print resolution of the photo size, and its text.
  void UpdatePrintResolution();
  // The cells, the gap and the columns and rows of the current photo size, with the thickness
  // and the margins held to their limits; origin receives where the first cell lies when
  // `remaining` photos are still to be placed.
  jxpicture::PhotoGrid PageGrid(int remaining, QPoint* origin);
  // The picture cut (by its crop record, or to the cell's shape) and scaled for its cell.
  void FitToCell(CVXImage& picture, const ST_PRINT_CROP* crop, QSize cell) const;
  // `count` photos of the picture from cell `first` on.
  void DrawPhotos(QPainter* painter, CVXImage& picture, const jxpicture::PhotoGrid& grid,
                  QPoint origin, int first, int count) const;
};
