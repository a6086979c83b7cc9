#include "CLocale.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace jxplatform {

namespace {
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
}  // namespace

CLocaleScope::CLocaleScope() : m_previous(CLocale() ? uselocale(CLocale()) : nullptr) {}

CLocaleScope::~CLocaleScope() {
  if (m_previous) uselocale(static_cast<locale_t>(m_previous));
}

double StrToDoubleC(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

}  // namespace jxplatform
