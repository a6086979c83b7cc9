#include "CINIFile.h"

#include <QByteArray>
#include <QString>
#include <cwchar>
#include <unordered_map>

#include "CodePage.h"
#include "QFileLayer.h"

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// [b, e) without spaces and tabs (and double quotes when asked) at both ends.
void Trim(const char*& b, const char*& e, bool quotes) {
  auto strip = [quotes](char c) { return IsBlank(c) || (quotes && c == '"'); };
  while (b < e && strip(*b)) ++b;
  while (e > b && strip(e[-1])) --e;
}

// ANSI bytes to wide text, at most kItemLimit characters.
// Every ANSI code page keeps ASCII as it is, so plain ASCII needs no codec.
std::wstring FromAnsi(const char* b, const char* e) {
  if (b >= e) return std::wstring();
  const char* p = b;
  while (p < e && static_cast<unsigned char>(*p) < 0x80) ++p;
  if (p == e) return std::wstring(b, e);  // e - b <= kItemLimit here
  std::wstring w = jxplatform::AnsiToWString(b, static_cast<int>(e - b));
  if (w.size() > static_cast<size_t>(CINIFile::kItemLimit)) w.resize(CINIFile::kItemLimit);
  return w;
}

// Wide text in the ANSI code page, cut on a character boundary to at most limit bytes.
QByteArray ToAnsi(const wchar_t* text, int limit) {
  if (limit <= 0 || !text || !*text) return QByteArray();
  const wchar_t* p = text;
  while (*p && static_cast<uint32_t>(*p) < 0x80) ++p;
  if (!*p) {
    QByteArray ascii;
    const int n = std::min(static_cast<int>(p - text), limit);
    ascii.resize(n);
    for (int i = 0; i < n; ++i) ascii[i] = static_cast<char>(text[i]);
    return ascii;
  }
  QByteArray all = jxplatform::WStringToAnsi(text);
  if (all.size() <= limit) return all;
  QByteArray out;
  for (const wchar_t* p = text; *p; ++p) {
    const QByteArray one = jxplatform::WStringToAnsi(p, 1);
    if (out.size() + one.size() > limit) break;
    out += one;
  }
  return out;
}

// A line end inside a name or value would start a new line in the file.
void AppendFlat(std::string& out, const QByteArray& bytes) {
  for (char c : bytes) out += (c == '\r' || c == '\n') ? ' ' : c;
}

std::wstring Flatten(const wchar_t* text) {
  std::wstring s = text ? text : L"";
  for (wchar_t& c : s)
    if (c == L'\r' || c == L'\n') c = L' ';
  return s;
}

// A section name with ASCII letters folded: the key of the parser's section index.
std::wstring Folded(const wchar_t* s) {
  std::wstring f = s ? s : L"";
  for (wchar_t& c : f)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + (L'a' - L'A'));
  return f;
}

bool NeedsQuotes(const wchar_t* v) {
  for (; v && *v; ++v)
    if (*v == L':' || *v == L';' || *v == L'\\' || *v == L'"') return true;
  return false;
}

}  // namespace

CINIFile::CINIFile() = default;

CINIFile::~CINIFile() { CINIFile::Clear(); }

bool CINIFile::Open(const wchar_t* path, QFile* handle) {
  CTXTFile::Close();
  if (!CTXTFile::Open(path, handle)) return false;  // what was read before stays
  Clear();
  Parse();
  return true;
}

bool CINIFile::LoadFromBuffer(const char* text, int64_t length) {
  // The lines are only the parser's input: drop those parsed before, so nothing counts twice.
  DetachLines();
  CTXTFile::SetText(text, length);
  Parse();
  return true;
}

INI_SECTION* CINIFile::FindSection(const wchar_t* name) {
  int index = 0;
  for (TListNode* n = m_lstSections.next; n != m_lstSections.head; n = n->next, ++index) {
    INI_SECTION& s = TList<INI_SECTION>::Data(n);
    if (s.name.Compare(name ? name : L"") == 0) {
      m_lstSections.cursorIndex = index;
      m_lstSections.cursorNode = n;
      return &s;
    }
  }
  return nullptr;
}

INI_ENTRY* CINIFile::FindKey(INI_SECTION* section, const wchar_t* key) {
  if (!section) return nullptr;
  for (INI_ENTRY& e : section->entries)
    if (e.key.Compare(key ? key : L"") == 0) return &e;
  return nullptr;
}

void CINIFile::Parse() {
  m_strCurSection.Empty();
  INI_SECTION* current = nullptr;  // the record of m_strCurSection, once looked up
  // The first section of each name, so that a file of many sections parses in linear time.
  std::unordered_map<std::wstring, INI_SECTION*> index;
  for (INI_SECTION& s : m_lstSections) index.emplace(Folded(s.name.c_str()), &s);
  for (const char* line : m_lstLines) {
    const char* b = line;
    const char* end = line + std::strlen(line);
    while (b < end && IsBlank(*b)) ++b;
    if (b == end || *b == ';') continue;
    if (*b == '[') {
      const char* nb = b + 1;
      const char* ne = static_cast<const char*>(std::memchr(nb, ']', end - nb));
      if (!ne) ne = end;
      if (ne - nb > kItemLimit) ne = nb + kItemLimit;
      Trim(nb, ne, false);
      m_strCurSection = FromAnsi(nb, ne).c_str();
      current = nullptr;
      continue;
    }
    const char* mark = b;
    while (mark < end && *mark != '=' && *mark != ';') ++mark;
    if (mark == end || *mark == ';') continue;
    const char* kb = b;
    const char* ke = mark;
    if (ke - kb > kItemLimit) ke = kb + kItemLimit;
    Trim(kb, ke, false);
    const char* vb = mark;
    while (vb < end && *vb == '=') ++vb;
    bool quoted = false;
    for (const char* p = vb; p < end; ++p)
      if (*p == ':' || *p == ';' || *p == '\\' || *p == '"') {
        quoted = true;
        break;
      }
    const char* ve = static_cast<const char*>(std::memchr(vb, ';', end - vb));
    if (!ve) ve = end;
    if (ve - vb > kItemLimit) ve = vb + kItemLimit;
    Trim(vb, ve, true);
    if (!current) {
      INI_SECTION*& slot = index[Folded(m_strCurSection.c_str())];
      if (!slot) {
        slot = AddSection(nullptr);
        slot->name = m_strCurSection;
      }
      current = slot;
    }
    INI_ENTRY& e = current->entries.AddTail(INI_ENTRY());
    e.key = FromAnsi(kb, ke).c_str();
    e.value = FromAnsi(vb, ve).c_str();
    e.quoted = quoted ? 1 : 0;
  }
}

void CINIFile::Clear() { m_lstSections.RemoveAll(); }

void CINIFile::BuildBytes(std::string& out) {
  // Each written line, CR LF included, stays within kItemLimit bytes.
  constexpr int kLineRoom = kItemLimit - 2;
  auto writeEntries = [&out](INI_SECTION& s) {
    for (INI_ENTRY& e : s.entries) {
      // An empty value is written as "key=" even when it was quoted.
      const bool quoted = e.quoted && !e.value.IsEmpty();
      const int quotes = quoted ? 2 : 0;
      const QByteArray key = ToAnsi(e.key.c_str(), std::min(kItemLimit, kLineRoom - 1 - quotes));
      const int room = std::min(kItemLimit, kLineRoom - key.size() - 1 - quotes);
      const QByteArray value = ToAnsi(e.value.c_str(), room);
      AppendFlat(out, key);
      out += '=';
      if (quoted) out += '"';
      AppendFlat(out, value);
      if (quoted) out += '"';
      out += "\r\n";
    }
  };
  for (INI_SECTION& s : m_lstSections)
    if (s.name.IsEmpty()) {
      writeEntries(s);
      break;
    }
  bool unnamedDone = false;
  for (INI_SECTION& s : m_lstSections) {
    if (s.name.IsEmpty() && !unnamedDone) {
      unnamedDone = true;
      continue;
    }
    out += '[';
    AppendFlat(out, ToAnsi(s.name.c_str(), kLineRoom - 2));
    out += "]\r\n";
    writeEntries(s);
  }
}

bool CINIFile::BuildText(TString<char, 4096>& out) {
  std::string text;
  BuildBytes(text);
  if (!text.empty()) out.Append(text.data(), static_cast<int>(text.size()));
  return true;
}

bool CINIFile::Save(const wchar_t* path) {
  std::string text;
  BuildBytes(text);
  const wchar_t* target = path ? path : m_szFileName;
  if (!target || !*target) return false;
  return WriteWholeFile(target, text.data(), static_cast<int64_t>(text.size()));
}

TString<wchar_t, 8>& CINIFile::GetString(TString<wchar_t, 8>& out, const wchar_t* section,
                                         const wchar_t* key, const wchar_t* defaultValue) {
  INI_ENTRY* e = FindKey(FindSection(section), key);
  if (e && !e->value.IsEmpty())
    out = e->value;
  else
    out = defaultValue ? defaultValue : L"";
  return out;
}

bool CINIFile::ReadString(const wchar_t* section, const wchar_t* key, wchar_t* out,
                          const wchar_t* defaultValue, int32_t size) {
  INI_ENTRY* e = FindKey(FindSection(section), key);
  const wchar_t* text = (e && !e->value.IsEmpty()) ? e->value.c_str() : defaultValue;
  if (out && size > 0) {
    size_t n = text ? std::wcslen(text) : 0;
    n = std::min(n, static_cast<size_t>(size - 1));
    if (n) std::wmemcpy(out, text, n);
    out[n] = 0;
  }
  return e != nullptr;
}

int32_t CINIFile::ReadInt(const wchar_t* section, const wchar_t* key, int32_t defaultValue) {
  INI_ENTRY* e = FindKey(FindSection(section), key);
  if (!e || e->value.IsEmpty()) return defaultValue;
  const wchar_t* p = e->value.c_str();
  const bool negative = *p == L'-';
  if (negative) ++p;
  if (*p < L'0' || *p > L'9') return defaultValue;
  uint32_t v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) v = v * 10u + static_cast<uint32_t>(*p - L'0');
  if (negative) v = 0u - v;
  return static_cast<int32_t>(v);
}

bool CINIFile::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  const std::wstring name = Flatten(section);
  const std::wstring k = Flatten(key);
  INI_SECTION* s = FindSection(name.c_str());
  if (!s) {
    s = AddSection(nullptr);
    s->name = name.c_str();
  }
  INI_ENTRY* e = FindKey(s, k.c_str());
  if (!e) {
    e = AddKey(s, nullptr);
    e->key = k.c_str();
  }
  if (value) {
    const std::wstring v = Flatten(value);
    e->value = v.c_str();
    if (NeedsQuotes(v.c_str())) e->quoted = 1;
  }
  return true;
}

INI_SECTION* CINIFile::AddSection(const INI_SECTION* section) {
  return section ? &m_lstSections.AddTail(*section) : &m_lstSections.AddTail(INI_SECTION());
}

INI_ENTRY* CINIFile::AddKey(INI_SECTION* section, const INI_ENTRY* entry) {
  if (!section) return nullptr;
  return entry ? &section->entries.AddTail(*entry) : &section->entries.AddTail(INI_ENTRY());
}
