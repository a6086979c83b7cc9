// What a port of the C-locale scope must do: numbers in the C locale on the calling thread
// while the scope lives, and nothing else changed.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

#include "CLocale.h"
#include "CommaLocale.h"

namespace {

std::string Half() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 2.5);
  return buf;
}

}  // namespace

TEST(CLocale, NumbersInTheCLocaleOnThisThreadOnly) {
  jxtest::CommaLocale comma;
  if (!comma.active) GTEST_SKIP() << "no locale with a decimal comma could be made";
  ASSERT_EQ(Half(), "2,5");
  {
    jxplatform::CLocaleScope scope;
    EXPECT_EQ(Half(), "2.5");
    double read = 0;
    EXPECT_EQ(std::sscanf("0.25", "%lf", &read), 1);
    EXPECT_EQ(read, 0.25);
    // Another thread keeps the process's locale meanwhile.
    std::string other;
    std::thread([&other] { other = Half(); }).join();
    EXPECT_EQ(other, "2,5");
    {
      jxplatform::CLocaleScope nested;
      EXPECT_EQ(Half(), "2.5");
    }
    EXPECT_EQ(Half(), "2.5");
  }
  EXPECT_EQ(Half(), "2,5");
}

TEST(CLocale, TheCharacterSetStays) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  {
    jxplatform::CLocaleScope scope;
    char out[16] = {};
    EXPECT_EQ(std::snprintf(out, sizeof out, "%ls", L"h\u00e9"), 3);
    EXPECT_STREQ(out, "h\xC3\xA9");
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}
