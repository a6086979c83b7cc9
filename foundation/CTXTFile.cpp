#include "CTXTFile.h"

#include <memory>
#include <new>

#include "private/LineList.h"

CTXTFile::CTXTFile() { std::strcpy(m_szSeparators, "\r\n"); }

CTXTFile::~CTXTFile() { CTXTFile::Close(); }

bool CTXTFile::Open(const wchar_t* path, QFile* handle) {
  if (!CImageFile::Open(path, handle)) return false;
  const int64_t size = m_nSize;
  std::unique_ptr<char[]> buf(new (std::nothrow) char[size + 1]);
  if (!buf || (size > 0 && !ReadAt(0, buf.get(), size))) {
    CTXTFile::Close();
    return false;
  }
  buf[size] = 0;
  if (size >= 2 && static_cast<uint8_t>(buf[0]) == 0xFF && static_cast<uint8_t>(buf[1]) == 0xFE) {
    CTXTFile::Close();  // UTF-16 text is for CUTXTFile
    return false;
  }
  SetText(buf.get(), size);
  return true;
}

void CTXTFile::Close() {
  CImageFile::Close();
  jxlines::FreeAll(m_lstLines);
}

bool CTXTFile::LoadFromBuffer(const char* text, int64_t length) {
  SetText(text, length);
  return true;
}

int32_t CTXTFile::SetText(const char* text, int64_t length) {
  if (!text || length < 1) return m_lstLines.count;
  jxlines::Split<char, char>(
      text, static_cast<size_t>(length), m_szSeparators,
      [this](const char* s, size_t n) { m_lstLines.AddTail(jxlines::CopyText(s, n)); });
  return m_lstLines.count;
}

void CTXTFile::BuildFileText(std::string& out) const {
  size_t total = 0;
  for (const char* line : m_lstLines) total += std::strlen(line) + 2;
  out.reserve(out.size() + total);
  for (const char* line : m_lstLines) {
    out += line;
    out += "\r\n";
  }
}

bool CTXTFile::Save(const wchar_t* path) {
  std::string text;
  BuildFileText(text);
  const bool own = m_pFile && WidePathToQString(path) == WidePathToQString(m_strPath.c_str());
  const bool ok = jxlines::SaveOver(*this, path, text.data(), static_cast<int64_t>(text.size()));
  if (ok && !own) SetFileName(path);
  return ok;
}

bool CTXTFile::SetLineText(int32_t line, int32_t column, const char* text) {
  return jxlines::SetLineText(m_lstLines, line, column, text);
}

bool CTXTFile::ReplaceLineText(int32_t line, int32_t column, const char* text, int32_t count) {
  return jxlines::ReplaceLineText(m_lstLines, line, column, text, count,
                                  static_cast<const char*>(m_szSeparators));
}

bool CTXTFile::AddLine(const char* text) {
  m_lstLines.AddTail(jxlines::CopyText(text ? text : "", jxlines::Length(text)));
  return true;
}

int32_t CTXTFile::DetachLines() {
  jxlines::FreeAll(m_lstLines);
  return 0;
}

bool CTXTFile::SkipEmptyLines(TListNode*& position) {
  return jxlines::SkipEmptyLines(m_lstLines, position);
}

char* CTXTFile::AddSeparators(const char* chars) {
  return jxlines::AddSeparators(m_szSeparators, chars);
}
