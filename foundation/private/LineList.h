#pragma once
// Line-list work shared by the 8-bit and the wide line files: splitting a text into owned line
// copies, editing lines in place and freeing them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "TList.h"

namespace jxlines {

template <typename Ch>
inline size_t Length(const Ch* s) {
  return s ? std::char_traits<Ch>::length(s) : 0;
}

template <typename Ch>
Ch* CopyText(const Ch* s, size_t n) {
  Ch* p = new Ch[n + 1];
  if (n) std::memcpy(p, s, n * sizeof(Ch));
  p[n] = 0;
  return p;
}

// True when c ends a line: zero or one of the separators.
template <typename Ch>
inline bool IsLineEnd(Ch c, const Ch* seps) {
  if (c == 0) return true;
  for (; *seps; ++seps)
    if (*seps == c) return true;
  return false;
}

// The line-end test of one split: a table for ASCII, the set itself for anything above.
template <typename Ch>
class LineEnds {
 public:
  explicit LineEnds(const Ch* seps) : seps_(seps) {
    ascii_[0] = true;
    for (const Ch* p = seps; *p; ++p) {
      const uint32_t u = Unit(*p);
      if (u < 128)
        ascii_[u] = true;
      else
        high_ = true;
    }
  }
  bool operator()(Ch c) const {
    const uint32_t u = Unit(c);
    if (u < 128) return ascii_[u];
    return high_ && IsLineEnd(c, seps_);
  }

 private:
  static uint32_t Unit(Ch c) {
    if constexpr (sizeof(Ch) == 1)
      return static_cast<unsigned char>(c);
    else
      return static_cast<uint32_t>(c);
  }
  const Ch* seps_;
  bool ascii_[128] = {};
  bool high_ = false;
};

// Splits units [0, n) into lines. A run of line ends is one break; a text that starts with a
// line end yields one empty first line; the rest after the last break is a line when it is not
// empty. For every line, onLine(start, length) is called in order.
template <typename U, typename Ch, typename Emit>
void Split(const U* text, size_t n, const Ch* seps, Emit onLine) {
  const LineEnds<Ch> isEnd(seps);
  size_t start = 0, i = 0;
  while (i < n) {
    if (!isEnd(static_cast<Ch>(text[i]))) {
      ++i;
      continue;
    }
    onLine(text + start, i - start);
    while (i < n && isEnd(static_cast<Ch>(text[i]))) ++i;
    start = i;
  }
  if (n > start) onLine(text + start, n - start);
}

template <typename Ch>
void FreeAll(TList<Ch*>& list) {
  for (Ch*& p : list) {
    delete[] p;
    p = nullptr;
  }
  list.RemoveAll();
}

// Inserts a node holding text before position (the list's end appends).
template <typename Ch>
void InsertBefore(TList<Ch*>& list, TListNode* position, Ch* text) {
  auto* node = new typename TList<Ch*>::Node(text);
  node->next = position;
  node->prev = position->prev;
  position->prev->next = node;
  position->prev = node;
  ++list.count;
  list.cursorIndex = -1;
  list.cursorNode = nullptr;
}

// Unlinks and frees a node (not its text); returns the node that followed it.
template <typename Ch>
TListNode* Unlink(TList<Ch*>& list, TListNode* node) {
  TListNode* following = node->next;
  node->prev->next = node->next;
  node->next->prev = node->prev;
  delete static_cast<typename TList<Ch*>::Node*>(node);
  --list.count;
  list.cursorIndex = -1;
  list.cursorNode = nullptr;
  return following;
}

template <typename Ch>
bool SetLineText(TList<Ch*>& list, int32_t line, int32_t column, const Ch* text) {
  const size_t add = Length(text);
  if (line < 0 || line >= list.count) {
    list.AddTail(CopyText(text ? text : std::basic_string<Ch>().c_str(), add));
    return true;
  }
  TListNode* node = list.GetAt(line);
  Ch*& old = TList<Ch*>::Data(node);
  const size_t len = Length(old);
  const size_t col = column < 0 ? 0 : std::min(static_cast<size_t>(column), len);
  Ch* fresh = new Ch[len + add + 1];
  if (col) std::memcpy(fresh, old, col * sizeof(Ch));
  if (add) std::memcpy(fresh + col, text, add * sizeof(Ch));
  if (len > col) std::memcpy(fresh + col + add, old + col, (len - col) * sizeof(Ch));
  fresh[len + add] = 0;
  delete[] old;
  old = fresh;
  return true;
}

// Replaces count units at column of the line with text (which may hold line ends; the result
// is split again). The range may reach the end of the line.
template <typename Ch>
bool ReplaceLineText(TList<Ch*>& list, int32_t line, int32_t column, const Ch* text, int32_t count,
                     const Ch* seps) {
  if (line < 0 || line >= list.count || column < 0 || count < 0) return false;
  TListNode* node = list.GetAt(line);
  Ch* old = TList<Ch*>::Data(node);
  const size_t len = Length(old);
  if (static_cast<size_t>(column) + static_cast<size_t>(count) > len) return false;
  std::basic_string<Ch> joined(old, static_cast<size_t>(column));
  if (text) joined += text;
  joined.append(old + column + count, len - column - count);
  TListNode* after = Unlink(list, node);
  delete[] old;
  bool any = false;
  Split<Ch, Ch>(joined.data(), joined.size(), seps, [&](const Ch* s, size_t n) {
    InsertBefore(list, after, CopyText(s, n));
    any = true;
  });
  // A line whose whole text was replaced by nothing stays as an empty line, so the lines
  // after it keep their numbers.
  if (!any) InsertBefore(list, after, CopyText(joined.data(), 0));
  list.cursorIndex = -1;
  list.cursorNode = nullptr;
  return true;
}

template <typename Ch>
bool SkipEmptyLines(TList<Ch*>& list, TListNode*& position) {
  while (position != list.head) {
    const Ch* t = TList<Ch*>::Data(position);
    if (t && t[0]) return true;
    position = position->next;
  }
  return false;
}

// Appends characters to a separator set of 128 units (at most 127 characters).
template <typename Ch>
Ch* AddSeparators(Ch* set, const Ch* chars) {
  size_t n = Length(set);
  for (; chars && *chars && n < 127; ++chars) set[n++] = *chars;
  set[n] = 0;
  return set + n;
}

}  // namespace jxlines

#include "CImageFile.h"
#include "QFileLayer.h"

namespace jxlines {

// Writes data as the whole content of the file at path. When that is the store's own open
// file, the store is closed first and opened again read-only afterwards, so it holds the new
// file. False for a null or empty path, a failed write or a failed reopening.
inline bool SaveOver(CImageFile& store, const wchar_t* path, const char* data, int64_t size) {
  const QString target = WidePathToQString(path);
  if (target.isEmpty()) return false;
  const bool own = store.m_pFile && target == WidePathToQString(store.m_strPath.c_str());
  if (!own) return WriteWholeFile(path, data, size);
  const TString<wchar_t, 8> keep(path);
  store.CImageFile::Close();
  const bool written = WriteWholeFile(keep.c_str(), data, size);
  const bool reopened = store.CImageFile::Open(keep.c_str());
  return written && reopened;
}

}  // namespace jxlines
