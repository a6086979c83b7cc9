#pragma once
// Where the products keep their files: the save folder in the user's Documents, the picture
// application's folders (with per-user overrides in the registry), the module and data folders
// below the user's application data, unique temporary file names and the last opened folder.
// GUI thread only; the remembered folders live in gJXCore.
//
// Paths are built with "/" and hold at most 259 characters; buffer forms take 260 characters.
#include <QString>

#include "TString.h"
#include "jxcore_export.h"

enum GF_FOLDER_TYPE {
  GF_FOLDER_USERDATA = 0,    // the save folder
  GF_FOLDER_WALLPAPER = 1,   // the save folder + "/Wallpaper"
  GF_FOLDER_THUMBNAIL = 2,   // the save folder + "/Thumbnail"
  GF_FOLDER_CACHE = 3,       // the save folder + "/Glimmora/Cache"
  GF_FOLDER_IMAGECACHE = 4,  // the temporary folder + "GlimmoraImageCache_<pid in hex>"
  GF_FOLDER_SHOWS = 5,       // a "Glimmora Shows" folder below the user's Pictures (or home)
};

// The registry path of a type's override value; null for GF_FOLDER_IMAGECACHE and bad types.
JXCORE_EXPORT const wchar_t* GetGFFolderRegPath(GF_FOLDER_TYPE type);

// Documents + "/" + "Glimmora" when the translated application name contains "Glimmora", else
// the application name; created when missing.
JXCORE_EXPORT void GetAppSavePath(wchar_t* buffer);
JXCORE_EXPORT TString<wchar_t, 8> GetAppSavePath();
JXCORE_EXPORT QString GetAppSavePathStrQ();
// Documents + "/Veltrabox" (not created).
JXCORE_EXPORT TString<wchar_t, 8> GetVXSavePath();
// Application data + "/JXMod" or "/Glimmora", then "/" and sub when given (not created).
JXCORE_EXPORT TString<wchar_t, 8> GetModFolder(const wchar_t* sub);
JXCORE_EXPORT TString<wchar_t, 8> GetGFDataFolder(const wchar_t* sub);

// The folder of a type: the remembered one (unless defaultOnly), else the default, which is
// then remembered. withSeparator appends "/"; create makes the folder when it is missing.
// A type outside 0 to 5 leaves the buffer as it was.
JXCORE_EXPORT void GetGFFolder(wchar_t* buffer, GF_FOLDER_TYPE type, bool defaultOnly,
                               bool withSeparator, bool create);
JXCORE_EXPORT TString<wchar_t, 8> GetGFFolder(GF_FOLDER_TYPE type, bool defaultOnly,
                                              bool withSeparator, bool create);
// Reads the registry overrides of types 0, 1, 2, 3 and 5 into the remembered folders.
JXCORE_EXPORT void LoadGFFolder();
// Remembers a folder (null: the type's default) and stores it as the override (the default
// deletes the override); creates the folder when it is missing.
JXCORE_EXPORT void SetGFFolder(const wchar_t* folder, GF_FOLDER_TYPE type);

// A name for a new file in the temporary folder, "<temp>_<base>_<thread id in hex>_.<ext>"
// (base: the tick count as "%08X" when not given; no "." part without an extension). Only the
// name: no file is created. When the name is taken, "-1", "-2", ... follow the base; a base too
// long for the path limit is shortened so that the rest stays whole. Empty when no name fits.
JXCORE_EXPORT void GetGFTempFileName(wchar_t* buffer, const wchar_t* ext, const wchar_t* base);
JXCORE_EXPORT TString<wchar_t, 8> GetGFTempFileName(const wchar_t* ext, const wchar_t* base);

// The last folder the user opened, as gJXCore holds it (read by CJXCore::LoadSetting).
JXCORE_EXPORT QString GetLastOpenFolder();
// Remembers a changed folder and writes it as "LastOpenFolder"; an unchanged one writes nothing.
JXCORE_EXPORT void SetLastOpenFolder(const QString& folder);
