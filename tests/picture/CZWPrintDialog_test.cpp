// The photo print dialog under the offscreen platform: its state after InitDialog, the photo-size
// rows, units, orientation, the timed repaint, page navigation and page set-up.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "CJXCore.h"
#include "Rounding.h"
#include "tests/picture/PrintTestUtil.h"

using namespace jxprinttest;
using jxuitest::Child;

namespace {

constexpr double kF = 2.539999918;

QString Picture(const QString& name, const QStringList& make) {
  const QString path = FolderPath(name);
  if (!QFile::exists(path)) jxtest::Convert(QStringList(make) << path);
  return path;
}

QString Landscape3000x2000() {
  return Picture("wide.png",
                 {"-size", "3000x2000", "xc:gray", "-density", "72", "-units", "PixelsPerInch"});
}

QSpinBox* Number(QWidget* w) { return Child<QSpinBox>(w, "m_SBNumber"); }
QDoubleSpinBox* Dsb(QWidget* w, const char* name) { return Child<QDoubleSpinBox>(w, name); }

// Waits (bounded) for the dialog's next repaint.
bool Repainted(QSignalSpy& spy, int timeoutMs = 3000) {
  return !spy.isEmpty() || spy.wait(timeoutMs);
}

class PrintDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qRegisterMetaType<QPrinter*>(); }
  void Open(const QStringList& files) {
    printer = A4Printer(FolderPath("dialog.pdf"));
    dlg = PreparedDialog(printer.get(), files);
  }
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<CZWPrintDialog> dlg;
};

}  // namespace

TEST_F(PrintDialogTest, InitDialogState) {
  Open({Landscape3000x2000()});
  // Turned upright before anything else.
  EXPECT_EQ(dlg->m_Image.GetWidth(), 2000);
  EXPECT_EQ(dlg->m_Image.GetHeight(), 3000);
  EXPECT_EQ(dlg->m_nSizeTable, 0);
  EXPECT_EQ(dlg->m_nSizeRow, 0);
  EXPECT_EQ(Combo(dlg.get(), "m_CBSizePrint")->currentText(), QStringLiteral("Automatic"));
  EXPECT_EQ(Combo(dlg.get(), "m_CBCode")->count(), 4);
  EXPECT_EQ(dlg->m_nNumber, 1);
  EXPECT_EQ(dlg->m_nUnit, 1);
  EXPECT_TRUE(dlg->m_bDirty);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Print"));
  // The paper: A4 less 10 mm all round, at 300 dots per inch.
  EXPECT_NEAR(dlg->m_PageSizeMM.width(), 190, 0.5);
  EXPECT_NEAR(dlg->m_PageSizeMM.height(), 277, 0.5);
  EXPECT_EQ(dlg->m_nPrinterDPI, 300);
  EXPECT_NEAR(dlg->m_dPaperWidth, 19.0, 0.02);
  EXPECT_NEAR(dlg->m_dPaperHeight, 27.7, 0.02);
  // 2000 x 3000 at 72 per inch would be 70.56 x 105.83 cm: shrunk to the paper's height.
  EXPECT_NEAR(dlg->m_dAutoHeight, RoundDecimals(dlg->m_dPaperHeight, 2), 1e-9);
  EXPECT_NEAR(dlg->m_dAutoWidth, dlg->m_dAutoHeight * 2 / 3, 0.02);
  EXPECT_NEAR(dlg->m_dPhotoHeight, dlg->m_dAutoHeight, 0.011);
  EXPECT_LE(dlg->m_dPhotoWidth, dlg->m_dPaperWidth);
  const QString paper = Child<QLabel>(dlg.get(), "m_labelPaper")->text();
  EXPECT_TRUE(
      paper.startsWith(QStringLiteral("Paper 19.00cm x 27.70cm Current Page:1 Total Page:1")))
      << paper.toStdString();
  EXPECT_TRUE(Child<QLabel>(dlg.get(), "m_labelDPI")->text().endsWith(QStringLiteral(" PPI")));
}

TEST_F(PrintDialogTest, PictureResolutionSetsThePrintResolution) {
  // Small pictures that fit the paper at their own resolution: at least 72 pixels per inch.
  const struct {
    int density;
    double printDpi;
  } rows[] = {{300, 300}, {50, 72}, {0, 72}};
  for (const auto& row : rows) {
    const QString name = QStringLiteral("dpi%1.png").arg(row.density);
    QStringList make{"-size", "300x450", "xc:gray"};
    if (row.density)
      make << "-density" << QString::number(row.density) << "-units"
           << "PixelsPerInch";
    Open({Picture(name, make)});
    // The photo's size follows from that resolution (what is printed then may differ by the
    // rounding of the size to two decimals).
    EXPECT_NEAR(dlg->m_dPrintDPI, row.printDpi, 0.5) << row.density;
    EXPECT_NEAR(dlg->m_dAutoWidth, RoundDecimals(300 / (row.printDpi / kF), 2), 1e-9)
        << row.density;
  }
}

TEST_F(PrintDialogTest, SizeTablesAndTheirRows) {
  Open({SolidPicture("red")});
  const struct {
    int table, rows;
    int row;
    const char* text;
  } tables[] = {{0, 20, 9, "Wallet 5.6 x 8.6 cm"}, {0, 20, 17, "8 x 10 inches"},
                {1, 23, 1, "1\" 2.5 x 3.5 cm"},    {1, 23, 9, "Black White small 1\" 2.2 x 3.2 cm"},
                {2, 11, 10, "4PW 25.4 x 38.1 cm"}, {3, 15, 3, "4R 4 x 6 inches"}};
  for (const auto& t : tables) {
    Combo(dlg.get(), "m_CBCode")->setCurrentIndex(t.table);
    EXPECT_EQ(Combo(dlg.get(), "m_CBSizePrint")->count(), t.rows) << t.table;
    EXPECT_EQ(Combo(dlg.get(), "m_CBSizePrint")->itemText(0), QStringLiteral("Automatic"));
    EXPECT_EQ(Combo(dlg.get(), "m_CBSizePrint")->itemText(t.row), QString::fromUtf8(t.text));
  }
}

TEST_F(PrintDialogTest, UsCodeRowsAndOrientation) {
  Open({SolidPicture("red")});
  Combo(dlg.get(), "m_CBCode")->setCurrentIndex(3);
  // "Automatic" of every table is in centimetres.
  EXPECT_EQ(dlg->m_nSizeRow, 0);
  EXPECT_EQ(dlg->m_nUnit, 1);
  EXPECT_EQ(Combo(dlg.get(), "m_CBPixels")->currentIndex(), 0);
  EXPECT_NEAR(dlg->m_dPhotoWidth, dlg->m_dAutoWidth, 0.011);
  Combo(dlg.get(), "m_CBSizePrint")->setCurrentIndex(3);  // 4R
  EXPECT_EQ(dlg->m_nUnit, 2);
  EXPECT_EQ(Combo(dlg.get(), "m_CBPixels")->currentIndex(), 1);
  EXPECT_NEAR(dlg->m_dPhotoWidth, 4, 0.011);
  EXPECT_NEAR(dlg->m_dPhotoHeight, 6, 0.011);
  EXPECT_NEAR(Dsb(dlg.get(), "m_DSBWidth")->value(), 4, 0.011);
  Child<QRadioButton>(dlg.get(), "m_RBLandscape")->click();
  EXPECT_FALSE(dlg->m_bPortrait);
  EXPECT_NEAR(dlg->m_dPhotoWidth, 6, 0.011);
  EXPECT_NEAR(dlg->m_dPhotoHeight, 4, 0.011);
  Child<QRadioButton>(dlg.get(), "m_RBPortrait")->click();
  EXPECT_NEAR(dlg->m_dPhotoWidth, 4, 0.011);
  EXPECT_NEAR(dlg->m_dPhotoHeight, 6, 0.011);
}

TEST_F(PrintDialogTest, FullExtentAndStretch) {
  Open({SolidPicture("red")});
  ChooseSize(dlg.get(), 3, 3);  // 4R, in inches
  ASSERT_EQ(dlg->m_nUnit, 2);
  ChooseSize(dlg.get(), 0, 1);  // Full Extent
  EXPECT_EQ(dlg->m_nUnit, 1);
  EXPECT_EQ(Combo(dlg.get(), "m_CBPixels")->currentIndex(), 0);
  EXPECT_NEAR(dlg->m_dPhotoWidth, RoundDecimals(dlg->m_dPaperWidth, 2), 0.011);
  EXPECT_NEAR(dlg->m_dPhotoHeight, RoundDecimals(dlg->m_dPaperHeight, 2), 0.011);
  EXPECT_EQ(dlg->m_nStretch, 0);
  Combo(dlg.get(), "m_CBSizePrint")->setCurrentIndex(2);  // Stretch
  EXPECT_EQ(dlg->m_nStretch, 1);
  // Any row of another table prints without stretching.
  ChooseSize(dlg.get(), 2, 4);
  EXPECT_EQ(dlg->m_nStretch, 0);
}

TEST_F(PrintDialogTest, EveryRowStartsAgainWithOnePhotoPerPicture) {
  Open({SolidPicture("red")});
  for (const char* orientation : {"m_RBPortrait", "m_RBLandscape"}) {
    Child<QRadioButton>(dlg.get(), orientation)->click();
    for (int table = 0; table < 4; ++table) {
      // Two small photos of the table, several of which fit on a page.
      const int small[2] = {table == 0 ? 3 : 1, table == 0 ? 4 : 2};
      Combo(dlg.get(), "m_CBCode")->setCurrentIndex(table);
      const int rows = Combo(dlg.get(), "m_CBSizePrint")->count();
      for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(testing::Message() << orientation << " table " << table << " row " << row);
        Combo(dlg.get(), "m_CBSizePrint")->setCurrentIndex(row == small[0] ? small[1] : small[0]);
        Number(dlg.get())->setValue(Number(dlg.get())->maximum());
        ASSERT_GT(dlg->m_nNumber, 1);
        Combo(dlg.get(), "m_CBSizePrint")->setCurrentIndex(row);
        EXPECT_EQ(dlg->m_nNumber, 1);
        EXPECT_EQ(Number(dlg.get())->value(), 1);
        // Whatever the row and the orientation, the photo lies on the paper (up to the
        // rounding to two decimals).
        EXPECT_LE(dlg->m_dPhotoWidth, dlg->m_dPaperWidth + 0.011);
        EXPECT_LE(dlg->m_dPhotoHeight, dlg->m_dPaperHeight + 0.02);
      }
    }
  }
}

TEST_F(PrintDialogTest, UnitSwitchKeepsThePhotoAndThePaper) {
  Open({SolidPicture("red")});
  ChooseSize(dlg.get(), 0, 8);  // 5 x 7 cm
  Dsb(dlg.get(), "m_DSBLeft")->setValue(1.5);
  const double width = dlg->m_dPhotoWidth, height = dlg->m_dPhotoHeight;
  const double paperW = dlg->m_dPaperWidth;
  Combo(dlg.get(), "m_CBPixels")->setCurrentIndex(1);
  EXPECT_EQ(dlg->m_nUnit, 2);
  EXPECT_NEAR(dlg->m_dPhotoWidth, width / kF, 0.011);
  EXPECT_NEAR(dlg->m_dPaperWidth, paperW / kF, 1e-6);
  EXPECT_NEAR(dlg->m_dLeft, 1.5 / kF, 1e-9);  // the margin keeps its length on the paper
  const QString paper = Child<QLabel>(dlg.get(), "m_labelPaper")->text();
  EXPECT_TRUE(paper.startsWith(
      QStringLiteral("Paper %1inches x ").arg(QString::number(190 / 10 / kF, 'f', 2))))
      << paper.toStdString();
  // Back within the rounding of the inches to two decimals.
  Combo(dlg.get(), "m_CBPixels")->setCurrentIndex(0);
  EXPECT_NEAR(dlg->m_dPhotoWidth, width, 0.0254);
  EXPECT_NEAR(dlg->m_dPhotoHeight, height, 0.0254);
  EXPECT_NEAR(dlg->m_dLeft, 1.5, 1e-9);
  EXPECT_TRUE(Child<QLabel>(dlg.get(), "m_labelPaper")->text().contains(QStringLiteral("cm x ")));
}

TEST_F(PrintDialogTest, WidthAndHeightKeepTheShapeAndThePaper) {
  Open({SolidPicture("red")});  // 300 x 400
  Dsb(dlg.get(), "m_DSBWidth")->setValue(6);
  EXPECT_NEAR(dlg->m_dPhotoHeight, 8, 0.02);
  EXPECT_NEAR(dlg->m_dPrintDPI, RoundDecimals(dlg->m_nPhotoPixelWidth * kF / 6, 2), 1e-9);
  Dsb(dlg.get(), "m_DSBHeight")->setValue(4);
  EXPECT_NEAR(dlg->m_dPhotoWidth, 3, 0.02);
  // Wider than the paper: held to the paper's width.
  Dsb(dlg.get(), "m_DSBWidth")->setValue(50);
  EXPECT_NEAR(dlg->m_dPhotoWidth, RoundDecimals(dlg->m_dPaperWidth, 2), 1e-9);
  // Never 0.
  Dsb(dlg.get(), "m_DSBWidth")->setValue(0);
  EXPECT_GT(dlg->m_dPhotoWidth, 0);
  EXPECT_GT(dlg->m_dPhotoHeight, 0);
}

TEST_F(PrintDialogTest, MarginsAndGapLimitThePhotosPerPage) {
  Open({SolidPicture("red")});
  ChooseSize(dlg.get(), 0, 8);  // 5 x 7 cm on 19 x 27.7: 3 x 3 with a 0.1 cm gap
  EXPECT_EQ(dlg->m_nNumberMax, 9);
  Number(dlg.get())->setValue(9);
  // A left margin of 5 cm leaves room for two columns only.
  Dsb(dlg.get(), "m_DSBLeft")->setValue(5);
  EXPECT_EQ(dlg->m_nNumberMax, 6);
  EXPECT_EQ(dlg->m_nNumber, 6);
  EXPECT_EQ(Number(dlg.get())->maximum(), 6);
  // Centred, the margins take nothing.
  Child<QCheckBox>(dlg.get(), "m_checkCenter")->setChecked(true);
  EXPECT_EQ(dlg->m_nNumberMax, 9);
  EXPECT_FALSE(Dsb(dlg.get(), "m_DSBLeft")->isEnabled());
  // A wider gap, too: (19 + 3) / (5 + 3) columns, (27.7 + 3) / (7 + 3) rows.
  Dsb(dlg.get(), "m_DSBThick")->setValue(3);
  EXPECT_EQ(dlg->m_nNumberMax, 6);
  EXPECT_EQ(dlg->m_nNumber, 6);
}

TEST_F(PrintDialogTest, RepaintsEveryHalfSecondOnlyAfterAChange) {
  Open({SolidPicture("red")});
  ChooseSize(dlg.get(), 0, 8);  // several photos fit
  QSignalSpy spy(dlg.get(), &CZWPrintDialog::paintRequested);
  ASSERT_TRUE(Repainted(spy));
  EXPECT_FALSE(dlg->m_bDirty);
  spy.clear();
  EXPECT_FALSE(spy.wait(1200));  // nothing changed: no repaint
  Number(dlg.get())->setValue(2);
  EXPECT_TRUE(dlg->m_bDirty);
  EXPECT_TRUE(spy.isEmpty());  // not at once
  EXPECT_TRUE(Repainted(spy));
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(PrintDialogTest, EveryOrientationClickTurnsTheCropMargins) {
  Open({SolidPicture("red")});
  ST_PRINT_CROP* crop = dlg->m_CropList.GetDataAt(0);
  ASSERT_NE(crop, nullptr);
  *crop = ST_PRINT_CROP{0.1, 0.2, 0.3, 0.4, true};
  auto margins = [&] {
    return std::vector<double>{crop->left, crop->top, crop->right, crop->bottom};
  };
  QRadioButton* landscape = Child<QRadioButton>(dlg.get(), "m_RBLandscape");
  landscape->click();
  EXPECT_EQ(margins(), (std::vector<double>{0.2, 0.3, 0.4, 0.1}));
  // "Photo Landscape" twice turns the margins twice (half a turn); the photo stays landscape.
  landscape->click();
  EXPECT_EQ(margins(), (std::vector<double>{0.3, 0.4, 0.1, 0.2}));
  EXPECT_GT(dlg->m_dPhotoWidth, dlg->m_dPhotoHeight);
  Child<QRadioButton>(dlg.get(), "m_RBPortrait")->click();
  EXPECT_EQ(margins(), (std::vector<double>{0.2, 0.3, 0.4, 0.1}));
  EXPECT_LT(dlg->m_dPhotoWidth, dlg->m_dPhotoHeight);
  EXPECT_TRUE(crop->cropped);
}

TEST_F(PrintDialogTest, PagesOfOneStillPicture) {
  Open({SolidPicture("red")});
  QSignalSpy spy(dlg.get(), &CZWPrintDialog::paintRequested);
  ASSERT_TRUE(Repainted(spy));
  EXPECT_TRUE(dlg->m_bPreviewPaged);
  EXPECT_EQ(dlg->m_nTotalPage, 1);
  EXPECT_FALSE(Child<QPushButton>(dlg.get(), "m_BtnNext")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(dlg.get(), "m_BtnPrev")->isEnabled());
}

TEST_F(PrintDialogTest, PagesOfTheFramesOfOnePicture) {
  // The frames of an animation and the pages of a multi-page TIFF alike.
  for (const char* name : {"frames.gif", "pages.tif"}) {
    SCOPED_TRACE(name);
    const QString file = Picture(name, {"-size", "300x400", "xc:red", "xc:lime", "xc:blue"});
    Open({file});
    ASSERT_EQ(dlg->m_Image.GetNumFrames(), 3);
    ChooseSize(dlg.get(), 0, 1);  // Full Extent: one photo per page, a page per frame
    QSignalSpy spy(dlg.get(), &CZWPrintDialog::paintRequested);
    QSignalSpy changed(dlg->m_preview, &QPrintPreviewWidget::previewChanged);
    ASSERT_TRUE(Repainted(spy));
    ASSERT_TRUE(!changed.isEmpty() || changed.wait(3000));
    EXPECT_TRUE(dlg->m_bPreviewPaged);
    EXPECT_EQ(dlg->m_preview->pageCount(), 3);
    EXPECT_EQ(dlg->m_nTotalPage, 3);
    Child<QPushButton>(dlg.get(), "m_BtnNext")->click();
    EXPECT_EQ(dlg->m_nCurPage, 2);
    EXPECT_EQ(dlg->m_preview->currentPage(), 2);
    EXPECT_TRUE(Child<QPushButton>(dlg.get(), "m_BtnPrev")->isEnabled());
    Child<QPushButton>(dlg.get(), "m_BtnPrev")->click();
    EXPECT_EQ(dlg->m_preview->currentPage(), 1);
  }
}

TEST_F(PrintDialogTest, PagesOfSeveralFilesArePaintedOneAtATime) {
  Open({SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 1);  // one photo per page: three pages
  QSignalSpy spy(dlg.get(), &CZWPrintDialog::paintRequested);
  ASSERT_TRUE(Repainted(spy));
  EXPECT_FALSE(dlg->m_bPreviewPaged);
  EXPECT_EQ(dlg->m_nTotalPage, 3);
  EXPECT_EQ(dlg->m_preview->pageCount(), 1);
  spy.clear();
  Child<QPushButton>(dlg.get(), "m_BtnNext")->click();
  EXPECT_EQ(dlg->m_nCurPage, 2);
  EXPECT_TRUE(dlg->m_bDirty);
  ASSERT_TRUE(Repainted(spy));
  EXPECT_EQ(dlg->m_preview->pageCount(), 1);
  EXPECT_EQ(dlg->CropRecordIndex(), 1);
  Child<QPushButton>(dlg.get(), "m_BtnNext")->click();
  EXPECT_EQ(dlg->m_nCurPage, 3);
  EXPECT_FALSE(Child<QPushButton>(dlg.get(), "m_BtnNext")->isEnabled());
  Child<QPushButton>(dlg.get(), "m_BtnNext")->click();
  EXPECT_EQ(dlg->m_nCurPage, 3);
  Child<QPushButton>(dlg.get(), "m_BtnPrev")->click();
  EXPECT_EQ(dlg->m_nCurPage, 2);
}

TEST_F(PrintDialogTest, CropButtonEditsTheFileThePageBeginsWith) {
  Open({SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 8);  // 5 x 7 cm: nine cells
  dlg->m_nNumberMax = 4;        // as on a smaller paper: two copies each, file 2 on page 2
  dlg->m_nNumber = 2;
  dlg->m_nCurPage = 2;
  EXPECT_EQ(dlg->CropRecordIndex(), 2);
  dlg->m_nNumber = 3;  // page 2 begins with the rest of file 1
  EXPECT_EQ(dlg->CropRecordIndex(), 1);
  dlg->m_nCurPage = 9;  // past the last page: the last page's file
  EXPECT_EQ(dlg->CropRecordIndex(), 2);
}

TEST_F(PrintDialogTest, PageSetupCarriesPaperOrientationAndMargins) {
  Open({SolidPicture("red")});
  const double paperW = dlg->m_dPaperWidth;
  jxuitest::WhenModal(
      [](QWidget* w) {
        QComboBox* size = w->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(size, nullptr);
        size->setCurrentIndex(size->findText(QStringLiteral("A5"), Qt::MatchStartsWith));
        w->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
        static_cast<QDialog*>(w)->accept();
      },
      dlg.get());
  Child<QPushButton>(dlg.get(), "m_BtnSetup")->click();
  const QPageLayout layout = printer->pageLayout();
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(), 10, 0.5);
  EXPECT_NEAR(dlg->m_dPaperWidth, paperW, 0.05);  // A5 landscape: 210 less 20 mm, as before
  EXPECT_NEAR(dlg->m_dPaperHeight, 12.8, 0.05);   // 148 less 20 mm
  // "Automatic" is fitted to the new paper.
  EXPECT_LE(dlg->m_dPhotoHeight, dlg->m_dPaperHeight + 0.02);
  EXPECT_TRUE(dlg->m_bDirty);
}
