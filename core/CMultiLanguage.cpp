#include "CMultiLanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cwchar>

#include "AnsiText.h"
#include "CCfg.h"
#include "CJXCore.h"
#include "Logging.h"
#include "PathHelpers.h"
#include "QFileLayer.h"
#include "SystemLanguage.h"

namespace {

const wchar_t kSettingLanguage[] = L"Language";
const wchar_t kAuto[] = L"Auto";
const wchar_t kEnglish[] = L"English";

// Names that need no translation file: every text stays English, even when an
// "English.txt" happens to lie in the folder.
bool IsEnglishName(const CIStrW& name) {
  return name.IsEmpty() || name == kAuto || name == kEnglish;
}

}  // namespace

CMultiLanguage::CMultiLanguage() = default;
CMultiLanguage::CMultiLanguage(const CMultiLanguage& other) = default;
CMultiLanguage::CMultiLanguage(CMultiLanguage&& other) : CMultiLanguage(other) {}
CMultiLanguage& CMultiLanguage::operator=(const CMultiLanguage& other) = default;
CMultiLanguage& CMultiLanguage::operator=(CMultiLanguage&& other) { return *this = other; }
CMultiLanguage::~CMultiLanguage() = default;

TString<wchar_t, 8> CMultiLanguage::GetLanguageFolder() {
  wchar_t folder[JX_MAX_PATH] = {};
  // Without the program's folder there is no language folder (never one relative to the
  // current directory).
  if (GetModulePath(folder, true) == 0) return TString<wchar_t, 8>();
  TString<wchar_t, 8> out(folder);
  out += L"Language";
  return out;
}

bool CMultiLanguage::IsValidLanguageName(const wchar_t* name) { return CLangLib::IsBareName(name); }

TString<wchar_t, 8> CMultiLanguage::FindLanguageFile(const wchar_t* folder, const wchar_t* name) {
  if (!IsValidLanguageName(name) || !folder || !*folder) return TString<wchar_t, 8>();
  const QString dirPath = WidePathToQString(folder);
  const QString fileName = jxstr::ToQString(name) + QLatin1String(".txt");
  const QDir dir(dirPath);
  QString found;
  if (QFileInfo(dir.filePath(fileName)).isFile()) {
    found = dir.filePath(fileName);
  } else {
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& f : files) {
      if (f.compare(fileName, Qt::CaseInsensitive) == 0) {
        found = dir.filePath(f);
        break;
      }
    }
  }
  if (found.isEmpty()) return TString<wchar_t, 8>();
  return TString<wchar_t, 8>(found.toStdWString().c_str());
}

uint16_t CMultiLanguage::GetSystemDefaultLangID() { return jxplatform::SystemDefaultLangID(); }

void CMultiLanguage::Init() {
  TString<wchar_t, 8> list = GetLanguageFolder();
  if (list.IsEmpty()) {
    m_LangLib.LoadLangList(L"");  // empties the list
  } else {
    list += L"/Language.lst";
    m_LangLib.LoadLangList(list.c_str());
  }
  GetLanguage();
  if (!LoadLanguage()) {
    qCWarning(lcJXCore).noquote() << "Language" << jxstr::ToQString(m_EffectiveName)
                                  << "could not be loaded; texts stay English";
    m_LangLib.ClearTranslations();
  }
}

static void ResolveAuto(const CLangLib& lib, CIStrW& effective) {
  if (!(effective == kAuto)) return;
  const uint32_t id = CMultiLanguage::GetSystemDefaultLangID();
  const uint32_t primary = id & 1023u;
  const auto& list = lib.GetLangList();
  auto exact = list.Find(id);
  if (exact != list.end()) {
    effective = exact->value.key;
    return;
  }
  if (primary == 9) return;  // English needs no file: no fallback to another English
  for (const auto& entry : list) {
    if ((entry.key & 1023u) == primary) {
      effective = entry.value.key;
      return;
    }
  }
}

void CMultiLanguage::GetLanguage() {
  TString<wchar_t, 8> stored;
  theCfg.GetString(stored, nullptr, kSettingLanguage, kAuto);
  m_EffectiveName = stored;
  m_ConfigName = stored;
  ResolveAuto(m_LangLib, m_EffectiveName);
}

bool CMultiLanguage::LoadLanguage() {
  if (IsEnglishName(m_EffectiveName)) {
    m_LangLib.ClearTranslations();
    return true;
  }
  if (!IsValidLanguageName(m_EffectiveName.c_str())) return false;
  const TString<wchar_t, 8> folder = GetLanguageFolder();
  if (folder.IsEmpty()) return false;
  const TString<wchar_t, 8> file = FindLanguageFile(folder.c_str(), m_EffectiveName.c_str());
  if (file.IsEmpty()) return false;
  return m_LangLib.LoadLangFile(file.c_str());
}

bool CMultiLanguage::SelectLanguage(const wchar_t* name) {
  if (!name) name = L"";
  if (*name && !IsValidLanguageName(name)) {
    qCWarning(lcJXCore).noquote() << "Refused language name" << jxstr::ToQString(name);
    return false;
  }
  const CIStrW oldConfig = m_ConfigName;
  const CIStrW oldEffective = m_EffectiveName;
  m_ConfigName = name;
  m_EffectiveName = name;
  ResolveAuto(m_LangLib, m_EffectiveName);
  if (!LoadLanguage()) {
    if (m_ConfigName == kAuto) {
      // "Auto" is always a valid choice: without the resolved language's file, texts stay
      // English until the file is there.
      qCWarning(lcJXCore).noquote() << "Language" << jxstr::ToQString(m_EffectiveName)
                                    << "could not be loaded; texts stay English";
      m_LangLib.ClearTranslations();
    } else {
      qCWarning(lcJXCore).noquote()
          << "Language" << jxstr::ToQString(m_EffectiveName) << "could not be loaded; keeping"
          << jxstr::ToQString(oldEffective);
      m_ConfigName = oldConfig;
      m_EffectiveName = oldEffective;
      return false;
    }
  }
  theCfg.SetString(nullptr, kSettingLanguage, name);
  gJXCore.OnChangeLanguage();
  return true;
}

const wchar_t* CMultiLanguage::TranslateString(const wchar_t* text) const {
  return m_LangLib.Translate(text, true);
}

QString CMultiLanguage::TranslateQ(const QString& text) const {
  const std::wstring wide = text.toStdWString();
  const wchar_t* tr = m_LangLib.Translate(wide.c_str(), false);
  return tr ? QString::fromWCharArray(tr) : text;
}

TString<char, 8> CMultiLanguage::TranslateStringA(const char* text) const {
  if (!text) return TString<char, 8>();
  wchar_t wide[256] = {};
  AnsiToWide(text, wide, 256);
  wide[255] = 0;
  const wchar_t* tr = m_LangLib.Translate(wide, true);
  char narrow[256] = {};
  if (tr) WideToAnsi(tr, narrow, 256);
  narrow[255] = 0;
  return TString<char, 8>(narrow);
}

bool CMultiLanguage::CmpLanguage(const wchar_t* name, bool exact) const {
  if (exact) return m_EffectiveName.Compare(name ? name : L"") == 0;
  if (!name || m_EffectiveName.IsEmpty()) return false;
  if (!*name) return true;
  const QString hay = jxstr::ToQString(m_EffectiveName);
  // ASCII letters only are folded, as everywhere in the name comparisons.
  auto fold = [](QString s) {
    for (QChar& c : s)
      if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return s;
  };
  return fold(hay).contains(fold(jxstr::ToQString(name)));
}

const wchar_t* CMultiLanguage::GetLanguageName(bool configured) const {
  return configured ? m_ConfigName.c_str() : m_EffectiveName.c_str();
}

const char* CMultiLanguage::GetLanguageNameA(bool configured) {
  const wchar_t* wide = GetLanguageName(configured);
  char narrow[128];
  int n = 0;
  for (; n < 127 && wide[n]; ++n) narrow[n] = static_cast<char>(wide[n] & 0xFF);
  narrow[n] = 0;
  m_NarrowName = narrow;
  return m_NarrowName.c_str();
}

void CMultiLanguage::Release() { m_LangLib.Release(); }
