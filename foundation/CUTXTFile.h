#pragma once
// A UTF-16 little-endian text file (with byte-order mark) held as a list of wide lines.
// Blank lines are dropped when reading; every line is written with CR LF. Characters beyond
// the BMP are one wide character in a line and a surrogate pair in the file; an unpaired
// surrogate unit is kept as it stands, so reading and saving keeps such files byte for byte.
#include <cstdint>

#include "CImageFile.h"
#include "TList.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CUTXTFile : public CImageFile {
 public:
  CUTXTFile();
  ~CUTXTFile() override;

  // Opens read-only and reads every line; the file stays open. False for a missing file or one
  // without the UTF-16 little-endian byte-order mark.
  bool Open(const wchar_t* path, QFile* handle = nullptr) override;
  void Close() override;

  // text is UTF-16 little-endian, length in bytes; a leading byte-order mark is skipped.
  virtual bool LoadFromBuffer(const void* text, int64_t length);
  // text is UTF-16 little-endian, length in bytes; returns the number of lines afterwards.
  virtual int32_t SetText(const void* text, int64_t length);
  // Writes the byte-order mark and every line followed by CR LF, through a temporary file and
  // an atomic rename.
  virtual bool Save(const wchar_t* path);
  virtual bool SetLineText(int32_t line, int32_t column, const wchar_t* text);
  virtual bool ReplaceLineText(int32_t line, int32_t column, const wchar_t* text, int32_t count);
  virtual bool AddLine(const wchar_t* text);
  virtual int32_t DetachLines();
  virtual bool SkipEmptyLines(TListNode*& position);
  virtual wchar_t* AddSeparators(const wchar_t* chars);

  static const wchar_t* LineText(TListNode* node) { return TList<wchar_t*>::Data(node); }

  wchar_t m_szSeparators[128];
  TList<wchar_t*> m_lstLines;  // owned, zero-terminated copies without line ends
};
