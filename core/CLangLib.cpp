#include "CLangLib.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cwchar>

#include "FoldedIndex.h"
#include "PathHelpers.h"
#include "QFileLayer.h"

namespace {

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

CLangLib::TranslationTable::TranslationTable(const TranslationTable& other) {
  size_t chars = 0;
  for (const Slot& s : other.m_Slots)
    if (s.source) chars += s.length + std::wcslen(s.translation) + 2;
  Reserve(static_cast<size_t>(other.m_Count), chars);
  for (const Slot& s : other.m_Slots)
    if (s.source) Add(s.source, s.translation);
}

void CLangLib::TranslationTable::Reserve(size_t pairs, size_t chars) {
  size_t size = 16;
  while (size < 2 * pairs) size *= 2;
  if (size > m_Slots.size()) Grow(size);
  if (chars > m_Room) {
    m_Text.emplace_back(new wchar_t[chars]);
    m_Room = chars;
  }
}

wchar_t* CLangLib::TranslationTable::Store(const wchar_t* text, size_t length) {
  if (m_Room < length + 1) {
    const size_t block = std::max<size_t>(length + 1, 16384);
    m_Text.emplace_back(new wchar_t[block]);
    m_Room = block;
  }
  // Blocks are filled from their end: the room left is the offset of the next text.
  wchar_t* out = m_Text.back().get() + (m_Room - length - 1);
  m_Room -= length + 1;
  std::wmemcpy(out, text, length);
  out[length] = 0;
  return out;
}

void CLangLib::TranslationTable::Grow(size_t size) {
  jxstr::Rehash(m_Slots, size, Slot{0, nullptr, 0, nullptr},
                [](const Slot& s) { return s.source != nullptr; });
}

void CLangLib::TranslationTable::Add(const wchar_t* source, const wchar_t* translation) {
  if (2 * static_cast<size_t>(m_Count + 1) > m_Slots.size())
    Grow(std::max<size_t>(16, 2 * m_Slots.size()));
  size_t length = 0;
  const uint64_t hash = jxstr::FoldedHash(source, &length);
  const size_t mask = m_Slots.size() - 1;
  size_t i = hash & mask;
  for (; m_Slots[i].source; i = (i + 1) & mask) {
    const Slot& s = m_Slots[i];
    if (s.hash == hash && s.length == length && jxstr::Compare(s.source, source, true) == 0) return;
  }
  const wchar_t* storedSource = Store(source, length);
  m_Slots[i] = Slot{hash, storedSource, length, Store(translation, std::wcslen(translation))};
  ++m_Count;
}

const wchar_t* CLangLib::TranslationTable::Find(const wchar_t* source) const {
  if (m_Slots.empty()) return nullptr;
  size_t length = 0;
  const uint64_t hash = jxstr::FoldedHash(source, &length);
  const size_t mask = m_Slots.size() - 1;
  for (size_t i = hash & mask; m_Slots[i].source; i = (i + 1) & mask) {
    const Slot& s = m_Slots[i];
    if (s.hash == hash && s.length == length && jxstr::Compare(s.source, source, true) == 0)
      return s.translation;
  }
  return nullptr;
}

CLangLib::CLangLib() : m_pTable(nullptr) { SetCurrent(std::make_unique<TranslationTable>()); }

CLangLib::CLangLib(const CLangLib& other) : m_pTable(nullptr) {
  SetCurrent(std::make_unique<TranslationTable>(*other.m_pTable.load(std::memory_order_acquire)));
  m_LangList = other.m_LangList;
}

CLangLib& CLangLib::operator=(const CLangLib& other) {
  if (this == &other) return *this;
  SetCurrent(std::make_unique<TranslationTable>(*other.m_pTable.load(std::memory_order_acquire)));
  m_LangList = other.m_LangList;
  return *this;
}

CLangLib::~CLangLib() {
  m_pTable.store(nullptr);
  m_Tables.clear();
  m_LangList.RemoveAll();
}

void CLangLib::SetCurrent(std::unique_ptr<TranslationTable> table) {
  const TranslationTable* raw = table.get();
  m_Tables.push_back(std::move(table));
  m_pTable.store(raw, std::memory_order_release);
}

bool CLangLib::ReadUtf16Lines(const wchar_t* path, std::vector<std::wstring>& lines) {
  lines.clear();
  QFile file(WidePathToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  if (static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xFE)
    return false;
  // Surrogate pairs become one character.
  const std::wstring text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                         (bytes.size() - 2) / 2)
          .toStdWString();
  std::wstring line;
  bool inBreak = false;  // the last character was a line end
  for (const wchar_t c : text) {
    if (c == L'\r' || c == L'\n' || c == 0) {
      if (!inBreak) lines.push_back(line);
      line.clear();
      inBreak = true;
      continue;
    }
    line.push_back(c);
    inBreak = false;
  }
  if (!line.empty()) lines.push_back(line);
  return true;
}

bool CLangLib::LoadLangList(const wchar_t* path) {
  m_LangList.RemoveAll();
  std::vector<std::wstring> lines;
  if (!ReadUtf16Lines(path, lines)) return false;
  for (const std::wstring& line : lines) {
    const size_t bar1 = line.find(L'|');
    if (line.empty() || bar1 == std::wstring::npos || bar1 + 1 >= line.size()) continue;
    const size_t bar2 = line.find(L'|', bar1 + 1);
    if (bar2 == std::wstring::npos) continue;
    const std::wstring name = line.substr(0, bar1);
    std::wstring local = line.substr(bar1 + 1, bar2 - bar1 - 1);
    if (local.empty()) local = name;
    // The name is also a file name in the language folder: it must not leave it.
    if (!IsBareName(name.c_str())) continue;
    size_t pos = bar2 + 1;
    if (pos + 1 < line.size() && line[pos] == L'0' &&
        (line[pos + 1] == L'x' || line[pos + 1] == L'X'))
      pos += 2;
    uint32_t id = 0;
    int digits = 0;
    for (; pos < line.size() && HexValue(line[pos]) >= 0; ++pos, ++digits)
      id = (id << 4) | static_cast<uint32_t>(HexValue(line[pos]));
    if (digits == 0 || digits > 8) continue;
    if (m_LangList.Find(id) != m_LangList.end()) continue;  // the first line for a LANGID wins
    const TStringPairW pair(name.c_str(), local.c_str());
    m_LangList.Insert(id, &pair);
  }
  return true;
}

bool CLangLib::LoadLangFile(const wchar_t* path) {
  std::vector<std::wstring> lines;
  if (!ReadUtf16Lines(path, lines)) return false;
  auto table = std::make_unique<TranslationTable>();
  size_t chars = 0;
  for (const std::wstring& line : lines) chars += line.size() + 1;
  table->Reserve(lines.size() / 2, chars);
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].empty()) {  // only the first line can be empty
      ++i;
      continue;
    }
    if (i + 1 >= lines.size()) break;  // a lone source line at the end
    const std::wstring& source = lines[i];
    const std::wstring& translation = lines[i + 1];
    i += 2;
    // A translation line starting with ";" leaves the text untranslated.
    if (translation.empty() || translation[0] == L';') continue;
    // The first pair for a source wins.
    table->Add(source.c_str(), translation.c_str());
  }
  SetCurrent(std::move(table));
  return true;
}

void CLangLib::ClearTranslations() {
  if (m_pTable.load(std::memory_order_acquire)->IsEmpty()) return;
  SetCurrent(std::make_unique<TranslationTable>());
}

const wchar_t* CLangLib::Translate(const wchar_t* text, bool giveBack) const {
  if (!text) return giveBack ? text : nullptr;
  const TranslationTable* table = m_pTable.load(std::memory_order_acquire);
  if (table && !table->IsEmpty()) {
    if (const wchar_t* tr = table->Find(text)) return tr;
  }
  return giveBack ? text : nullptr;
}

bool CLangLib::IsBareName(const wchar_t* name) {
  if (!name || !*name) return false;
  if (name[0] == L'.') return false;  // ".", ".." and hidden files
  for (const wchar_t* p = name; *p; ++p)
    if (*p == L'/' || *p == L'\\') return false;
  return true;
}

const TStringPairW* CLangLib::FindLangEntry(const wchar_t* name) const {
  if (!name) return nullptr;
  for (const auto& entry : m_LangList)
    if (std::wcscmp(entry.value.key.c_str(), name) == 0) return &entry.value;
  return nullptr;
}

namespace {
int32_t CollectName(const wchar_t* path, int64_t size, void* context) {
  if (size < 0) return 2;  // a folder: neither counted nor entered
  const wchar_t* name = GetPathFileName(path);
  if (!name) return 2;
  const wchar_t* dot = std::wcsrchr(name, L'.');
  const int n = dot ? static_cast<int>(dot - name) : -1;
  static_cast<TList<TString<wchar_t, 8>>*>(context)->AddTail(TString<wchar_t, 8>(name, n));
  return 0;
}
}  // namespace

int CLangLib::ScanLangFolder(const wchar_t* pattern, TList<TString<wchar_t, 8>>& list) {
  list.RemoveAll();
  if (!pattern) return 0;
  int32_t stop = 0;
  EnumFolderFiles(pattern, CollectName, &list, false, &stop, false, nullptr);
  return list.count;
}

void CLangLib::Release() {
  // Callers make sure no thread translates any more; every kept table goes now.
  std::vector<std::unique_ptr<TranslationTable>> old;
  old.swap(m_Tables);
  SetCurrent(std::make_unique<TranslationTable>());
  m_LangList.RemoveAll();
}

int CLangLib::GetTranslationCount() const {
  return m_pTable.load(std::memory_order_acquire)->GetCount();
}
