#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace jxtest {

namespace {
std::unique_ptr<QTemporaryDir>& RootDir() {
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}
}  // namespace

QString IsolateEnvironment() {
  auto& dir = RootDir();
  if (dir) return dir->path();
  dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/jxtest-XXXXXX");
  const QString root = dir->path();
  const char* subdirs[] = {"home", "config", "data", "cache", "runtime", "tmp"};
  for (const char* s : subdirs) QDir(root).mkpath(s);
  QFile::setPermissions(root + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  auto set = [](const char* name, const QString& value) {
    ::setenv(name, value.toLocal8Bit().constData(), 1);
  };
  set("HOME", root + "/home");
  set("XDG_CONFIG_HOME", root + "/config");
  set("XDG_DATA_HOME", root + "/data");
  set("XDG_CACHE_HOME", root + "/cache");
  set("XDG_RUNTIME_DIR", root + "/runtime");
  set("TMPDIR", root + "/tmp");
  set("JXCORE_REGISTRY", root + "/config/jxcore/registry.sqlite3");
  if (!std::getenv("QT_QPA_PLATFORM")) set("QT_QPA_PLATFORM", "offscreen");
  return root;
}

QString IsolatedRoot() { return RootDir() ? RootDir()->path() : QString(); }

namespace {

// Waits for a started process; its exit code, or -1 when it did not start, crashed or ran
// past timeoutMs (then it is killed). Standard output goes to *out when given.
int WaitForExit(QProcess& p, QByteArray* out, int timeoutMs) {
  if (!p.waitForStarted(10000)) return -1;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(5000);
    return -1;
  }
  if (out) *out = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

int RunProgram(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs) {
  QProcess p;
  p.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
  p.start(program, args);
  return WaitForExit(p, out, timeoutMs);
}

int RunSelf(const QString& filter, const QStringList& env, QByteArray* out, int timeoutMs) {
  QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : env) {
    const int eq = entry.indexOf('=');
    if (eq < 0)
      childEnv.remove(entry);
    else
      childEnv.insert(entry.left(eq), entry.mid(eq + 1));
  }
  QProcess p;
  p.setProcessEnvironment(childEnv);
  p.start(QCoreApplication::applicationFilePath(),
          {"--gtest_filter=" + filter, QStringLiteral("--gtest_also_run_disabled_tests")});
  return WaitForExit(p, out, timeoutMs);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

int RunAllTests() {
  const int rc = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (rc == 0 && run.skipped_test_count() > 0) {
    std::printf("%s (%d)\n", kSkippedMarker, run.skipped_test_count());
    std::fflush(stdout);
  }
  return rc;
}

bool HaveProgram(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace jxtest
