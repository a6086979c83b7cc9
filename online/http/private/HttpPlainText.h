#pragma once
// Error texts of the HTTP clients hold words chosen by a server (the reason phrase): they are
// passed on as one line of plain text of bounded length.
#include <QString>

namespace jxhttp {

inline QString PlainErrorText(const QString& text) {
  constexpr int kMaxChars = 512;
  QString out;
  out.reserve(qMin(text.size(), kMaxChars));
  for (const QChar c : text) {
    if (out.size() >= kMaxChars) break;
    out += (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
               ? QChar(' ')
               : c;
  }
  return out.trimmed();
}

}  // namespace jxhttp
