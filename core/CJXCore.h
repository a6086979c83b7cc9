#pragma once
// The object through which a host drives the library. Loading the library constructs its one
// instance gJXCore, which prepares Qt's high-DPI behaviour, library path and C locale before the
// host creates its QApplication. The host then calls Init (registry key path and version),
// LoadSetting once its main window exists, and Release before it quits.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "PlatformTypes.h"
#include "TList.h"
#include "TMap.h"
#include "TString.h"
#include "jxcore_export.h"

struct QJX_GF_IMPORT_RULE;
class CVXImage;

// Tag pictures that DrawPixmapTag paints over thumbnails.
enum TAG_PIXMAP {
  TAG_PIXMAP_PLAY = 0,  // ":/res/SVG/Play.svg"
  TAG_PIXMAP_COUNT
};

// Number of GF_FOLDER_TYPE values (see AppFolders.h).
constexpr int JX_GF_FOLDER_COUNT = 6;

class JXCORE_EXPORT CJXCore {
 public:
  CJXCore();
  CJXCore(const CJXCore& other);
  CJXCore& operator=(const CJXCore& other);
  virtual ~CJXCore();

  // keyPath is the host's key below "HKCU\Software\" ("Company\Product"); either may be null.
  virtual void Init(const wchar_t* keyPath, const wchar_t* version);
  // Saves the settings, empties the language tables and frees the tag pictures.
  virtual void Release();
  // Runs the language dialog; true when a language was chosen. Defined beside the dialog.
  virtual bool ShowLangList(const wchar_t* linkText, HWND parent);
  // Runs the picture-resize dialog. Defined by the picture tools; without them it returns 0
  // and changes nothing.
  virtual int ShowDlgResize(int* width, int* height, int* dpi, int* keepAspect, int flag,
                            HWND parent);
  // Both return false and do nothing else.
  virtual bool ShowTest(CVXImage* image, HWND parent);
  virtual bool ShowTest(HWND parent);
  // Runs the import-rule dialog over the record; true when accepted. Defined beside the dialog.
  virtual bool ShowDlgImportRule(QJX_GF_IMPORT_RULE* rule, HWND parent);
  // Runs the photo print dialog. Defined by the picture tools; without them it does nothing.
  virtual void ShowDlgPrints(TList<TString<wchar_t, 8>>& files, HWND parent);
  // Applies the skin, restores and centres the main window, reads the last opened folder.
  virtual void LoadSetting(QWidget* mainWidget);
  // Stores the skin and the main window's size.
  virtual void SaveSetting();
  // Cached pictures by resource name (case-sensitive). The pointers stay valid until the core
  // object is destroyed. GetIcon returns null once for a missing picture, then the cached null
  // icon; GetPixmap and GetImage return null and try again on the next call.
  virtual QIcon* GetIcon(const char* name);
  virtual QPixmap* GetPixmap(const char* name);
  virtual QImage* GetImage(const char* name);
  // Paints a tag picture, a third of the smaller side, centred on the pixmap. Nothing before
  // Init, after Release or for an unknown tag.
  virtual void DrawPixmapTag(QPixmap& pixmap, TAG_PIXMAP tag);
  // Re-translates "Video" and "Audio" (after every language change).
  virtual void OnChangeLanguage();
  // True unless version is newer than the host's version given to Init.
  virtual bool IsThisVerGreaterThan(const wchar_t* version);

  // The primary screen is wider or taller than 1920 pixels (false before QApplication exists).
  static bool IsHighDPI();

  TMap<TString<char, 8>, QIcon> m_IconCache;
  TMap<TString<char, 8>, QPixmap> m_PixmapCache;
  TMap<TString<char, 8>, QImage> m_ImageCache;
  QPointer<QWidget> m_pMainWidget;  // the host's main window; null until LoadSetting, or deleted
  TString<wchar_t, 8> m_Version;
  TString<wchar_t, 8> m_LastOpenFolder;
  QString m_qLastOpenFolder;
  TString<wchar_t, 8> m_ModuleFolder;  // the host program's folder, without a separator
  TString<wchar_t, 8> m_GFFolder[JX_GF_FOLDER_COUNT];  // remembered folders (AppFolders.h)
  QString m_qAppIcon;                                  // resource path of the application icon
  QString m_qAppNameTr;
  TString<wchar_t, 8> m_AppNameTr;
  QString m_qAppName;
  TString<wchar_t, 8> m_AppName;
  TString<wchar_t, 8> m_VideoText;
  TString<wchar_t, 8> m_AudioText;
  QString m_qVideoText;
  QString m_qAudioText;
  // Tag pictures indexed by TAG_PIXMAP; null until Init. Copies share the array, which is
  // freed once, when the last holder lets go of it.
  std::shared_ptr<std::vector<QPixmap>> m_pTagPixmaps;

 private:
  void InitPixmap();
  static void RegMetaType();
};

// The one process-wide core object.
extern JXCORE_EXPORT CJXCore gJXCore;
