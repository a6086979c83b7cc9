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
#include "TList.h"
#include "TMap.h"
#include "VersionWildcard.h"

// Registry path functions and the settings store
#include "RegistryPath.h"
#include "CCfg.h"

// File layer: path and file helpers, random-access store, line files, INI files
#include "FileSystem.h"
#include "QFileLayer.h"
#include "PathHelpers.h"
#include "CImageFile.h"
#include "CTXTFile.h"
#include "CUTXTFile.h"
#include "CINIFile.h"

// Code pages, text formatting, time helpers, URL visit, unzip, log file, loaders, shell helpers
#include "CodePage.h"
#include "CLocale.h"
#include "Console.h"
#include "Shell.h"
#include "AnsiText.h"
#include "TextFormat.h"
#include "Rounding.h"
#include "PictureSizes.h"
#include "TimeHelpers.h"
#include "URLVisit.h"
#include "Unzip.h"
#include "CLogFile.h"
#include "PictureLoaders.h"
#include "FileManager.h"
#include "KnownFolders.h"
#include "ShellThumbnails.h"
#include "WindowStyles.h"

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
#include "ScreenScale.h"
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

// Widget helpers and widgets
#include "WidgetHelpers.h"
#include "QIconPushButton.h"
#include "QDClickLabel.h"
#include "QPlayerTimeEdit.h"
#include "QItemListForm.h"
#include "QTabPage.h"
#include "QJXMetroWidget.h"
#include "QRangeSlider.h"
#include "CZWColorCombox.h"

// Pictures: drawing handle and geometry, the picture library
#include "DeviceContext.h"
#include "CImageBase.h"
#include "CVXImage.h"

// Settings-panel kits: the property browser with the library's property types, the variant
// property helpers, and the action panel
#include "qtpropertybrowser.h"
#include "qtpropertymanager.h"
#include "qteditorfactory.h"
#include "qtvariantproperty.h"
#include "qttreepropertybrowser.h"
#include "qtgroupboxpropertybrowser.h"
#include "QtStrListPropertyManager.h"
#include "QtStrListEditorFactory.h"
#include "FilePathManager.h"
#include "QtFilePathEdit.h"
#include "QtFilePathEditFactory.h"
#include "VarPropHelpers.h"
#include "actionpanelscheme.h"
#include "actionlabel.h"
#include "taskheader.h"
#include "actiongroup.h"
#include "actionpanel.h"

// HTTP downloads: Qt downloader, raw-socket downloader, synchronous request
#include "Sockets.h"
#include "CHttpDownload.h"
#include "QHttpDownloader.h"
#include "QueryServerRequest.h"

// BitTorrent downloads: console output, the engine, its statistics view and Qt adapters
#include "ConsoleText.h"
#include "CVXTorrent.h"
#include "SessionStatsView.h"
#include "QTorrentDownloader.h"
#include "CVXTorrentDownloader.h"

// Add-on modules: the module folder and server, the module dialog, the host entry points
#include "ModuleFolder.h"
#include "QDlgJXModDL.h"
#include "ModuleEntryPoints.h"
