#pragma once
// A numeric locale that writes a decimal comma, made with localedef into the test's own folder
// when the system has none, for the tests of the C-locale number handling.
#include <QDir>
#include <QString>
#include <clocale>
#include <string>

#include "TestSupport.h"

namespace jxtest {

// Sets LC_NUMERIC of the process to a comma locale while it lives; active tells whether one
// could be found or made.
struct CommaLocale {
  std::string saved;
  bool active = false;
  CommaLocale() {
    saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name)) {
        active = true;
        return;
      }
    if (!HaveProgram("localedef")) return;
    const QString dir = IsolatedRoot() + "/locales";
    QDir().mkpath(dir);
    RunProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"});
    qputenv("LOCPATH", dir.toLocal8Bit());
    active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
};

}  // namespace jxtest
