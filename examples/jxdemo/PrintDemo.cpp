// Resize, photo printing and crop: the resize dialog, the print dialog over three sample
// pictures, the crop dialog, and --print-pdf FILE, which prints the samples to a PDF file
// without showing a window.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "DemoEntries.h"
#include "DemoWindow.h"
#include <JXCore/JXCore.h>

namespace {

// Three photographs of sorts, drawn once per run: a wide one, a tall one and a square one.
QStringList SamplePictures() {
  static std::unique_ptr<QTemporaryDir> dir;
  static QStringList files;
  if (dir) return files;
  dir = std::make_unique<QTemporaryDir>();
  const struct {
    int w, h;
    QColor sky, ground;
  } samples[] = {{1600, 1200, QColor(255, 170, 90), QColor(60, 40, 90)},
                 {1200, 1600, QColor(120, 200, 255), QColor(40, 110, 60)},
                 {1200, 1200, QColor(250, 230, 120), QColor(170, 60, 40)}};
  int n = 1;
  for (const auto& s : samples) {
    QImage image(s.w, s.h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, s.h);
    sky.setColorAt(0, s.sky);
    sky.setColorAt(1, s.sky.darker(160));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220));
    p.drawEllipse(QPointF(s.w * 0.7, s.h * 0.3), s.w * 0.09, s.w * 0.09);
    p.setBrush(s.ground);
    p.drawRect(0, s.h * 2 / 3, s.w, s.h / 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(s.h / 6);
    p.setFont(font);
    p.drawText(image.rect().adjusted(0, 0, 0, -s.h / 12), Qt::AlignHCenter | Qt::AlignBottom,
               QString::number(n));
    p.end();
    const QString file = dir->filePath(QStringLiteral("sample%1.jpg").arg(n++));
    if (image.save(file, "JPEG", 90)) files << file;
  }
  return files;
}

TList<TString<wchar_t, 8>> SampleList() {
  TList<TString<wchar_t, 8>> list;
  for (const QString& f : SamplePictures()) list.AddTail(f.toStdWString().c_str());
  return list;
}

const bool registeredResize =
    AddDemoEntry({"picture", "resize", "Resize picture", [](DemoWindow& w) {
                    int width = 1600, height = 1200, dpi = 72, keep = 1;
                    if (gJXCore.ShowDlgResize(&width, &height, &dpi, &keep, 0, HWND(w.winId())))
                      w.SetResult(QStringLiteral("%1 x %2 pixels at %3 dpi%4")
                                      .arg(width)
                                      .arg(height)
                                      .arg(dpi)
                                      .arg(keep ? QStringLiteral(", aspect kept") : QString()));
                    else
                      w.SetResult(QStringLiteral("size kept"));
                  }});

const bool registeredPrint = AddDemoEntry({"picture", "print", "Print photos", [](DemoWindow& w) {
                                             TList<TString<wchar_t, 8>> files = SampleList();
                                             gJXCore.ShowDlgPrints(files, HWND(w.winId()));
                                             w.SetResult(QStringLiteral("print dialog closed"));
                                           }});

// The crop dialog belongs to the print dialog (it is not part of the library's interface): open
// the print dialog and press its Crop button, as a user does.
const bool registeredCrop = AddDemoEntry(
    {"picture", "crop", "Crop for printing", [](DemoWindow& w) {
       QTimer::singleShot(0, [] {
         QWidget* print = QApplication::activeModalWidget();
         if (auto* crop =
                 print ? print->findChild<QPushButton*>(QStringLiteral("m_BtnCrop")) : nullptr)
           crop->click();
       });
       TList<TString<wchar_t, 8>> files = SampleList();
       gJXCore.ShowDlgPrints(files, HWND(w.winId()));
       w.SetResult(QStringLiteral("print dialog closed"));
     }});

// Prints the samples as the print flow would after OK, onto a PDF file.
int PrintPdf(DemoWindow&, const QString& file) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  CZWPrintDialog dlg(&printer);
  const QStringList files = SamplePictures();
  for (const QString& f : files) dlg.m_FileList.AddTail(f.toStdWString().c_str());
  if (files.isEmpty() || !dlg.m_Image.LoadFile(files.first().toStdWString().c_str())) {
    std::fprintf(stderr, "jxdemo: no sample pictures\n");
    return 1;
  }
  dlg.m_Image.Convert24To32();
  dlg.m_Image.Flip(false, true);
  dlg.InitDialog();
  if (!dlg.PrintPhotos()) {
    std::fprintf(stderr, "jxdemo: cannot print to %s\n", qPrintable(file));
    return 1;
  }
  std::printf("printed %d pictures to %s\n", int(files.size()), qPrintable(file));
  return 0;
}

const bool registeredPdf = AddDemoOption(
    {"print-pdf", "Print the sample pictures to a PDF file and quit.", "FILE", PrintPdf});

}  // namespace
