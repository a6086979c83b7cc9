#pragma once
// The two tables behind the user-interface languages: the translation table of the language in
// use (English text -> translation, keys compared without regard to ASCII case) and the
// language list (LANGID -> English name and local name).
//
// Language folder, beside the host program:
//   Language/Language.lst   lines "Name|LocalName|LANGID-in-hex"
//   Language/<Name>.txt     pairs of lines: English text, then its translation
// Both are UTF-16LE text with a byte-order mark.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TList.h"
#include "TMap.h"
#include "TString.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CLangLib {
 public:
  // The translation table of one language file: the text of its pairs in blocks of its own,
  // and an index from each source (ASCII case folded) to its translation, open addressing
  // over one array. A language file is read once and only looked up afterwards: building an
  // ordered map of case-folded strings beside the index cost about half of what reading the
  // language took at a host's start-up, and nothing needs the pairs in order.
  class JXCORE_EXPORT TranslationTable {
   public:
    TranslationTable() = default;
    TranslationTable(const TranslationTable& other);
    TranslationTable& operator=(const TranslationTable&) = delete;
    // Room for pairs pairs of chars characters in all (terminators included): Add then needs
    // no further allocation.
    void Reserve(size_t pairs, size_t chars);
    // Adds a pair unless an equal source (ASCII case ignored) is there; the first one wins.
    void Add(const wchar_t* source, const wchar_t* translation);
    // The translation of source, or null.
    const wchar_t* Find(const wchar_t* source) const;
    int GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }

   private:
    struct Slot {
      uint64_t hash;          // of the folded source
      const wchar_t* source;  // null: a free slot
      size_t length;          // of the source
      const wchar_t* translation;
    };
    wchar_t* Store(const wchar_t* text, size_t length);
    void Grow(size_t size);

    std::vector<std::unique_ptr<wchar_t[]>> m_Text;  // the pairs' text, 0-terminated
    size_t m_Room = 0;                               // characters left in the last block
    std::vector<Slot> m_Slots;                       // a power of two, at most half full
    int m_Count = 0;
  };
  using LanguageList = TMap<uint32_t, TStringPairW>;

  CLangLib();
  CLangLib(const CLangLib& other);
  CLangLib& operator=(const CLangLib& other);
  virtual ~CLangLib();

  // Replaces the language list from the file; false (and an empty list) when the file cannot be
  // read as UTF-16LE text with a byte-order mark. Malformed lines are skipped one by one; the
  // first line for a LANGID wins.
  bool LoadLangList(const wchar_t* path);
  // Reads a translation file into a new table and makes it current. False when the file cannot
  // be read as UTF-16LE text with a byte-order mark; the current table then stays as it was.
  // A blank translation line ends its pair without shifting the pairs after it.
  bool LoadLangFile(const wchar_t* path);
  // Makes an empty table current (every text stays English).
  void ClearTranslations();
  // The translation of text; when there is none, text itself when giveBack, else null.
  // The result stays valid until Release: tables replaced by a later load are kept until then,
  // so a worker thread may go on reading while the GUI thread switches languages.
  const wchar_t* Translate(const wchar_t* text, bool giveBack) const;
  // The first entry of the language list, in ascending LANGID order, whose name equals name
  // exactly (character by character); null when none does.
  const TStringPairW* FindLangEntry(const wchar_t* name) const;
  // A name that can only be the base name of a file in the language folder: not empty, no "/"
  // or "\\", and no leading "." (so neither "." nor ".." nor a hidden file).
  static bool IsBareName(const wchar_t* name);
  // Empties list, then appends the base name (without folder and extension) of every file that
  // matches pattern ("<folder>/Language/*.txt"), in name order. Returns the number of names.
  int ScanLangFolder(const wchar_t* pattern, TList<TString<wchar_t, 8>>& list);
  // Empties both tables and frees every table kept for readers.
  void Release();

  const LanguageList& GetLangList() const { return m_LangList; }
  // Entries of the current translation table.
  int GetTranslationCount() const;

  // Reads a UTF-16LE file with a byte-order mark into lines as the line files split them: CR, LF
  // and NUL end a line and any run of them is one break, so blank lines do not appear (a break
  // at the very start gives one empty first line). False for a missing file, a file without the
  // little-endian byte-order mark or an odd number of bytes. Surrogate pairs become one
  // character.
  static bool ReadUtf16Lines(const wchar_t* path, std::vector<std::wstring>& lines);

 private:
  void SetCurrent(std::unique_ptr<TranslationTable> table);

  std::atomic<const TranslationTable*> m_pTable;            // the current table, never null
  std::vector<std::unique_ptr<TranslationTable>> m_Tables;  // current table last; older ones kept
  LanguageList m_LangList;
};
