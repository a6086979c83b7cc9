#include "CUTXTFile.h"

#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "private/LineList.h"

namespace {

inline bool IsHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes n UTF-16 units into out (room for n characters); surrogate pairs become one
// character, an unpaired surrogate stays as it is. Returns the characters written.
size_t Decode(const uint16_t* u, size_t n, wchar_t* out) {
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = u[i];
    if (IsHigh(c) && i + 1 < n && IsLow(u[i + 1])) {
      out[k++] = static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else {
      out[k++] = static_cast<wchar_t>(c);
    }
  }
  return k;
}

// The units of a little-endian byte buffer, copied when they are not aligned for reading.
const uint16_t* Units(const void* bytes, size_t units, std::vector<uint16_t>& copy) {
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(uint16_t) == 0)
    return static_cast<const uint16_t*>(bytes);
  copy.resize(units);
  std::memcpy(copy.data(), bytes, units * 2);
  return copy.data();
}

bool StartsWithBom(const void* bytes, int64_t length) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return length >= 2 && b[0] == 0xFF && b[1] == 0xFE;
}

// Appends wide text as UTF-16 little-endian bytes (characters beyond the BMP as pairs).
void AppendUtf16(std::string& out, const wchar_t* text, size_t n) {
  auto put = [&out](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = static_cast<uint32_t>(text[i]);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c > 0x10FFFF ? 0xFFFD : c);
    }
  }
}

}  // namespace

CUTXTFile::CUTXTFile() { std::wcscpy(m_szSeparators, L"\r\n"); }

CUTXTFile::~CUTXTFile() { CUTXTFile::Close(); }

bool CUTXTFile::Open(const wchar_t* path, QFile* handle) {
  if (!CImageFile::Open(path, handle)) return false;
  const int64_t size = m_nSize;
  std::unique_ptr<uint16_t[]> buf(new (std::nothrow) uint16_t[size / 2 + 2]);
  if (!buf || (size > 0 && !ReadAt(0, buf.get(), size)) || !StartsWithBom(buf.get(), size)) {
    CUTXTFile::Close();  // 8-bit text, or no byte-order mark
    return false;
  }
  SetText(buf.get() + 1, size - 2);
  return true;
}

void CUTXTFile::Close() {
  CImageFile::Close();
  jxlines::FreeAll(m_lstLines);
}

bool CUTXTFile::LoadFromBuffer(const void* text, int64_t length) {
  if (text && StartsWithBom(text, length)) {
    text = static_cast<const uint8_t*>(text) + 2;
    length -= 2;
  }
  SetText(text, length);
  return true;
}

int32_t CUTXTFile::SetText(const void* text, int64_t length) {
  if (!text || length < 2) return m_lstLines.count;
  std::vector<uint16_t> copy;
  const size_t n = static_cast<size_t>(length / 2);
  const uint16_t* units = Units(text, n, copy);
  jxlines::Split<uint16_t, wchar_t>(units, n, m_szSeparators, [this](const uint16_t* s, size_t k) {
    wchar_t* line = new wchar_t[k + 1];  // never more characters than units
    line[Decode(s, k, line)] = 0;
    m_lstLines.AddTail(line);
  });
  return m_lstLines.count;
}

bool CUTXTFile::Save(const wchar_t* path) {
  std::string bytes("\xFF\xFE", 2);
  size_t total = 2;
  for (const wchar_t* line : m_lstLines) total += (std::wcslen(line) + 2) * 2;
  bytes.reserve(total);
  for (const wchar_t* line : m_lstLines) {
    AppendUtf16(bytes, line, std::wcslen(line));
    AppendUtf16(bytes, L"\r\n", 2);
  }
  return jxlines::SaveOver(*this, path, bytes.data(), static_cast<int64_t>(bytes.size()));
}

bool CUTXTFile::SetLineText(int32_t line, int32_t column, const wchar_t* text) {
  return jxlines::SetLineText(m_lstLines, line, column, text);
}

bool CUTXTFile::ReplaceLineText(int32_t line, int32_t column, const wchar_t* text, int32_t count) {
  return jxlines::ReplaceLineText(m_lstLines, line, column, text, count,
                                  static_cast<const wchar_t*>(m_szSeparators));
}

bool CUTXTFile::AddLine(const wchar_t* text) {
  m_lstLines.AddTail(jxlines::CopyText(text ? text : L"", jxlines::Length(text)));
  return true;
}

int32_t CUTXTFile::DetachLines() {
  jxlines::FreeAll(m_lstLines);
  return 0;
}

bool CUTXTFile::SkipEmptyLines(TListNode*& position) {
  return jxlines::SkipEmptyLines(m_lstLines, position);
}

wchar_t* CUTXTFile::AddSeparators(const wchar_t* chars) {
  return jxlines::AddSeparators(m_szSeparators, chars);
}
