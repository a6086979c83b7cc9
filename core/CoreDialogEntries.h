#pragma once
// Internal: shared by the core, the user interface and the picture tools; never installed.
// The core object's dialog operations open dialogs of the layers above it (the language and
// import-rule dialogs of the user interface, the resize and print dialogs of the picture tools).
// Each of those layers fills its entry while the library loads; an empty entry means the
// dialog is not part of the build. The table is constant-initialised, so registering from any
// static initialiser is safe.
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

CoreDialogEntries& CoreDialogs();
