#pragma once
// ISO 639 codes of the languages the products name by their English names.
#include "TString.h"
#include "jxcore_export.h"

// One row of the language table: English name, ISO 639-2 (bibliographic) and ISO 639-1 code.
struct JXCORE_EXPORT ST_LANGUAGE_STR {
  const char* szName;
  const char* szCode3;
  const char* szCode2;
};

// Number of language rows in gszLangNameCodeList (a row of three null pointers follows them).
constexpr int JX_LANG_CODE_COUNT = 183;

// The table, in its fixed order. "Norwegian" appears twice (nb first, then no); the name of
// Volapük is stored in the GBK code page.
extern JXCORE_EXPORT const ST_LANGUAGE_STR gszLangNameCodeList[JX_LANG_CODE_COUNT + 1];

// Name look-ups compare ASCII letters without regard to case, use at most 31 characters of the
// name and cut it at its first "-" ("Chinese-Simplified" looks up "Chinese"). The narrow
// results point into the table; null when no row matches.
JXCORE_EXPORT const char* GetLang2Str(const char* name);
JXCORE_EXPORT const char* GetLang3Str(const char* name);
// Code look-up: each row's three-letter code, then its two-letter code, ASCII case folded.
JXCORE_EXPORT const char* GetLangFullStr(const char* code);

// Wide forms: each character is cut to its low byte on the way in and widened on the way out;
// an empty string when no row matches.
JXCORE_EXPORT TString<wchar_t, 8> GetLang2Str(const wchar_t* name);
JXCORE_EXPORT TString<wchar_t, 8> GetLang3Str(const wchar_t* name);
JXCORE_EXPORT TString<wchar_t, 8> GetLangFullStr(const wchar_t* code);
