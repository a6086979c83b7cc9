#pragma once
// The print tests' fixtures: solid and four-colour pictures made by ImageMagick, a PDF printer
// on A4 with 10 mm margins, a print dialog prepared as the print flow prepares it, and
// poppler's view of the PDF it writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <memory>

#include "CZWPrintDialog.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/PictureTestUtil.h"
#include "tests/ui/UiTestUtil.h"

// QSignalSpy records paintRequested(QPrinter*).
Q_DECLARE_METATYPE(QPrinter*)

namespace jxprinttest {

// One temporary folder for the pictures and PDFs of the whole program.
inline QString FolderPath(const QString& name) {
  static QTemporaryDir dir;
  return dir.filePath(name);
}

// 300 x 400 pictures of one colour each (upright, so the painters turn nothing).
inline QString SolidPicture(const QString& colour) {
  const QString path = FolderPath(colour + ".png");
  if (!QFile::exists(path)) jxtest::Convert({"-size", "300x400", "xc:" + colour, "PNG24:" + path});
  return path;
}

// 600 x 800: red top-left, lime top-right, blue bottom-left, yellow bottom-right.
inline QString QuadrantPicture() {
  const QString path = FolderPath("quadrants.png");
  if (!QFile::exists(path))
    jxtest::Convert({"-size", "300x400", "xc:red", "xc:lime", "+append", "(", "-size", "300x400",
                     "xc:blue", "xc:yellow", "+append", ")", "-append", "PNG24:" + path});
  return path;
}

inline std::unique_ptr<QPrinter> A4Printer(const QString& pdf, int dpi = 300) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdf);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  printer->setResolution(dpi);
  return printer;
}

// The dialog as CJXCore::ShowDlgPrints prepares it, before it is shown.
inline std::unique_ptr<CZWPrintDialog> PreparedDialog(QPrinter* printer, const QStringList& files) {
  auto dlg = std::make_unique<CZWPrintDialog>(printer);
  for (const QString& f : files) dlg->m_FileList.AddTail(f.toStdWString().c_str());
  const std::wstring first = files.value(0).toStdWString();
  dlg->m_Image.LoadFile(first.c_str());
  dlg->m_Image.Convert24To32(nullptr);
  dlg->m_Image.Flip(false, true);
  dlg->InitDialog();
  return dlg;
}

inline QComboBox* Combo(QWidget* w, const char* name) {
  return jxuitest::Child<QComboBox>(w, name);
}

// Chooses a size row: the table first (which applies its "Automatic" row), then the row.
inline void ChooseSize(CZWPrintDialog* dlg, int table, int row) {
  Combo(dlg, "m_CBCode")->setCurrentIndex(table);
  Combo(dlg, "m_CBSizePrint")->setCurrentIndex(row);
}

// What pdfinfo says about a PDF: page count and page size in points.
struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;
};
inline PdfInfo ReadPdfInfo(const QString& pdf) {
  QByteArray out;
  jxtest::RunTool(QStringLiteral("pdfinfo"), {pdf}, &out);
  PdfInfo info;
  const QString text = QString::fromUtf8(out);
  const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
  if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
  const auto size =
      QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
  if (size.hasMatch()) {
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
  }
  return info;
}

// The pages rendered by pdftoppm at 50 dots per inch.
inline std::vector<QImage> RenderPdf(const QString& pdf) {
  const QString prefix = pdf + QStringLiteral("-page");
  std::vector<QImage> pages;
  if (!jxtest::RunTool(QStringLiteral("pdftoppm"), {"-r", "50", "-png", pdf, prefix})) return pages;
  QDir dir = QFileInfo(pdf).dir();
  QStringList names =
      dir.entryList({QFileInfo(prefix).fileName() + "-*.png"}, QDir::Files, QDir::Name);
  for (const QString& n : names)
    pages.push_back(QImage(dir.filePath(n)).convertToFormat(QImage::Format_RGB32));
  return pages;
}

// A point given in millimetres from the sheet's top-left corner, in 50-dpi pixels.
inline QPoint AtMm(double x, double y) {
  return QPoint(static_cast<int>(x / 25.4 * 50), static_cast<int>(y / 25.4 * 50));
}

}  // namespace jxprinttest
