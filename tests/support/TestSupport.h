#pragma once
// Shared helpers of the test programs.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace jxtest {

// Gives the process its own HOME, XDG folders, temporary folder and registry file
// below a fresh folder, so no test touches the user's real settings. Safe to call twice.
// Returns the root of the isolated tree.
QString IsolateEnvironment();

// The isolated root made by IsolateEnvironment (empty before it ran).
QString IsolatedRoot();

// Runs a program with an argument list (no shell) and returns its exit code, or -1
// when it could not start or ran past timeoutMs; stdout goes to *out when given.
int RunProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               int timeoutMs = 60000);

// Runs this test program again with only the tests that match filter, its environment changed
// by env ("NAME=value" sets a variable, a bare "NAME" removes it). Disabled tests run too: a
// test that only makes sense as such a child is named DISABLED_..., so that the program's own
// run leaves it out instead of counting it as skipped. Returns the exit code as RunProgram
// does; the child's standard output goes to *out when given.
int RunSelf(const QString& filter, const QStringList& env, QByteArray* out = nullptr,
            int timeoutMs = 60000);

// RUN_ALL_TESTS for a test program's main. When every test that ran passed but some were
// skipped, it prints the line that ctest takes as "skipped" (kSkippedMarker): gtest's own
// "[  SKIPPED ]" lines also appear in runs that failed, and ctest's skip rule wins over the
// exit code.
int RunAllTests();
inline constexpr const char kSkippedMarker[] = "jxtest: tests skipped, none failed";

// True when the named program can be found on PATH.
bool HaveProgram(const QString& program);

// Processes Qt events until done() holds or timeoutMs have passed; returns done(). For what the
// windowing system or another thread delivers later (an activation, a queued signal).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// Sets an environment variable (null: removes it) while it lives, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name), m_old(qgetenv(name)) {
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old.isNull())
      qunsetenv(m_name);
    else
      qputenv(m_name, m_old);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  QByteArray m_old;
};

}  // namespace jxtest
