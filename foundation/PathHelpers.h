#pragma once
// Helpers for paths, folders, files, drives and starting programs, inside the library; what
// hosts see of them is in FolderPaths.h.
//
// Paths are wide C strings. Both "\" and "/" separate when a path is split; the separators the
// helpers add are "/", and every path handed to the file system has "\" turned into "/".
// Failures are reported by a false, 0 or null result; nothing shows a message.
#include <QDateTime>
#include <QString>
#include <cstdint>

#include "FolderPaths.h"
#include "QFileLayer.h"
#include "TString.h"

// Longest path, terminator included, that the helpers copy into buffers of their own.
constexpr int JX_MAX_PATH = 260;

// Attribute bits of a folder listing entry (FOLDER_FIND_RECORD::nAttrib).
enum : uint32_t {
  FFA_READONLY = 1,
  FFA_HIDDEN = 2,
  FFA_SYSTEM = 4,
  FFA_FOLDER = 16,
};

// Bits of GetFileAttrib.
enum : uint32_t {
  FILE_ATTR_READONLY = 1,  // not writable
  FILE_ATTR_HIDDEN = 2,
  FILE_ATTR_FOLDER = 16,
  FILE_ATTR_SYMLINK = 64,  // a linked folder gives 80
};

struct FolderFindData;  // the listing behind a FOLDER_FIND_RECORD

// The state of one folder listing. Entries come sorted by name; a symbolic link is never
// reported as a folder, so walking a listing never leaves the tree through a link.
struct FOLDER_FIND_RECORD {
  wchar_t szName[JX_MAX_PATH] = {};
  uint32_t nAttrib = 0;
  intptr_t hFind = 0;  // index of the next entry
  FolderFindData* pFindData = nullptr;
  uint64_t nSize = 0;

  FOLDER_FIND_RECORD() = default;
  ~FOLDER_FIND_RECORD();  // frees a listing that was not closed
  FOLDER_FIND_RECORD(const FOLDER_FIND_RECORD&) = delete;
  FOLDER_FIND_RECORD& operator=(const FOLDER_FIND_RECORD&) = delete;
};

// Callback of EnumFolderFiles: 0 = counted (a folder: also entered), 1 = stop the whole scan,
// anything else = not counted (a folder: not entered). Folders come with size -1.
typedef int32_t (*PFN_ENUM_FOLDER_FILE)(const wchar_t* path, int64_t size, void* context);

// The running program's folder (from /proc/self/exe) into buffer (JX_MAX_PATH characters),
// with or without the trailing separator. Returns the length; 0 (empty text) when unknown or
// longer than the buffer.
uint32_t GetModulePath(wchar_t* buffer, bool keepSeparator);
// The user's temporary folder with its trailing separator: "Temp" below $XDG_DATA_HOME (its
// parent is the per-user data folder, where the module and product folders live);
// created when missing.
void GetTempPathStr(TString<wchar_t, 8>& str);
// The part after the last "\" or "/" (the whole text without either); null for null or "".
const wchar_t* GetPathFileName(const wchar_t* path);
// Creates the folder and every missing parent.
bool CreateFolder(const wchar_t* path);
// As CreateFolder; true at once for an existing folder. A network path ("\\server\...") does
// not exist here and is never created.
bool CreateFolderPath(const wchar_t* path);
// Deletes everything below the folder and, unless keepTop, the folder itself (never its
// parents). Symbolic links are removed as links, never followed. Stops with false at the first
// subfolder that cannot be removed.
bool DeleteFolderTree(const wchar_t* path, bool keepTop);
bool RemoveFile(const wchar_t* path);
bool IsFolder(const wchar_t* path);
bool IsFileExist(const wchar_t* path);
uint32_t GetFileAttrib(const wchar_t* path);
// Size of a file in bytes (0 when missing). A drive name ("X:", "X:\") has no meaning here: it
// gives the capacity of the volume that holds the user's home folder.
int64_t GetPathSize(const wchar_t* path);
bool IsFileModifiedBefore(const QString& path, const QDateTime& time);
bool IsFileOlderThanDays(const QString& path, int32_t days);

// Lists a folder ("folder", or "folder\pattern" with "*" and "?", ASCII case-insensitive). A
// symbolic link to a folder is listed as a folder.
bool FolderFindFirst(const wchar_t* path, FOLDER_FIND_RECORD& record);
bool FolderFindNext(FOLDER_FIND_RECORD& record);
bool FolderFindClose(FOLDER_FIND_RECORD& record);

// Scans a file, a folder or "folder\pattern;pattern" and returns the count of files whose
// callback returned 0. A symbolic link to a folder is reported as a folder (size -1) but never
// entered. See PathHelpers.cpp.
int32_t EnumFolderFiles(const wchar_t* path, PFN_ENUM_FOLDER_FILE callback, void* context,
                        bool recurse, int32_t* stop, bool reportFolders,
                        const volatile uint8_t* cancel);
// There are no drive letters here: always 'C', the answer when no fixed drive answers.
wchar_t GetMaxFreeSpaceDrive();
// Starts a program (an executable file, with params split like a command line but never given
// to a shell) or opens a document with the desktop's opener; waits for it when asked. hidden and
// elevated have no meaning here. Returns whether the start succeeded.
bool ShellOpenAndWait(const wchar_t* file, const wchar_t* params, const wchar_t* workFolder,
                      bool wait, bool hidden, bool elevated);

// The folder part of "folder/name": the text before the last separator, with the separators
// directly before it stepped over. Empty when there is no separator; "/" for a root entry.
QString FolderPart(const QString& path);
