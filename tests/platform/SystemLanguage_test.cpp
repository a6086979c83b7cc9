// What a port of the system language must do: the user's language as the identifier the
// language front end reads, from the locale settings a desktop session carries.
#include <gtest/gtest.h>

#include "SystemLanguage.h"
#include "TestSupport.h"

TEST(SystemLanguage, LocaleNamesToLangIds) {
  struct Case {
    const char* locale;
    uint16_t id;
  };
  const Case cases[] = {
      {"en_US.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0809},
      {"zh_CN.UTF-8", 0x0804}, {"zh_TW.UTF-8", 0x0404},
      {"de_DE.UTF-8", 0x0407}, {"ja_JP.UTF-8", 0x0411},
      {"de_AT@euro", 0x0C07},  {"fr", 0x040C},
      {"pt_BR", 0x0416},       {"de_XX.UTF-8", 0x0407},
      {"C", 0x0409},           {"POSIX", 0x0409},
      {"C.UTF-8", 0x0409},     {"", 0x0409},
      {"xx_YY", 0x0409},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(jxplatform::LangIDFromLocaleName(c.locale), c.id);
  }
  EXPECT_EQ(jxplatform::LangIDFromLocaleName(nullptr), 0x0409);
}

TEST(SystemLanguage, TheFirstLocaleSettingThatIsSetWins) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    uint16_t id;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", 0x0411},
      {"", "de_DE.UTF-8", "fr_FR.UTF-8", 0x0407},  // set but empty: the next one
      {nullptr, nullptr, "zh_TW.UTF-8", 0x0404},
      {nullptr, nullptr, nullptr, 0x0409},
  };
  for (const Case& c : cases) {
    jxtest::ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages),
        lang("LANG", c.lang);
    EXPECT_EQ(jxplatform::SystemDefaultLangID(), c.id);
  }
}
