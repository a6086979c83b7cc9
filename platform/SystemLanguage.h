#pragma once
// The user's default language as a Windows language identifier (LANGID).
#include <cstdint>

namespace jxplatform {

// From the first of $LC_ALL, $LC_MESSAGES and $LANG that is set and not empty ("de_DE.UTF-8",
// "zh_TW", "pt"), through a table of language and territory codes. "C", "POSIX", no setting and
// unknown languages give 0x0409 (English, United States); a known language with an unknown
// territory gives the language's main identifier.
uint16_t SystemDefaultLangID();

// The identifier of one locale name, as above.
uint16_t LangIDFromLocaleName(const char* name);

}  // namespace jxplatform
