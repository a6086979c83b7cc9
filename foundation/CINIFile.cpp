#include "CINIFile.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cwchar>

#include "CodePage.h"
#include "FoldedIndex.h"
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

// Appends the text in the ANSI code page, cut on a character boundary to at most limit bytes;
// returns the bytes appended. A line end becomes a blank: it would start a new line in the file.
int AppendAnsi(std::string& out, const wchar_t* text, int limit) {
  char ascii[CINIFile::kItemLimit];
  limit = std::min(limit, CINIFile::kItemLimit);
  int n = 0;
  for (const wchar_t* p = text; *p && n < limit; ++p, ++n) {
    if (static_cast<uint32_t>(*p) >= 0x80) {  // not plain ASCII: through the code page
      const QByteArray bytes = ToAnsi(text, limit);
      for (char c : bytes) out += (c == '\r' || c == '\n') ? ' ' : c;
      return bytes.size();
    }
    const char c = static_cast<char>(*p);
    ascii[n] = (c == '\r' || c == '\n') ? ' ' : c;
  }
  out.append(ascii, static_cast<size_t>(n));
  return n;
}

const CIStrW& SectionName(TListNode* n) { return TList<INI_SECTION>::Data(n).name; }
const CIStrW& EntryKey(TListNode* n) { return TList<INI_ENTRY>::Data(n).key; }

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

TListNode* CINIIndex::Find(TListNode* head, int32_t count, NameOf nameOf, const wchar_t* name,
                           int32_t* position) {
  if (m_count != count) Rebuild(head, count, nameOf);
  if (m_slots.empty()) return nullptr;
  const uint32_t hash = static_cast<uint32_t>(jxstr::FoldedHash(name));
  const size_t mask = m_slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = m_slots[i];
    if (!slot.node) return nullptr;
    if (slot.hash == hash && nameOf(slot.node).Compare(name ? name : L"") == 0) {
      if (position) *position = slot.position;
      return slot.node;
    }
  }
}

void CINIIndex::Appended(TListNode* node, int32_t count, NameOf nameOf) {
  if (m_count != count - 1) return;  // not built, or out of date: the next look-up builds it
  Insert(node, count - 1, nameOf);
  m_count = count;
}

void CINIIndex::Reset() {
  m_slots.clear();
  m_used = 0;
  m_count = -1;
}

void CINIIndex::Rebuild(TListNode* head, int32_t count, NameOf nameOf) {
  Reset();
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(count)) size *= 2;
  m_slots.assign(size, Slot{0, 0, nullptr});
  int32_t position = 0;
  for (TListNode* n = head->next; n != head; n = n->next) Insert(n, position++, nameOf);
  m_count = count;
}

void CINIIndex::Insert(TListNode* node, int32_t position, NameOf nameOf) {
  if (2 * static_cast<size_t>(m_used + 1) > m_slots.size())
    jxstr::Rehash(m_slots, std::max<size_t>(16, 2 * m_slots.size()), Slot{0, 0, nullptr},
                  [](const Slot& s) { return s.node != nullptr; });
  const CIStrW& name = nameOf(node);
  const uint32_t hash = static_cast<uint32_t>(jxstr::FoldedHash(name.c_str()));
  const size_t mask = m_slots.size() - 1;
  size_t i = hash & mask;
  for (; m_slots[i].node; i = (i + 1) & mask)
    if (m_slots[i].hash == hash && nameOf(m_slots[i].node).Compare(name.c_str()) == 0)
      return;  // an earlier element of the name answers
  m_slots[i] = Slot{hash, position, node};
  ++m_used;
}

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
  int32_t position = 0;
  TListNode* n =
      m_sectionIndex.Find(m_lstSections.head, m_lstSections.count, SectionName, name, &position);
  if (!n) return nullptr;
  m_lstSections.cursorIndex = position;
  m_lstSections.cursorNode = n;
  return &TList<INI_SECTION>::Data(n);
}

INI_ENTRY* CINIFile::FindKey(INI_SECTION* section, const wchar_t* key) {
  if (!section) return nullptr;
  TList<INI_ENTRY>& entries = section->entries;
  TListNode* n = section->keyIndex.Find(entries.head, entries.count, EntryKey, key);
  return n ? &TList<INI_ENTRY>::Data(n) : nullptr;
}

void CINIFile::Parse() {
  m_strCurSection.Empty();
  INI_SECTION* current = nullptr;  // the record of m_strCurSection, once looked up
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
    // One pass: whether the rest of the line holds a character that asks for quotes, and
    // where its first ";" is.
    bool quoted = false;
    const char* semi = nullptr;
    for (const char* p = vb; p < end; ++p) {
      const char c = *p;
      if (c == ':' || c == '\\' || c == '"') {
        quoted = true;
      } else if (c == ';') {
        quoted = true;
        semi = p;
        break;
      }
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
      ve = semi ? semi : end;
      if (ve - vb > kItemLimit) ve = vb + kItemLimit;
      Trim(vb, ve, true);
    }
    if (!current) {
      current = FindSection(m_strCurSection.c_str());
      if (!current) current = AppendSection(m_strCurSection.c_str());
    }
    TList<INI_ENTRY>& entries = current->entries;
    INI_ENTRY& e = entries.AddTail(INI_ENTRY());
    AssignParsed(e.key, kb, ke);
    AssignParsed(e.value, vb, ve);
    e.quoted = quoted ? 1 : 0;
    current->keyIndex.Appended(entries.prev, entries.count, EntryKey);
  }
}

void CINIFile::Clear() {
  m_lstSections.RemoveAll();
  m_sectionIndex.Reset();
  m_parsedText.clear();
  m_parsedRoom = 0;
}

void CINIFile::AssignParsed(TString<wchar_t, 8>& out, const char* b, const char* e) {
  if (b == e) {
    out = L"";
    return;
  }
  std::wstring converted;
  const wchar_t* wide = nullptr;
  size_t n = static_cast<size_t>(e - b);  // at most kItemLimit here
  for (const char* p = b; p < e; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) {
      converted = FromAnsi(b, e);
      wide = converted.c_str();
      n = converted.size();
      break;
    }
  constexpr size_t kBlock = 16384;  // characters; a name or value takes at most 1024
  if (m_parsedRoom < n + 1) {
    m_parsedText.emplace_back(new wchar_t[kBlock]);
    m_parsedRoom = kBlock;
  }
  wchar_t* text = m_parsedText.back().get() + (kBlock - m_parsedRoom);
  m_parsedRoom -= n + 1;
  if (wide)
    std::wmemcpy(text, wide, n);
  else
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<wchar_t>(b[i]);
  text[n] = 0;
  out.Empty();
  out.buffer = text;
  out.length = static_cast<int32_t>(n);
  out.capacity = 0;
}

void CINIFile::BuildBytes(std::string& out) {
  // Each written line, CR LF included, stays within kItemLimit bytes.
  constexpr int kLineRoom = kItemLimit - 2;
  auto writeEntries = [&out](INI_SECTION& s) {
    for (INI_ENTRY& e : s.entries) {
      // An empty value is written as "key=" even when it was quoted; any other value goes
      // between quotes when its flag says so or when it would not read back without them.
      bool quoted = !e.value.IsEmpty() && (e.quoted || MustQuote(e.value.c_str()));
      const size_t line = out.size();
      for (;;) {
        const int quotes = quoted ? 2 : 0;
        const int key =
            AppendAnsi(out, e.key.c_str(), std::min(kItemLimit, kLineRoom - 1 - quotes));
        out += '=';
        if (quoted) out += '"';
        const size_t value = out.size();
        AppendAnsi(out, e.value.c_str(), std::min(kItemLimit, kLineRoom - key - 1 - quotes));
        // A value cut to the line's room may end in a blank: then it needs the quotes too.
        if (!quoted && MustQuote(out.data() + value, out.size() - value)) {
          out.resize(line);
          quoted = true;
          continue;
        }
        if (quoted) out += '"';
        out += "\r\n";
        break;
      }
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
    AppendAnsi(out, s.name.c_str(), kLineRoom - 2);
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
  if (!s) s = AppendSection(section);
  INI_ENTRY* e = FindKey(s, key);
  if (!e) e = AppendEntry(s, key);
  if (value) {
    e->value = value;
    if (NeedsQuotes(value)) e->quoted = 1;
  }
  return true;
}

INI_SECTION* CINIFile::AddSection(const INI_SECTION* section) {
  INI_SECTION* s =
      section ? &m_lstSections.AddTail(*section) : &m_lstSections.AddTail(INI_SECTION());
  m_sectionIndex.Appended(m_lstSections.prev, m_lstSections.count, SectionName);
  return s;
}

INI_ENTRY* CINIFile::AddKey(INI_SECTION* section, const INI_ENTRY* entry) {
  if (!section) return nullptr;
  TList<INI_ENTRY>& entries = section->entries;
  INI_ENTRY* e = entry ? &entries.AddTail(*entry) : &entries.AddTail(INI_ENTRY());
  section->keyIndex.Appended(entries.prev, entries.count, EntryKey);
  return e;
}

INI_SECTION* CINIFile::AppendSection(const wchar_t* name) {
  INI_SECTION record;
  record.name = name;
  return AddSection(&record);
}

INI_ENTRY* CINIFile::AppendEntry(INI_SECTION* section, const wchar_t* key) {
  TList<INI_ENTRY>& entries = section->entries;
  INI_ENTRY& e = entries.AddTail(INI_ENTRY());
  e.key = key;
  section->keyIndex.Appended(entries.prev, entries.count, EntryKey);
  return &e;
}
