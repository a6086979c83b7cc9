#pragma once
// The picture-import rule: which files and folders the picture applications take from
// cameras, phones and folders. The host owns and stores its record; the library offers
// the defaults and the dialog that edits a record (CJXCore::ShowDlgImportRule).
#include <cstdint>

#include "TString.h"
#include "jxcore_export.h"

struct JXCORE_EXPORT QJX_GF_IMPORT_RULE {
  bool KeepFolderTree = false;     // keep the source's folder tree below the target
  bool SkipExistFiles = true;      // skip files that already exist at the target
  bool SkipSmallFiles = false;     // skip files smaller than SmallFileSizeK
  bool ImportFolderFilter = true;  // import only from folders matching ImportFolders
  bool IncVideo = true;            // import video files too (VideoFiles)
  bool Reserved1 = false;          // the four further flags are the host's
  bool Reserved2 = true;
  bool Reserved3 = false;
  bool Reserved4 = false;
  int32_t SmallFileSizeK = 200;       // small-file limit in kilobytes
  uint64_t Reserved64 = 0;            // the host's
  TString<wchar_t, 8> VideoFiles;     // ";"-separated wildcards of video files
  TString<wchar_t, 8> ImportFolders;  // ";"-separated wildcards of folder names
};

// The default rule.
extern JXCORE_EXPORT QJX_GF_IMPORT_RULE DefaultImportRuleOption;
