// Photos printed to real PDF files, read back with poppler: the page count and size from
// pdfinfo, the colour at each photo cell from pdftoppm; and the whole print flow of
// CJXCore::ShowDlgPrints with its error messages.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "CJXCore.h"
#include "tests/picture/PrintTestUtil.h"

using namespace jxprinttest;
using jxuitest::Child;

namespace {

const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kLime(0, 255, 0), kBlue(0, 0, 255);

// Photo cells on A4 with 10 mm margins, all sizes in millimetres; the gap is 0.1 cm (about a
// millimetre once it is held in whole printer dots).
struct Cells {
  double width, height;
  int columns;
  QPoint Centre(int k) const {
    const double gap = 0.93;
    return AtMm(10 + (k % columns) * (width + gap) + width / 2,
                10 + (k / columns) * (height + gap) + height / 2);
  }
};
const Cells kPortrait3x4{76.2, 101.6, 2};   // "3 x 4 inches": 2 x 2 on the page
const Cells kLandscape4x3{101.6, 76.2, 1};  // the same turned: 1 x 3

bool Near(QRgb pixel, const QColor& colour) {
  // JPEG inside the PDF and smoothing at the cell edges: the centre is within a few levels.
  return jxtest::SameRgb(pixel, colour, 40);
}

// Prints and reads back; every page's colour at each cell centre, in cell order.
std::vector<std::vector<QColor>> PrintAndProbe(CZWPrintDialog* dlg, const QString& pdf,
                                               const Cells& cells, int perPage, int* pages) {
  EXPECT_TRUE(dlg->PrintPhotos());
  const PdfInfo info = ReadPdfInfo(pdf);
  *pages = info.pages;
  EXPECT_NEAR(info.width, 595.28, 0.5);  // A4
  EXPECT_NEAR(info.height, 841.89, 0.5);
  std::vector<std::vector<QColor>> colours;
  for (const QImage& page : RenderPdf(pdf)) {
    std::vector<QColor> row;
    for (int k = 0; k < perPage; ++k) row.push_back(QColor(page.pixel(cells.Centre(k))));
    colours.push_back(row);
  }
  return colours;
}

// The expected colour of each cell of each page, compared with what was printed.
void ExpectPages(const std::vector<std::vector<QColor>>& printed,
                 const std::vector<std::vector<QColor>>& expected) {
  ASSERT_EQ(printed.size(), expected.size());
  for (size_t p = 0; p < expected.size(); ++p)
    for (size_t k = 0; k < expected[p].size(); ++k)
      EXPECT_TRUE(Near(printed[p][k].rgb(), expected[p][k]))
          << "page " << p + 1 << " cell " << k << ": " << printed[p][k].name().toStdString()
          << " instead of " << expected[p][k].name().toStdString();
}

class PrintPdfTest : public ::testing::Test {
 protected:
  void Open(const QString& name, const QStringList& files) {
    pdf = FolderPath(name);
    QFile::remove(pdf);
    printer = A4Printer(pdf);
    dlg = PreparedDialog(printer.get(), files);
  }
  void Photos(int number) { Child<QSpinBox>(dlg.get(), "m_SBNumber")->setValue(number); }

  QString pdf;
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<CZWPrintDialog> dlg;
};

}  // namespace

TEST_F(PrintPdfTest, ThreePicturesOnOnePage) {
  Open("one-page.pdf", {SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 13);  // 3 x 4 inches
  ASSERT_EQ(dlg->m_nNumberMax, 4);
  int pages = 0;
  const auto printed = PrintAndProbe(dlg.get(), pdf, kPortrait3x4, 4, &pages);
  EXPECT_EQ(pages, 1);
  ExpectPages(printed, {{kRed, kLime, kBlue, kWhite}});
}

TEST_F(PrintPdfTest, CopiesRunOverThePages) {
  // Three copies of each of three pictures, four cells a page: ceil(9 / 4) = 3 pages.
  Open("copies.pdf", {SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 13);
  Photos(3);
  int pages = 0;
  const auto printed = PrintAndProbe(dlg.get(), pdf, kPortrait3x4, 4, &pages);
  EXPECT_EQ(pages, 3);
  ExpectPages(
      printed,
      {{kRed, kRed, kRed, kLime}, {kLime, kLime, kBlue, kBlue}, {kBlue, kWhite, kWhite, kWhite}});
}

TEST_F(PrintPdfTest, LandscapePhotos) {
  Open("landscape.pdf", {SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 13);
  Child<QRadioButton>(dlg.get(), "m_RBLandscape")->click();
  ASSERT_EQ(dlg->m_nNumberMax, 3);
  int pages = 0;
  const auto printed = PrintAndProbe(dlg.get(), pdf, kLandscape4x3, 3, &pages);
  EXPECT_EQ(pages, 1);
  ExpectPages(printed, {{kRed, kLime, kBlue}});
}

TEST_F(PrintPdfTest, AnUnreadableFileTakesNoCellAndRepeatsNothing) {
  Open("unreadable.pdf", {SolidPicture("red"), FolderPath("missing.png"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 13);
  Photos(2);
  int pages = 0;
  const auto printed = PrintAndProbe(dlg.get(), pdf, kPortrait3x4, 4, &pages);
  EXPECT_EQ(pages, 2);
  ExpectPages(printed, {{kRed, kRed, kWhite, kWhite}, {kBlue, kBlue, kWhite, kWhite}});
}

TEST_F(PrintPdfTest, CropToOneQuadrantInBothOrientations) {
  Open("crop.pdf", {QuadrantPicture()});
  // The top-left quarter of the picture as the crop dialog shows it.
  *dlg->m_CropList.GetDataAt(0) = ST_PRINT_CROP{0, 0, 0.5, 0.5, true};
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    // Turning the photo turns the margins with it: the same quarter stays chosen.
    if (landscape) Child<QRadioButton>(dlg.get(), "m_RBLandscape")->click();
    ASSERT_TRUE(dlg->PrintPhotos());
    ASSERT_EQ(ReadPdfInfo(pdf).pages, 1);
    const std::vector<QImage> pages = RenderPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The photo cell starts at the printable corner; probe it all over.
    const double w = dlg->m_dPhotoWidth * 10 * (dlg->m_nUnit == 2 ? 2.539999918 : 1);
    const double h = dlg->m_dPhotoHeight * 10 * (dlg->m_nUnit == 2 ? 2.539999918 : 1);
    EXPECT_EQ(landscape, w > h);
    for (double fx : {0.15, 0.5, 0.85})
      for (double fy : {0.15, 0.5, 0.85}) {
        const QRgb pixel = pages[0].pixel(AtMm(10 + w * fx, 10 + h * fy));
        EXPECT_TRUE(Near(pixel, kRed))
            << fx << " " << fy << ": " << QColor(pixel).name().toStdString();
      }
    QFile::remove(pdf);
    for (const QString& f : QDir(QFileInfo(pdf).path()).entryList({"crop.pdf-page*"}))
      QFile::remove(QFileInfo(pdf).dir().filePath(f));
  }
}

TEST_F(PrintPdfTest, APaperChangedByThePrintDialogIsLaidOutAnew) {
  Open("a5.pdf", {SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  ChooseSize(dlg.get(), 0, 13);  // 3 x 4 inches: four on A4
  ASSERT_EQ(dlg->m_nNumberMax, 4);
  // The system print dialog chose A5: one such photo fits.
  printer->setPageSize(QPageSize(QPageSize::A5));
  ASSERT_TRUE(dlg->PrintPhotos());
  EXPECT_EQ(dlg->m_nNumberMax, 1);
  const PdfInfo info = ReadPdfInfo(pdf);
  EXPECT_EQ(info.pages, 3);
  EXPECT_NEAR(info.width, 419.53, 0.5);
  EXPECT_NEAR(info.height, 595.28, 0.5);
}

TEST_F(PrintPdfTest, FramesTurnAsStillPicturesDo) {
  // A wide picture (red top-left, lime top-right, blue bottom-left, yellow bottom-right), as a
  // still picture and as the two frames of an animation: upright on a portrait photo, its
  // bottom-left corner comes to the top-left.
  const QString still = FolderPath("wide-quadrants.png"), frames = FolderPath("wide-quadrants.gif");
  jxtest::Convert({"-size", "400x300", "xc:red", "xc:lime", "+append", "(", "-size", "400x300",
                   "xc:blue", "xc:yellow", "+append", ")", "-append", "PNG24:" + still});
  jxtest::Convert({still, still, frames});
  for (const QString& file : {still, frames}) {
    SCOPED_TRACE(file.toStdString());
    Open(QFileInfo(file).fileName() + ".pdf", {file});
    ChooseSize(dlg.get(), 0, 1);  // Full Extent
    ASSERT_TRUE(dlg->PrintPhotos());
    const std::vector<QImage> pages = RenderPdf(pdf);
    ASSERT_EQ(pages.size(), file == still ? 1u : 2u);
    const double w = dlg->m_dPhotoWidth * 10, h = dlg->m_dPhotoHeight * 10;
    for (const QImage& page : pages) {
      EXPECT_TRUE(Near(page.pixel(AtMm(10 + w / 4, 10 + h / 4)), kBlue));
      EXPECT_TRUE(Near(page.pixel(AtMm(10 + w * 3 / 4, 10 + h / 4)), kRed));
      EXPECT_TRUE(Near(page.pixel(AtMm(10 + w / 4, 10 + h * 3 / 4)), QColor(255, 255, 0)));
    }
  }
}

TEST_F(PrintPdfTest, APrinterThatCannotBeginIsReported) {
  Open("no-such-folder/out.pdf", {SolidPicture("red"), SolidPicture("blue")});
  EXPECT_FALSE(dlg->PrintPhotos());
  EXPECT_FALSE(QFile::exists(pdf));
  // One picture too.
  Open("no-such-folder/one.pdf", {SolidPicture("red")});
  EXPECT_FALSE(dlg->PrintPhotos());
}

TEST_F(PrintPdfTest, APdfTakesItsNameInOneStep) {
  const QDir folder(QFileInfo(FolderPath("x")).path());
  auto staged = [&folder](const QString& name) {
    return folder.entryList({"." + name + ".*"}, QDir::Files | QDir::Hidden);
  };
  // A name that is a link: the link gives way to the PDF, the file it points to stays.
  const QString kept = FolderPath("kept.txt");
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  Open("linked.pdf", {SolidPicture("red")});
  ASSERT_TRUE(QFile::link(kept, pdf));
  ASSERT_TRUE(dlg->PrintPhotos());
  EXPECT_FALSE(QFileInfo(pdf).isSymLink());
  EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
  QFile k(kept);
  ASSERT_TRUE(k.open(QIODevice::ReadOnly));
  EXPECT_EQ(k.readAll(), QByteArray("keep me"));
  EXPECT_EQ(printer->outputFileName(), pdf);
  EXPECT_TRUE(staged("linked.pdf").isEmpty());
  // A name that cannot be taken (a folder stands there): an error, the folder as it was and
  // nothing left beside it.
  const QString taken = FolderPath("taken.pdf");
  ASSERT_TRUE(QDir().mkpath(taken + "/inside"));
  printer->setOutputFileName(taken);
  EXPECT_FALSE(dlg->PrintPhotos());
  EXPECT_TRUE(QFileInfo(taken + "/inside").isDir());
  EXPECT_TRUE(staged("taken.pdf").isEmpty());
}

// ---- The flow of CJXCore::ShowDlgPrints

namespace {

TList<TString<wchar_t, 8>> FileList(const QStringList& files) {
  TList<TString<wchar_t, 8>> list;
  for (const QString& f : files) list.AddTail(f.toStdWString().c_str());
  return list;
}

// Accepts the photo dialog (with "Full Extent": a page per picture), then the system print
// dialog with `output` as the PDF file.
void AcceptBoth(const QString& output) {
  jxuitest::WhenModal([output](QWidget* photo) {
    Combo(photo, "m_CBSizePrint")->setCurrentIndex(1);
    jxuitest::WhenModal(
        [output](QWidget* print) {
          EXPECT_TRUE(print->inherits("QPrintDialog"));
          print->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(output);
          static_cast<QDialog*>(print)->accept();
        },
        photo);
    Child<QDialogButtonBox>(photo, "buttonBox")->button(QDialogButtonBox::Ok)->click();
  });
}

// The text of the next message box, which is then closed (other dialogs are left alone).
void ReadMessage(QString* text) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box && clock->elapsed() < 20000) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (!box) return;
    *text = box->text();
    box->accept();
  });
  timer->start(10);
}

}  // namespace

TEST(PrintFlow, PrintsToTheFileOfThePrintDialog) {
  const QString out = FolderPath("flow.pdf");
  QFile::remove(out);
  auto files = FileList({SolidPicture("red"), SolidPicture("lime"), SolidPicture("blue")});
  AcceptBoth(out);
  gJXCore.ShowDlgPrints(files, HWND());
  EXPECT_EQ(ReadPdfInfo(out).pages, 3);
}

TEST(PrintFlow, ErrorsAreShown) {
  QString text;
  TList<TString<wchar_t, 8>> none;
  ReadMessage(&text);
  gJXCore.ShowDlgPrints(none, HWND());
  EXPECT_EQ(text, QStringLiteral("There is no picture to print"));

  auto unreadable = FileList({FolderPath("missing.jpg"), SolidPicture("red")});
  ReadMessage(&text);
  gJXCore.ShowDlgPrints(unreadable, HWND());
  EXPECT_TRUE(text.startsWith(QStringLiteral("Fail to load picture\n"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("missing.jpg")));

  // A folder is no PDF file: the printer cannot begin.
  auto files = FileList({SolidPicture("red")});
  AcceptBoth(QFileInfo(FolderPath("x")).path());
  text.clear();
  ReadMessage(&text);
  gJXCore.ShowDlgPrints(files, HWND());
  EXPECT_EQ(text, QStringLiteral("Fail to print"));
}
