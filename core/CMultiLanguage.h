#pragma once
// The user-interface language: which one is in use, the setting "Language" that keeps the
// user's choice ("Auto" follows the system's language), and the translation of every visible
// text of the library, keyed by its English wording.
#include <cstdint>

#include "CLangLib.h"
#include "TString.h"
#include "jxcore_export.h"

class QString;

class JXCORE_EXPORT CMultiLanguage {
 public:
  CMultiLanguage();
  CMultiLanguage(const CMultiLanguage& other);
  CMultiLanguage(CMultiLanguage&& other);
  CMultiLanguage& operator=(const CMultiLanguage& other);
  CMultiLanguage& operator=(CMultiLanguage&& other);
  ~CMultiLanguage();

  // Loads the language list, resolves the language and loads its translation file. Called by
  // CJXCore::Init after the settings root is set.
  void Init();
  // Reads the setting (default "Auto") and resolves "Auto" from the system's language.
  void GetLanguage();
  // Loads the translation file of the effective name. "Auto" (unresolved), "English" and an
  // empty name need no file (an "English.txt" in the folder is not read): the table is emptied
  // and the result is true. Otherwise false when the name is not a bare file name or its file
  // cannot be read; the table then stays as it was.
  bool LoadLanguage();
  // Stores a new choice and switches to it at once (then CJXCore::OnChangeLanguage). A name
  // that is not a bare file name, or whose file cannot be read, is refused: the previous
  // language, names and setting stay, and the result is false. "Auto" is always stored; when
  // the language it resolves to has no readable file, texts stay English.
  bool SelectLanguage(const wchar_t* name);
  // The translation, or text itself when there is none. May be called from worker threads;
  // the result stays valid until Release (callers still copy it at once).
  const wchar_t* TranslateString(const wchar_t* text) const;
  QString TranslateQ(const QString& text) const;
  // The same for a text in the ANSI code page (up to 255 characters).
  TString<char, 8> TranslateStringA(const char* text) const;
  // exact: the effective name equals name (ASCII case ignored); otherwise name occurs in it.
  bool CmpLanguage(const wchar_t* name, bool exact) const;
  // The configured name (as chosen or stored) when configured, else the effective one.
  const wchar_t* GetLanguageName(bool configured) const;
  // The same cut to low bytes, at most 127 characters; valid until the next call.
  const char* GetLanguageNameA(bool configured);
  // Empties both tables; the names stay.
  void Release();

  // The language folder: the host program's folder plus "Language", without a separator.
  static TString<wchar_t, 8> GetLanguageFolder();
  // A language name is a bare file name: no "/", "\", NUL, no "." or ".." and no leading ".".
  static bool IsValidLanguageName(const wchar_t* name);
  // The file of a language in the folder: "<folder>/<name>.txt" when it exists, else the first
  // file (in name order) whose name matches without regard to case; empty when there is none.
  static TString<wchar_t, 8> FindLanguageFile(const wchar_t* folder, const wchar_t* name);
  // The system's default language identifier (LC_ALL, LC_MESSAGES, LANG).
  static uint16_t GetSystemDefaultLangID();

  CLangLib m_LangLib;             // translation table and language list
  CIStrW m_ConfigName;            // as chosen or stored: a name, "Auto" or "English"
  CIStrW m_EffectiveName;         // in use: names the translation file
  TString<char, 8> m_NarrowName;  // result of GetLanguageNameA
};

// The one process-wide language front end.
extern JXCORE_EXPORT CMultiLanguage gMultiLanguage;
