#pragma once
// Helpers of the core tests: UTF-16LE files as the language folder holds them.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace jxcoretest {

// text as UTF-16LE with a byte-order mark (bom false: without it; bigEndian: FE FF and UTF-16BE).
inline QByteArray Utf16Bytes(const QString& text, bool bom = true, bool bigEndian = false) {
  QByteArray out;
  if (bom) out.append(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
  for (QChar c : text) {
    const char lo = static_cast<char>(c.unicode() & 0xFF);
    const char hi = static_cast<char>(c.unicode() >> 8);
    if (bigEndian) {
      out.append(hi);
      out.append(lo);
    } else {
      out.append(lo);
      out.append(hi);
    }
  }
  return out;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

inline bool WriteUtf16(const QString& path, const QString& text) {
  return WriteFile(path, Utf16Bytes(text));
}

}  // namespace jxcoretest
