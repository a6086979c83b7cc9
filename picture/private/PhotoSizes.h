#pragma once
// The four tables of standard photo sizes of the print dialog: Common, CN code, Jap. code and
// US code. Row 0 of each is "Automatic"; the Common table's rows 1 and 2 take the printable
// area. The rows are fixed; only their words are translated.
#include <QString>
#include <vector>

namespace jxpicture {

struct PhotoSizeRow {
  enum Kind { Automatic, FullExtent, Stretch, Fixed };
  Kind kind;
  const char* name;     // translated word before the size, or null
  const char* literal;  // the size as written, with its own spaces (not translated)
  int unit;             // PrintUnit
  double width;
  double height;
};

enum { kCommonTable = 0, kCNTable = 1, kJapTable = 2, kUSTable = 3, kTableCount = 4 };

// The rows of a table; empty for an index outside 0 to 3.
const std::vector<PhotoSizeRow>& PhotoSizeTable(int table);
// What the size list shows for a row: the translated name, the literal and the translated
// unit word, side by side.
QString PhotoSizeRowText(const PhotoSizeRow& row);

}  // namespace jxpicture
