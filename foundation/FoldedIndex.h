#pragma once
// Pieces of the open-addressing indexes that find names without regard to ASCII case (the INI
// file's sections and keys, the translation table's sources): linear probing over an array
// whose size is a power of two.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jxstr {

// FNV-1a over the text with ASCII letters folded to lower case, so that names equal without
// regard to ASCII case hash alike; its high bits are mixed into the low ones that pick a slot.
// length, when given, receives the text's length.
inline uint64_t FoldedHash(const wchar_t* text, size_t* length = nullptr) {
  uint64_t h = 1469598103934665603ull;
  const wchar_t* p = text;
  for (; p && *p; ++p) {
    uint32_t c = static_cast<uint32_t>(*p);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    h = (h ^ c) * 1099511628211ull;
  }
  if (length) *length = text ? static_cast<size_t>(p - text) : 0;
  return h ^ (h >> 29);
}

// Moves the used slots (used(slot) is true) into a new array of size slots, each free one a
// copy of empty.
template <typename Slot, typename Used>
void Rehash(std::vector<Slot>& table, size_t size, const Slot& empty, Used used) {
  std::vector<Slot> old(size, empty);
  old.swap(table);
  const size_t mask = size - 1;
  for (const Slot& s : old) {
    if (!used(s)) continue;
    size_t i = s.hash & mask;
    while (used(table[i])) i = (i + 1) & mask;
    table[i] = s;
  }
}

}  // namespace jxstr
