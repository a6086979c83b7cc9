#include "InputDialogs.h"

#include <cwchar>

#include "private/dialogs/CDlgSelectItem.h"
#include "private/dialogs/QDlgInputText.h"
#include "private/dialogs/QDlgRename.h"

bool ShowDlgGetInputText(TString<wchar_t, 8>& text, const wchar_t* label, const wchar_t* title,
                         bool* applyAll) {
  QDlgInputText dlg(jxstr::ToQString(text), jxstr::ToQString(label), jxstr::ToQString(title),
                    applyAll);
  if (dlg.exec() != QDialog::Accepted) return false;
  const std::wstring entered = dlg.m_Text.toStdWString();
  text = entered.c_str();
  return true;
}

bool ShowDlgGetInputText(wchar_t* buffer, const wchar_t* label, const wchar_t* title,
                         bool* applyAll, int bufferSize) {
  // The buffer need not hold a terminator within its size.
  const QString initial =
      buffer && bufferSize > 0
          ? QString::fromWCharArray(buffer, int(wcsnlen(buffer, size_t(bufferSize))))
          : QString();
  QDlgInputText dlg(initial, jxstr::ToQString(label), jxstr::ToQString(title), applyAll);
  if (dlg.exec() != QDialog::Accepted) return false;
  if (buffer && bufferSize > 0) {
    const std::wstring entered = dlg.m_Text.toStdWString();
    const size_t n = qMin(entered.size(), static_cast<size_t>(bufferSize - 1));
    entered.copy(buffer, n);
    buffer[n] = 0;
  }
  return true;
}

QString ShowDlgRename(const QString& oldName) {
  QDlgRename dlg(oldName);
  dlg.exec();
  return dlg.m_NewName;
}

int ShowDlgSelectItem(TList<TString<wchar_t, 8>>& items, TString<wchar_t, 8>& selected,
                      const wchar_t* title, HWND parentWindow, const char* icon) {
  CDlgSelectItem dlg(&items, &selected, jxstr::ToQString(title),
                     icon ? QString::fromUtf8(icon) : QString());
  dlg.DoModal(parentWindow);
  return dlg.m_nIndex;
}
