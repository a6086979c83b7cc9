// Trying the demo host changes nothing in the user's own folders: its sample module list and its
// temporary files stay in a folder of the demo's own, its settings under a demo key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "TestSupport.h"

namespace {

QString Env(const char* name) { return QProcessEnvironment::systemEnvironment().value(name); }

// Every registry key path the demo's run left, one per line.
QString RegistryKeys() {
  QByteArray out;
  const int rc = jxtest::RunProgram(
      QStringLiteral("sqlite3"),
      {Env("JXCORE_REGISTRY"), QStringLiteral("SELECT path FROM reg_key")}, &out);
  return rc == 0 ? QString::fromUtf8(out) : QStringLiteral("(sqlite3 failed)");
}

}  // namespace

TEST(DemoHome, ModulePageLeavesTheUsersFoldersAlone) {
#ifndef JXDEMO_PATH
  FAIL() << "the demo host is not built";
#else
  ASSERT_FALSE(Env("XDG_DATA_HOME").isEmpty());
  const QString userModules = Env("XDG_DATA_HOME") + QStringLiteral("/JXMod");
  ASSERT_FALSE(QFileInfo::exists(userModules));

  const QString shot = jxtest::IsolatedRoot() + QStringLiteral("/modules.png");
  QByteArray out;
  ASSERT_EQ(jxtest::RunProgram(QStringLiteral(JXDEMO_PATH),
                               {QStringLiteral("--open"), QStringLiteral("modules"),
                                QStringLiteral("--screenshot"), shot},
                               &out),
            0)
      << out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(shot));

  EXPECT_FALSE(QFileInfo::exists(userModules))
      << "the demo wrote into the user's module folder: "
      << QDir(userModules)
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
             .join(' ')
             .toStdString();
  EXPECT_FALSE(QFileInfo::exists(Env("XDG_DATA_HOME") + QStringLiteral("/Temp")));

  const QString keys = RegistryKeys();
  EXPECT_TRUE(keys.contains(QStringLiteral("Software\\JXCoreDemo\\Veltrabox")))
      << keys.toStdString();
  for (const QString& key : keys.split('\n', Qt::SkipEmptyParts)) {
    EXPECT_TRUE(key == QStringLiteral("Software") ||
                key.startsWith(QStringLiteral("Software\\JXCoreDemo")))
        << "settings outside the demo key: " << key.toStdString();
  }
#endif
}
