#pragma once
// The one way the library translates its own visible texts, for every layer above the core:
// the English wording is the key into the user-interface language's table.
#include <QString>

namespace jxcore {

// The English text in the user-interface language (unchanged when the table has no entry).
QString Tr(const char* english);
QString Tr(const QString& english);

// The same for a text of a kit: a translation the host installed for Qt (QTranslator) under the
// kit's context wins, the library's language table translates the rest.
QString Tr(const char* context, const char* english);

}  // namespace jxcore
