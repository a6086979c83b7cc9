#pragma once
// Internal: shared by the core, the user interface and the picture tools; never installed.
// The core object's dialog operations open dialogs of the layers above it (the language and
// import-rule dialogs of the user interface, the resize and print dialogs of the picture tools)
// through this table. library/Globals.cpp fills it with the dialog functions declared below, as
// constant data, so no order of start-up is involved; an empty entry would mean the dialog is
// not part of the build.
#include "PlatformTypes.h"
#include "TList.h"
#include "TString.h"

struct QJX_GF_IMPORT_RULE;

struct CoreDialogEntries {
  bool (*langList)(const wchar_t* linkText, HWND parent) = nullptr;
  bool (*importRule)(QJX_GF_IMPORT_RULE* rule, HWND parent) = nullptr;
  int (*resize)(int* width, int* height, int* dpi, int* keepAspect, int flag,
                HWND parent) = nullptr;
  void (*prints)(TList<TString<wchar_t, 8>>& files, HWND parent) = nullptr;
};

// The table, with the other process-wide objects (library/Globals.cpp).
extern const CoreDialogEntries gCoreDialogs;

// The dialogs behind the entries, each defined beside its dialog.
bool OpenLangListDialog(const wchar_t* linkText, HWND parent);     // ui/CDlgLangList.cpp
bool OpenImportRuleDialog(QJX_GF_IMPORT_RULE* rule, HWND parent);  // ui/CDlgImportRule.cpp
int OpenResizeDialog(int* width, int* height, int* dpi, int* keepAspect, int flag,
                     HWND parent);  // picture/CDlgEditorResize.cpp
void OpenPrintDialog(TList<TString<wchar_t, 8>>& files, HWND parent);  // picture/CZWPrintDialog.cpp
