// Printing the photos on the dialog's printer, and the print flow that CJXCore::ShowDlgPrints
// runs: the dialog, the system print dialog, printing.
#include "CZWPrintDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRandomGenerator>

#include "MsgBox.h"
#include "ReplaceFile.h"
#include "CoreDialogEntries.h"
#include "Translate.h"
#include "private/LengthUnits.h"
#include "private/PrintDialogHelpers.h"

using jxpicture::LoadUpright;
using jxcore::Tr;

namespace {

// Starts the file that a PDF for `target` is written to first: new, beside the target, with the
// target's permissions (or those of any new file when there is no target yet). Empty when no
// such file can be made there.
QString StagePdf(const QString& target) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString name = info.dir().filePath(
        QStringLiteral(".%1.%2.pdf")
            .arg(info.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (QFileInfo(name).exists()) continue;  // taken: another name
      return QString();
    }
    if (info.exists()) file.setPermissions(info.permissions());
    return name;
  }
  return QString();
}

}  // namespace

bool CZWPrintDialog::PrintPhotos() {
  if (!m_pPrinter) return false;
  Relayout();
  // A PDF file is written beside its name and takes the name's place once every page is in:
  // a print that fails leaves an earlier file of that name as it was, and a name that is a
  // link is replaced, never written through.
  const QString target =
      m_pPrinter->outputFormat() == QPrinter::PdfFormat ? m_pPrinter->outputFileName() : QString();
  QString staged;
  if (!target.isEmpty()) {
    staged = StagePdf(target);
    if (staged.isEmpty()) return false;
    m_pPrinter->setOutputFileName(staged);
  }
  // Several files are painted page by page; known from the list, not from whether the preview
  // has been painted yet.
  m_bPrintAllPage = m_FileList.GetCount() > 1;
  m_bPainterFailed = false;
  m_preview->print();
  m_bPrintAllPage = false;
  bool printed = !m_bPainterFailed;
  if (!staged.isEmpty()) {
    m_pPrinter->setOutputFileName(target);
    printed = printed && jxplatform::ReplaceFile(staged, target);
    if (!printed) QFile::remove(staged);
  }
  return printed;
}

// ---- The print flow

namespace {

void ShowPrintDialog(TList<TString<wchar_t, 8>>& files, HWND parent) {
  if (files.IsEmpty()) {
    ShowMsgError(Tr("There is no picture to print"), Tr("Print"));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  CZWPrintDialog dlg(&printer, nullptr);
  dlg.setWindowModality(Qt::ApplicationModal);
  for (const TString<wchar_t, 8>& name : files) dlg.m_FileList.AddTail(name);
  const TString<wchar_t, 8>* first = files.GetDataAt(0);
  if (!LoadUpright(dlg.m_Image, first)) {
    ShowMsgError(QStringLiteral("%1\n%2").arg(Tr("Fail to load picture"),
                                              QString::fromWCharArray(first->c_str())),
                 Tr("Print"));
    return;
  }
  dlg.InitDialog();
  if (dlg.DoModal(parent) == 0) return;
  QPrintDialog printDialog(&printer);
  if (printDialog.exec() != QDialog::Accepted) return;
  if (!dlg.PrintPhotos()) ShowMsgError(Tr("Fail to print"), Tr("Print"));
}

}  // namespace

// CJXCore::ShowDlgPrints opens this dialog (its entry is wired in library/Globals.cpp).
void OpenPrintDialog(TList<TString<wchar_t, 8>>& files, HWND parent) {
  ShowPrintDialog(files, parent);
}
