#pragma once
// The user's known folders (Downloads, Documents, ...), named by their identifiers.
#include <cstdint>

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

// The folder's path ("/" separated, no trailing separator), or an empty string for an unknown
// identifier.
JXCORE_EXPORT TString<wchar_t, 8> GetKnownFolder(const GUID& folderId);
