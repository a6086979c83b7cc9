#include "CLocale.h"

#include <locale.h>

namespace jxplatform {

namespace {
// The thread's current locale with "C" numerics (null when it cannot be made).
locale_t NumericC() {
  const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
  if (!base) return nullptr;
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "C", base);
  if (!numeric) freelocale(base);
  return numeric;
}
}  // namespace

CLocaleScope::CLocaleScope() : m_previous(nullptr), m_numericC(NumericC()) {
  if (m_numericC) m_previous = uselocale(static_cast<locale_t>(m_numericC));
}

CLocaleScope::~CLocaleScope() {
  if (!m_numericC) return;
  uselocale(static_cast<locale_t>(m_previous));
  freelocale(static_cast<locale_t>(m_numericC));
}

}  // namespace jxplatform
