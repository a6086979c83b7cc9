#pragma once
// The host program's folder, the user's temporary folder and the first file of a folder that
// matches a pattern. Both "\" and "/" separate in the paths given; the folders are built with
// "/".
#include "TString.h"
#include "jxcore_export.h"

// str is a folder, a separator and a pattern ("...\*.zip"): on a match it becomes the folder,
// "/" and the first matching name (by name order) and the result is true; otherwise it stays.
JXCORE_EXPORT bool GetFolderFirstFile(TString<wchar_t, 8>& str);

// The host program's folder with its trailing separator.
class JXCORE_EXPORT CModulePathStr : public TString<wchar_t, 8> {
 public:
  CModulePathStr();
};

// The user's temporary folder with its trailing separator (GetTempPathStr).
class JXCORE_EXPORT CTempPathStr : public TString<wchar_t, 8> {
 public:
  CTempPathStr();
};
