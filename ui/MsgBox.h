#pragma once
// Message boxes: error, information and the two questions (message first, title
// second), the formatted error box, the failed-save box and the copyable message.
// All are modal, have no Qt parent and show their texts as plain text.
#include <QString>

#include "jxcore_export.h"

JXCORE_EXPORT void ShowMsgError(const QString& text, const QString& title);
JXCORE_EXPORT void ShowMsgOK(const QString& text, const QString& title);
// True only when Retry was pressed (Cancel, Escape and closing give false).
JXCORE_EXPORT bool ShowMsgRetryCancel(const QString& text, const QString& title);
// True only when Yes was pressed (No, Escape and closing give false).
JXCORE_EXPORT bool ShowMsgYesNo(const QString& text, const QString& title);
// The title first, then a wide printf-style format with the Windows conventions
// (%s is a wide string). A format that fails gives an empty message.
JXCORE_EXPORT void ShowFormatMsgError(const QString& title, const wchar_t* format, ...);
// "File is readonly" or "Fail to save file" (translated), titled with the file name.
JXCORE_EXPORT void ShowFailtoSaveFile(const QString& filePath);
// A message the user can copy; a null title shows the application's name, a null icon
// the error picture.
JXCORE_EXPORT void ShowDlgCopyMsg(const wchar_t* text, const wchar_t* label, const wchar_t* title,
                                  const char* icon);
