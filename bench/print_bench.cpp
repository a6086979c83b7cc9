// Photo printing to a PDF file, as CJXCore::ShowDlgPrints prints once its dialogs are accepted.
//   jxbench_print FOLDER COUNT OUT.pdf
// prints the first COUNT pictures (*.jpg, by name) of FOLDER as "3R 3.5 x 5 inches" photos,
// four to an A4 page, at the flow's high resolution; then
//   pictures=COUNT pages=N
//   JXBENCH seconds=...            the printing itself
//   JXBENCH seconds_per_page=...
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>

#include <JXCore/JXCore.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: jxbench_print FOLDER COUNT OUT.pdf\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const int count = std::atoi(argv[2]);
  const QStringList names = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
  if (count < 1 || names.size() < count) {
    std::fprintf(stderr, "%s holds %d pictures, not %d\n", argv[1], int(names.size()), count);
    return 2;
  }

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(argv[3]));
  printer.setPageSize(QPageSize(QPageSize::A4));
  CZWPrintDialog dlg(&printer);
  for (int i = 0; i < count; ++i)
    dlg.m_FileList.AddTail(folder.filePath(names[i]).toStdWString().c_str());
  if (!dlg.m_Image.LoadFile(dlg.m_FileList.GetDataAt(0)->c_str())) return 1;
  dlg.m_Image.Convert24To32();
  dlg.m_Image.Flip(false, true);
  dlg.InitDialog();
  dlg.findChild<QComboBox*>(QStringLiteral("m_CBCode"))->setCurrentIndex(3);       // US code
  dlg.findChild<QComboBox*>(QStringLiteral("m_CBSizePrint"))->setCurrentIndex(2);  // 3R
  if (dlg.m_nNumberMax != 4) {
    std::fprintf(stderr, "%d photos fit on a page, not 4\n", dlg.m_nNumberMax);
    return 1;
  }

  QElapsedTimer clock;
  clock.start();
  if (!dlg.PrintPhotos()) return 1;
  const double seconds = clock.nsecsElapsed() / 1e9;
  const int pages = (count + 3) / 4;
  std::printf("pictures=%d pages=%d\nJXBENCH seconds=%.6f\nJXBENCH seconds_per_page=%.6f\n", count,
              pages, seconds, seconds / pages);
  return 0;
}
