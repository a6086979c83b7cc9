#pragma once
// Dotted version strings. The "*"/"?" wildcard matchers beside them are the library's own
// (VersionWildcardDetail.h).
#include "jxcore_export.h"

// True when version b is newer than version a. Segments are compared as decimal numbers of any
// length, from their leading digits ("3beta" reads 3); a missing segment counts as 0, so 1.2.1
// is newer than 1.2. Empty texts and a segment that does not start with a digit give false.
JXCORE_EXPORT bool CompareVerStr(const wchar_t* a, const wchar_t* b);
