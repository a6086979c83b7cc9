#pragma once
// The kit's visible texts: a translation the host installed for Qt (QTranslator) wins; the
// library's own language file translates the rest.
#include <QString>

namespace jxkit {

QString Text(const char* context, const char* english);

}  // namespace jxkit
