#include "SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace jxplatform {
namespace {

struct LangIdRow {
  const char* locale;  // "ll" (the language's main identifier) or "ll_TT"
  uint16_t id;
};

// Language first (its main identifier), then its territories.
const LangIdRow kLangIds[] = {
    {"ar", 0x0401},    {"ar_SA", 0x0401}, {"ar_EG", 0x0C01}, {"bg", 0x0402},    {"ca", 0x0403},
    {"zh", 0x0804},    {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004},
    {"zh_MO", 0x1404}, {"cs", 0x0405},    {"da", 0x0406},    {"de", 0x0407},    {"de_DE", 0x0407},
    {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"el", 0x0408},    {"en", 0x0409},
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"es", 0x0C0A},    {"es_ES", 0x0C0A},
    {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"fi", 0x040B},    {"fr", 0x040C},    {"fr_FR", 0x040C},
    {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"he", 0x040D},    {"hu", 0x040E},
    {"is", 0x040F},    {"it", 0x0410},    {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"ja", 0x0411},
    {"ja_JP", 0x0411}, {"ko", 0x0412},    {"ko_KR", 0x0412}, {"nl", 0x0413},    {"nl_NL", 0x0413},
    {"nl_BE", 0x0813}, {"nb", 0x0414},    {"no", 0x0414},    {"nn", 0x0814},    {"pl", 0x0415},
    {"pt", 0x0816},    {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"ro", 0x0418},    {"ru", 0x0419},
    {"hr", 0x041A},    {"sk", 0x041B},    {"sq", 0x041C},    {"sv", 0x041D},    {"sv_SE", 0x041D},
    {"sv_FI", 0x081D}, {"th", 0x041E},    {"tr", 0x041F},    {"ur", 0x0420},    {"id", 0x0421},
    {"uk", 0x0422},    {"be", 0x0423},    {"sl", 0x0424},    {"et", 0x0425},    {"lv", 0x0426},
    {"lt", 0x0427},    {"fa", 0x0429},    {"vi", 0x042A},    {"hy", 0x042B},    {"eu", 0x042D},
    {"mk", 0x042F},    {"af", 0x0436},    {"ka", 0x0437},    {"hi", 0x0439},    {"ms", 0x043E},
    {"kk", 0x043F},    {"sw", 0x0441},    {"bn", 0x0445},    {"ta", 0x0449},    {"te", 0x044A},
    {"mr", 0x044E},    {"mn", 0x0450},    {"gl", 0x0456},    {"sr", 0x0C1A},    {"bs", 0x141A},
};

}  // namespace

uint16_t LangIDFromLocaleName(const char* name) {
  if (!name || !*name) return 0x0409;
  // "ll_TT.codeset@modifier": keep language and territory.
  std::string text(name, std::strcspn(name, ".@"));
  if (text == "C" || text == "POSIX" || text.empty()) return 0x0409;
  for (char& c : text) {
    if (c == '-') c = '_';
  }
  const size_t bar = text.find('_');
  std::string lang = text.substr(0, bar);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string full = lang;
  if (bar != std::string::npos) {
    std::string territory = text.substr(bar + 1);
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    full += "_" + territory;
    for (const LangIdRow& row : kLangIds)
      if (full == row.locale) return row.id;
  }
  for (const LangIdRow& row : kLangIds)
    if (lang == row.locale) return row.id;
  return 0x0409;
}

uint16_t SystemDefaultLangID() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LangIDFromLocaleName(value);
  }
  return 0x0409;
}

}  // namespace jxplatform
