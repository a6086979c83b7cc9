#pragma once
// Dotted version strings and "*"/"?" wildcard lists. Hosts get CompareVerStr; the matchers
// are the library's own.
#include "jxcore_export.h"

// True when version b is newer than version a. Segments are compared as decimal numbers of any
// length, from their leading digits ("3beta" reads 3); a missing segment counts as 0, so 1.2.1
// is newer than 1.2. Empty texts and a segment that does not start with a digit give false.
JXCORE_EXPORT bool CompareVerStr(const wchar_t* a, const wchar_t* b);

// Plain wildcard match of the whole text: "?" is any one character, "*" any run (also empty);
// ASCII letters compare without regard to case. A null text never matches; a null or empty
// pattern gives emptyResult.
bool MatchWildcardRec(const wchar_t* pattern, const wchar_t* text, bool emptyResult);

// True when the text matches one pattern of the ";"-separated list (one final ";" is dropped; an
// empty pattern inside the list matches every text). A null text never matches; a null or empty
// list gives emptyResult.
bool MatchWildcard(const wchar_t* list, const wchar_t* text, bool emptyResult);
