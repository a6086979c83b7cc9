#pragma once
// Small modal input dialogs: a line of text, a new name, one item out of a list.
// Each call creates its dialog without a Qt parent, runs it once and destroys it.
#include <QString>

#include "PlatformTypes.h"
#include "TList.h"
#include "TString.h"
#include "jxcore_export.h"

// Asks for a line of text starting from text; on OK stores it and returns true. With a
// non-null applyAll an "Apply All" box shows, starting from *applyAll, written on OK.
JXCORE_EXPORT bool ShowDlgGetInputText(TString<wchar_t, 8>& text, const wchar_t* label,
                                       const wchar_t* title, bool* applyAll = nullptr);
// The same over a buffer of bufferSize characters (terminator included); a longer entry
// is cut. A null buffer starts empty and receives nothing.
JXCORE_EXPORT bool ShowDlgGetInputText(wchar_t* buffer, const wchar_t* label, const wchar_t* title,
                                       bool* applyAll, int bufferSize);
// The new name when the user confirmed one different from oldName, else empty.
JXCORE_EXPORT QString ShowDlgRename(const QString& oldName);
// The index of the chosen item (its text then in selected), or -1 without OK.
JXCORE_EXPORT int ShowDlgSelectItem(TList<TString<wchar_t, 8>>& items,
                                    TString<wchar_t, 8>& selected, const wchar_t* title,
                                    HWND parentWindow, const char* icon);
