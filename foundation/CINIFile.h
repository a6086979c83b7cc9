#pragma once
// INI text: sections in square brackets holding key=value entries, read from and written in
// the ANSI code page with CR LF line ends. Sections and keys compare without regard to ASCII
// case; a look-up takes the first match.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CTXTFile.h"
#include "TList.h"
#include "TString.h"
#include "jxcore_export.h"

// Finds the first element of a name (ASCII case folded) in a list of sections or entries in
// constant time. It is built at the first look-up, and the additions CINIFile makes keep it
// current. A list whose element count changed in another way (appended to or emptied on the
// list itself) is indexed again at its next look-up; a name changed in place, or a list
// emptied and refilled to the same count outside CINIFile, is not seen.
class JXCORE_EXPORT CINIIndex {
 public:
  using NameOf = const CIStrW& (*)(TListNode* node);

  CINIIndex() = default;
  // An index describes its own list: a copy starts empty and is built at its first look-up.
  CINIIndex(const CINIIndex&) {}
  CINIIndex& operator=(const CINIIndex&) {
    Reset();
    return *this;
  }

  // The first node of the list (head: its sentinel) whose name equals name, or null;
  // position receives its index in the list.
  TListNode* Find(TListNode* head, int32_t count, NameOf nameOf, const wchar_t* name,
                  int32_t* position = nullptr);
  // The node just appended as the last of count elements.
  void Appended(TListNode* node, int32_t count, NameOf nameOf);
  void Reset();

 private:
  struct Slot {
    uint32_t hash;
    int32_t position;
    TListNode* node;  // null: a free slot
  };
  void Rebuild(TListNode* head, int32_t count, NameOf nameOf);
  void Insert(TListNode* node, int32_t position, NameOf nameOf);

  std::vector<Slot> m_slots;  // open addressing, a power of two, at most half full
  int32_t m_used = 0;
  int32_t m_count = -1;  // elements of the list indexed; -1: not built
};

struct JXCORE_EXPORT INI_ENTRY {
  CIStrW key;
  CVauleStrW value;
  uint8_t quoted = 0;  // write the value between double quotes
};

struct JXCORE_EXPORT INI_SECTION {
  CIStrW name;  // empty: the unnamed section before the first header
  TList<INI_ENTRY> entries;
  CINIIndex keyIndex;  // the first entry of each key
};

class JXCORE_EXPORT CINIFile : public CTXTFile {
 public:
  static constexpr int kItemLimit = 1023;  // bytes of a name, key, value or written line

  CINIFile();
  ~CINIFile() override;

  // Reads the file and makes its sections the content (what an earlier Open or WriteString
  // left is replaced, so reading a changed file again gives its new values). A file that cannot
  // be read leaves the content as it was.
  bool Open(const wchar_t* path, QFile* handle = nullptr) override;
  // Parses the text (e.g. from the network) and adds its sections to what is there; true.
  bool LoadFromBuffer(const char* text, int64_t length) override;
  // Writes the whole text to path, or to the file as opened when path is null, through a
  // temporary file and an atomic rename. False when it cannot be written.
  bool Save(const wchar_t* path) override;

  // Appends the INI text to out; true.
  virtual bool BuildText(TString<char, 4096>& out);
  // Parses the lines of the text file part into sections and entries.
  virtual void Parse();
  // Frees every section and entry.
  virtual void Clear();

  // The value when it exists and is not empty, else a copy of the default; returns out.
  TString<wchar_t, 8>& GetString(TString<wchar_t, 8>& out, const wchar_t* section,
                                 const wchar_t* key, const wchar_t* defaultValue);
  // Copies the value (or the default when it is missing or empty) into out, which holds size
  // characters (terminator included; longer values are cut). True when the key exists.
  bool ReadString(const wchar_t* section, const wchar_t* key, wchar_t* out,
                  const wchar_t* defaultValue, int32_t size = kItemLimit + 1);
  // An optional "-" and leading decimal digits; otherwise the default.
  int32_t ReadInt(const wchar_t* section, const wchar_t* key, int32_t defaultValue);
  // Sets the value, adding the section and the key when missing; a null value leaves an
  // existing value as it is. Changes only the model; Save writes it (a value between quotes
  // whenever it would not read back without them). Refuses, changing nothing, what a file
  // cannot give back: a line end anywhere, "]" in a section name, "=" or ";" in a key or a key
  // that starts with "[", blanks at either end of a name, and a value holding a double quote
  // followed by blanks and a ";" (it would end the quoted value).
  bool WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
  // Appends a copy of the record (or an empty unnamed one). Look-ups know a record by the name
  // it had when it was added.
  INI_SECTION* AddSection(const INI_SECTION* section);
  INI_ENTRY* AddKey(INI_SECTION* section, const INI_ENTRY* entry);

  // The first section / entry of that name, or null.
  INI_SECTION* FindSection(const wchar_t* name);
  static INI_ENTRY* FindKey(INI_SECTION* section, const wchar_t* key);

  CIStrW m_strCurSection;
  TList<INI_SECTION> m_lstSections;

 protected:
  void BuildBytes(std::string& out);

 private:
  INI_SECTION* AppendSection(const wchar_t* name);
  static INI_ENTRY* AppendEntry(INI_SECTION* section, const wchar_t* key);
  // Sets out to the ANSI bytes [b, e) as wide text held in m_parsedText.
  void AssignParsed(TString<wchar_t, 8>& out, const char* b, const char* e);

  CINIIndex m_sectionIndex;  // the first section of each name
  // The text of parsed keys and values, which their strings borrow (capacity 0: never freed or
  // written through them; a change gives the string its own buffer). Freed by Clear.
  std::vector<std::unique_ptr<wchar_t[]>> m_parsedText;
  size_t m_parsedRoom = 0;  // characters left in the last block
};
