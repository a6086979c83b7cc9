#pragma once
// An 8-bit (ANSI) text file held as a list of lines. Blank lines are dropped when reading;
// every line is written with CR LF. UTF-16 files are refused.
#include <cstdint>
#include <string>

#include "CImageFile.h"
#include "TList.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CTXTFile : public CImageFile {
 public:
  CTXTFile();
  ~CTXTFile() override;

  // Opens read-only and reads every line; the file stays open. False for a missing file or one
  // that starts with the UTF-16 byte-order mark.
  bool Open(const wchar_t* path, QFile* handle = nullptr) override;
  // Closes the store and frees every line.
  void Close() override;

  // Appends the lines of the text; true.
  virtual bool LoadFromBuffer(const char* text, int64_t length);
  // Appends the lines of the text; returns the number of lines afterwards.
  virtual int32_t SetText(const char* text, int64_t length);
  // Writes every line followed by CR LF as the file's whole content, through a temporary file
  // and an atomic rename. False for a null or empty path or a failed write.
  virtual bool Save(const wchar_t* path);
  // Inserts text into the line at column; past the last line, appends it as a new line.
  virtual bool SetLineText(int32_t line, int32_t column, const char* text);
  // Replaces count characters at column (the range may reach the line's end); the result is
  // split into lines again where it holds line ends.
  virtual bool ReplaceLineText(int32_t line, int32_t column, const char* text, int32_t count);
  virtual bool AddLine(const char* text);
  // Frees every line and empties the list; 0.
  virtual int32_t DetachLines();
  // Moves position forward over empty lines; false when it reaches the end.
  virtual bool SkipEmptyLines(TListNode*& position);
  // Adds characters that end a line (at most 127 in all); returns the end of the set.
  virtual char* AddSeparators(const char* chars);

  // The text of a node of m_lstLines.
  static const char* LineText(TListNode* node) { return TList<char*>::Data(node); }

  char m_szSeparators[128];
  TList<char*> m_lstLines;  // owned, zero-terminated copies without line ends

  // The file text of the lines: each followed by CR LF.
  void BuildFileText(std::string& out) const;
};
