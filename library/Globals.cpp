// Every process-wide object of the library, defined in one translation unit so that they are
// constructed in this order while the library loads (and destroyed in the reverse order when
// it unloads). None of their constructors relies on another.
#include <QString>
#include <QStringList>

#include "CCfg.h"
#include "CGeoPlace.h"
#include "CJXCore.h"
#include "CLogFile.h"
#include "CMultiLanguage.h"
#include "CQtSkin.h"
#include "CoreDialogEntries.h"
#include "FilterLists.h"
#include "ImportRule.h"

QJX_GF_IMPORT_RULE MakeDefaultImportRule();  // ImportRule.cpp

// 0. The dialogs the core object opens from the layers above it: constant data, set before any
// constructor runs.
const CoreDialogEntries gCoreDialogs{&OpenLangListDialog, &OpenImportRuleDialog, &OpenResizeDialog,
                                     &OpenPrintDialog};

// 1. The settings store and the pointer to it.
CCfg theCfg;
CCfg* gpCfg = &theCfg;

// 2. The core object: high-DPI attributes, library path and C locale before QApplication.
CJXCore gJXCore;

// 3. The language front end.
CMultiLanguage gMultiLanguage;

// 4. The geo-place service.
CGeoPlace gGeoPlace;

// 5. The log file offered to hosts.
CLogFile<wchar_t> gLogFile;

// 6. The skin manager.
CQtSkin gQtSkin;

// 7. The file-type lists: the pattern strings (filled by CJXCore::Init), then the Qt filters.
QString gqstrMediaSrcFileList;
QString gqstrVideoSrcFileList;
QString gqstrAudioSrcFileList;
QStringList gqstrVideoSrcFileFilter = MakeSrcFileFilter(JX_SRC_VIDEO);
QStringList gqstrMediaSrcFileFilter = MakeSrcFileFilter(JX_SRC_MEDIA);
QStringList gqstrAudioSrcFileFilter = MakeSrcFileFilter(JX_SRC_AUDIO);
QStringList gqstrPictureSrcFileFilter = MakeSrcFileFilter(JX_SRC_PICTURE);
QStringList gqstrTextSrcFileFilter = MakeSrcFileFilter(JX_SRC_TEXT);

// 8. The default picture-import rule.
QJX_GF_IMPORT_RULE DefaultImportRuleOption = MakeDefaultImportRule();

// 9. The compiled-in resources register themselves (the resource compiler's initialiser).
