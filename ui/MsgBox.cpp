#include "MsgBox.h"

#include <QMessageBox>
#include <cstdarg>

#include "PathHelpers.h"
#include "TString.h"
#include "private/dialogs/QDlgMsgCopy.h"
#include "private/frameless/UiCore.h"

namespace {

QMessageBox::StandardButton RunBox(QMessageBox::Icon icon, const QString& text,
                                   const QString& title, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons);
  box.setTextFormat(Qt::PlainText);  // callers pass outside text: never rich text
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

}  // namespace

void ShowMsgError(const QString& text, const QString& title) {
  RunBox(QMessageBox::Warning, text, title, QMessageBox::Ok);
}

void ShowMsgOK(const QString& text, const QString& title) {
  RunBox(QMessageBox::Information, text, title, QMessageBox::Ok);
}

bool ShowMsgRetryCancel(const QString& text, const QString& title) {
  return RunBox(QMessageBox::Question, text, title, QMessageBox::Retry | QMessageBox::Cancel) ==
         QMessageBox::Retry;
}

bool ShowMsgYesNo(const QString& text, const QString& title) {
  return RunBox(QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void ShowFormatMsgError(const QString& title, const wchar_t* format, ...) {
  TString<wchar_t, 8> message;
  if (format) {
    va_list args;
    va_start(args, format);
    message.FormatV(format, args);
    va_end(args);
  }
  ShowMsgError(QString::fromWCharArray(message.c_str()), title);
}

void ShowFailtoSaveFile(const QString& filePath) {
  const std::wstring path = filePath.toStdWString();
  const uint32_t attrib = GetFileAttrib(path.c_str());
  const int cut =
      qMax(filePath.lastIndexOf(QLatin1Char('\\')), filePath.lastIndexOf(QLatin1Char('/')));
  const QString title = cut >= 0 ? filePath.mid(cut + 1) : filePath;
  const QString text = (attrib & 5u) ? jxui::Tr("File is readonly") : jxui::Tr("Fail to save file");
  ShowMsgError(text, title);
}

void ShowDlgCopyMsg(const wchar_t* text, const wchar_t* label, const wchar_t* title,
                    const char* icon) {
  QDlgMsgCopy dlg;
  dlg.setIcon(icon ? QString::fromUtf8(icon) : QStringLiteral(":/res/SVG/Error.svg"));
  dlg.SetTexts(jxstr::ToQString(label), jxstr::ToQString(text));
  emit dlg.setTitle(title ? jxstr::ToQString(title) : jxui::AppNameTr());
  dlg.setModal(true);
  dlg.exec();
}
