#pragma once
// What the module dialog's source files share: its texts, wide paths and table columns.
#include <QString>
#include <string>

#include "CMultiLanguage.h"

namespace jxmod {

inline QString Tr(const char* english) {
  return gMultiLanguage.TranslateQ(QString::fromLatin1(english));
}

inline std::wstring W(const QString& s) { return s.toStdWString(); }

enum Column { kIcon = 0, kName, kState, kVersion, kSize, kDescr };

}  // namespace jxmod
