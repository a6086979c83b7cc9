#pragma once
// Umbrella header of JXCore: declares every exported class, function and global.
// Hosts include <JXCore/JXCore.h> and link JXCore::JXCore.

#include "jxcore_export.h"

// Platform layer
#include "Ticks.h"
#include "Registry.h"
#include "WideFormat.h"

// Strings, containers, versions and wildcards
#include "TString.h"

// Registry path functions and the settings store
#include "RegistryPath.h"
#include "CCfg.h"

// Application core: core object, languages, language codes, skins, file-type lists, folders
#include "ScreenDpi.h"
#include "SystemLanguage.h"
#include "ProcessIds.h"
#include "CJXCore.h"
#include "CLangLib.h"
#include "CMultiLanguage.h"
#include "LangCodes.h"
#include "CQtSkin.h"
#include "FilterLists.h"
#include "AppFolders.h"

// Frameless windows, dialogs and message boxes
#include "NativeWindow.h"
#include "QTitleBar.h"
#include "ZWDialog.h"
#include "ZWMainWindow.h"
#include "MsgBox.h"
#include "InputDialogs.h"
#include "QDlgWaiting.h"
#include "QDlgMsgList.h"
#include "QDlgAddFolder.h"
#include "QDlgDateRangeSelect.h"
#include "AboutDialog.h"
#include "QDlgFSWatch.h"
#include "CDlgLangList.h"
#include "ImportRule.h"
#include "CDlgImportRule.h"
