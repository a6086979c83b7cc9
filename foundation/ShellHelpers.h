#pragma once
// Shell helpers: show a file in the file manager, known folders, file thumbnails and the
// window-style bits of native windows.
#include <QImage>
#include <QPixmap>
#include <cstdint>

#include "NativeWindow.h"
#include "TString.h"
#include "jxcore_export.h"

// A known-folder identifier.
struct JXCORE_EXPORT GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
  bool operator==(const GUID& o) const;
};

// The known folders that have a counterpart here.
JXCORE_EXPORT extern const GUID FOLDERID_Downloads;
JXCORE_EXPORT extern const GUID FOLDERID_Documents;
JXCORE_EXPORT extern const GUID FOLDERID_Desktop;
JXCORE_EXPORT extern const GUID FOLDERID_Pictures;
JXCORE_EXPORT extern const GUID FOLDERID_Music;
JXCORE_EXPORT extern const GUID FOLDERID_Videos;
JXCORE_EXPORT extern const GUID FOLDERID_Profile;
JXCORE_EXPORT extern const GUID FOLDERID_RoamingAppData;
JXCORE_EXPORT extern const GUID FOLDERID_LocalAppData;
JXCORE_EXPORT extern const GUID FOLDERID_Fonts;

// Opens the file manager on the file's folder with the file selected. A folder is opened
// itself; a file that does not exist opens the folder that would hold it. True on success.
JXCORE_EXPORT bool OpenFolderAndSelectFile(const wchar_t* path);

// The folder's path ("/" separated, no trailing separator), or an empty string for an unknown
// identifier.
JXCORE_EXPORT TString<wchar_t, 8> GetKnownFolder(const GUID& folderId);

// The file's thumbnail (at most 128 x 96, aspect kept): the desktop's thumbnail cache when it
// holds a current one, else the picture itself scaled. The caller owns the new pixmap; null
// when there is no thumbnail.
JXCORE_EXPORT QPixmap* GetFileShellThumbQPixmap(const wchar_t* path);
// The same into pixmap; true on success, the pixmap unchanged otherwise.
JXCORE_EXPORT bool GetFileShellThumbQPixmap(const wchar_t* path, QPixmap& pixmap);
// The thumbnail as an image (the bitmap of the pixmap overloads); width and height receive the
// requested size (128 and 96).
JXCORE_EXPORT bool GetShellThumbHBitmap(const wchar_t* path, QImage& image, uint32_t* width,
                                        uint32_t* height);

// Window-style bits, kept in a record per window: new = (old & ~remove) | add. False when that
// changes nothing. The bits have no effect on this windowing system; flags are accepted and
// ignored (there is no frame to refresh).
JXCORE_EXPORT bool JXModifyStyle(HWND window, uint32_t remove, uint32_t add, uint32_t flags);
JXCORE_EXPORT bool JXModifyStyleEx(HWND window, uint32_t remove, uint32_t add, uint32_t flags);
// The recorded bits (0 for a window never changed).
JXCORE_EXPORT uint32_t JXGetStyle(HWND window);
JXCORE_EXPORT uint32_t JXGetStyleEx(HWND window);
