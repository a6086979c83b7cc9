#include "CINIFile.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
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

// A section name with ASCII letters folded: the key of the parser's section index.
std::wstring Folded(const wchar_t* s) {
  std::wstring f = s ? s : L"";
  for (wchar_t& c : f)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + (L'a' - L'A'));
  return f;
}

// The test that parsing applies to a value's text, for the values WriteString sets.
bool NeedsQuotes(const wchar_t* v) {
  for (; v && *v; ++v)
    if (*v == L':' || *v == L';' || *v == L'\\' || *v == L'"') return true;
  return false;
}

// A value that would not read back as it is without its quotes: a ";" (a comment), blanks or
// quotes at either end (trimmed), a leading "=" (skipped after the key's own "="). The same
// test on wide text and on the written bytes (ANSI code pages keep these characters as they
// are, and no multi-byte character holds them).
template <typename C>
bool MustQuote(const C* v, size_t n) {
  if (n == 0) return false;
  const C first = v[0], last = v[n - 1];
  auto blank = [](C c) { return c == C(' ') || c == C('\t'); };
  if (blank(first) || blank(last) || first == C('"') || last == C('"') || first == C('='))
    return true;
  return std::find(v, v + n, C(';')) != v + n;
}
bool MustQuote(const QByteArray& v) {
  return MustQuote(v.constData(), static_cast<size_t>(v.size()));
}
bool MustQuote(const wchar_t* v) { return MustQuote(v, std::wcslen(v)); }

// The end of a quoted value that starts at open (a double quote): the first later double quote
// followed by nothing but blanks up to the end of the line or a ";". Null when there is none.
const char* ClosingQuote(const char* open, const char* end) {
  for (const char* q = open + 1; q < end; ++q) {
    if (*q != '"') continue;
    const char* r = q + 1;
    while (r < end && IsBlank(*r)) ++r;
    if (r == end || *r == ';') return q;
  }
  return nullptr;
}

template <typename P>
bool HasAny(const wchar_t* s, P pred) {
  for (; s && *s; ++s)
    if (pred(*s)) return true;
  return false;
}

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }
bool IsBlankW(wchar_t c) { return c == L' ' || c == L'\t'; }
bool BlankAtAnEnd(const wchar_t* s) {
  if (!s || !*s) return false;
  return IsBlankW(s[0]) || IsBlankW(s[std::wcslen(s) - 1]);
}

// Names and values that a file cannot hold: they would read back as something else.
bool SectionFits(const wchar_t* name) {
  return !HasAny(name, [](wchar_t c) { return c == L']' || IsLineEnd(c); }) && !BlankAtAnEnd(name);
}
bool KeyFits(const wchar_t* key) {
  return !HasAny(key, [](wchar_t c) { return c == L'=' || c == L';' || IsLineEnd(c); }) &&
         !BlankAtAnEnd(key) && !(key && key[0] == L'[');
}
// A value is written between quotes when it needs them; inside, a double quote followed by
// blanks and a ";" would end it early.
bool ValueFits(const wchar_t* value) {
  if (HasAny(value, IsLineEnd)) return false;
  for (const wchar_t* p = value; p && *p; ++p) {
    if (*p != L'"') continue;
    const wchar_t* r = p + 1;
    while (IsBlankW(*r)) ++r;
    if (*r == L';') return false;
  }
  return true;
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
    const char* open = vb;
    while (open < end && IsBlank(*open)) ++open;
    const char* close = (open < end && *open == '"') ? ClosingQuote(open, end) : nullptr;
    const char* ve;
    if (close) {
      // Between the outer pair of quotes everything counts, a ";" and inner quotes included.
      vb = open + 1;
      ve = close;
      if (ve - vb > kItemLimit) ve = vb + kItemLimit;
    } else {
      ve = static_cast<const char*>(std::memchr(vb, ';', end - vb));
      if (!ve) ve = end;
      if (ve - vb > kItemLimit) ve = vb + kItemLimit;
      Trim(vb, ve, true);
    }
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
      // An empty value is written as "key=" even when it was quoted; any other value goes
      // between quotes when its flag says so or when it would not read back without them.
      bool quoted = !e.value.IsEmpty() && (e.quoted || MustQuote(e.value.c_str()));
      QByteArray key, value;
      for (;;) {
        const int quotes = quoted ? 2 : 0;
        key = ToAnsi(e.key.c_str(), std::min(kItemLimit, kLineRoom - 1 - quotes));
        value = ToAnsi(e.value.c_str(), std::min(kItemLimit, kLineRoom - key.size() - 1 - quotes));
        // A value cut to the line's room may end in a blank: then it needs the quotes too.
        if (quoted || !MustQuote(value)) break;
        quoted = true;
      }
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
  if (!SectionFits(section) || !KeyFits(key) || !ValueFits(value)) return false;
  if (!section) section = L"";
  if (!key) key = L"";
  INI_SECTION* s = FindSection(section);
  if (!s) {
    s = AddSection(nullptr);
    s->name = section;
  }
  INI_ENTRY* e = FindKey(s, key);
  if (!e) {
    e = AddKey(s, nullptr);
    e->key = key;
  }
  if (value) {
    e->value = value;
    if (NeedsQuotes(value)) e->quoted = 1;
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
