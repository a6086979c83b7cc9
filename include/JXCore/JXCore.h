#pragma once
// Umbrella header of JXCore: declares every exported class, function and global.
// Hosts include <JXCore/JXCore.h> and link JXCore::JXCore.
// It includes every installed header but one family: the stock kits' class-named forwarding
// headers (<QtTreePropertyBrowser>, <QtVariantPropertyManager>, ...), which only include the
// kit headers below; hosts written for the stock kits include them by name.

#include "jxcore_export.h"
#include "jxcore_version.h"

// The platform types the interface carries: window handle, drawing handle and geometry
#include "PlatformTypes.h"
#include "DeviceContext.h"

// Strings, containers, versions
#include "TString.h"
#include "TList.h"
#include "TMap.h"
#include "VersionWildcard.h"

// The settings store
#include "CCfg.h"

// File layer: folders, random-access store, line files, INI files
#include "FolderPaths.h"
#include "CImageFile.h"
#include "CTXTFile.h"
#include "CUTXTFile.h"
#include "CINIFile.h"

// Text formatting, picture sizes, log file, loaders, shell and window-style helpers
#include "TextFormat.h"
#include "PictureSizes.h"
#include "CLogFile.h"
#include "PictureLoaders.h"
#include "FileManager.h"
#include "KnownFolders.h"
#include "ShellThumbnails.h"
#include "WindowStyles.h"

// Application core: core object, languages, language codes, skins, file-type lists, folders
#include "CJXCore.h"
#include "CLangLib.h"
#include "CMultiLanguage.h"
#include "LangCodes.h"
#include "CQtSkin.h"
#include "FilterLists.h"
#include "AppFolders.h"

// Frameless windows, dialogs and message boxes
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

// Pictures: the picture library
#include "CImageBase.h"
#include "CVXImage.h"

// The picture object and the picture tools
#include "CGFImageFile.h"
#include "CCurveSpline.h"
#include "CZWCurveWnd.h"
#include "CZWHistogramWnd.h"
#include "CZWGrayLevelWnd.h"
#include "CZWPreviewWnd.h"

// Settings-panel kits: the property browser with the library's property types, the variant
// property helpers, and the action panel
#include "kits/qtpropertybrowser.h"
#include "kits/qtpropertymanager.h"
#include "kits/qteditorfactory.h"
#include "kits/qtvariantproperty.h"
#include "kits/qttreepropertybrowser.h"
#include "kits/qtgroupboxpropertybrowser.h"
#include "QtStrListPropertyManager.h"
#include "QtStrListEditorFactory.h"
#include "FilePathManager.h"
#include "QtFilePathEdit.h"
#include "QtFilePathEditFactory.h"
#include "VarPropHelpers.h"
#include "kits/actionpanelscheme.h"
#include "kits/actionlabel.h"
#include "kits/taskheader.h"
#include "kits/actiongroup.h"
#include "kits/actionpanel.h"

// HTTP downloads: Qt downloader, synchronous request
#include "QHttpDownloader.h"
#include "QueryServerRequest.h"

// BitTorrent downloads: the engine, its console view and Qt adapters
#include "CVXTorrent.h"
#include "SessionStatsView.h"
#include "QTorrentDownloader.h"
#include "CVXTorrentDownloader.h"

// Add-on modules: the module folder and server, the module dialog, the host entry points
#include "ModuleFolder.h"
#include "QDlgJXModDL.h"
#include "ModuleEntryPoints.h"

// Picture resize and photo printing
#include "CDlgEditorResize.h"
#include "CZWPrintDialog.h"
// Version check, usage statistics and the update dialog
#include "CJXQuery.h"
#include "CDlgUpdate.h"
// Place names for photo positions
#include "CGeoPlace.h"
