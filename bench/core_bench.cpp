// Start-up and translation cost of the core.
//  - StartUp: a new process loads the library (its static set-up), creates its QApplication and
//    runs CJXCore::Init with a 5,000-entry translation file; wall time per start and the
//    child's peak resident memory.
//  - LoadLangFile: reading the same file into a translation table in this process.
//  - TranslateString against a QHash<QString, QString> holding the same table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CJXCore.h"
#include "CLangLib.h"
#include "CMultiLanguage.h"

namespace {

constexpr int kEntries = 5000;

QString Source(int i) { return QStringLiteral("Source text number %1 of the library").arg(i); }
QString Target(int i) { return QStringLiteral("\u00dcbersetzter Text Nummer %1").arg(i); }

QByteArray TranslationFile() {
  QString text;
  for (int i = 0; i < kEntries; ++i)
    text += Source(i) + QStringLiteral("\r\n") + Target(i) + QStringLiteral("\r\n");
  QByteArray out("\xFF\xFE", 2);
  for (QChar c : text) {
    out.append(static_cast<char>(c.unicode() & 0xFF));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
  return out;
}

// A copy of this program beside a language folder with German.txt and a list naming it.
struct HostCopy {
  QTemporaryDir dir;
  QString exe;
  HostCopy() {
    exe = dir.filePath(QStringLiteral("host"));
    QFile::copy(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), exe);
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(dir.path()).mkdir(QStringLiteral("Language"));
    QFile f(dir.filePath(QStringLiteral("Language/German.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(TranslationFile());
    QFile list(dir.filePath(QStringLiteral("Language/Language.lst")));
    list.open(QIODevice::WriteOnly);
    const QString line = QStringLiteral("German|Deutsch|0407\r\n");
    list.write("\xFF\xFE", 2);
    list.write(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
  }
};

HostCopy& Host() {
  static HostCopy host;
  return host;
}

void BM_StartUp(benchmark::State& state) {
  const QByteArray exe = Host().exe.toLocal8Bit();
  const QByteArray registry =
      (Host().dir.path() + QStringLiteral("/registry.sqlite3")).toLocal8Bit();
  long peakKb = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("JXCORE_REGISTRY", registry.constData(), 1);
      setenv("LANG", "de_DE.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("LC_MESSAGES");
      execl(exe.constData(), exe.constData(), "--startup-child", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the start-up child failed");
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadLangFile(benchmark::State& state) {
  const std::wstring path =
      (Host().dir.path() + QStringLiteral("/Language/German.txt")).toStdWString();
  for (auto _ : state) {
    CLangLib lib;
    benchmark::DoNotOptimize(lib.LoadLangFile(path.c_str()));
    if (lib.GetTranslationCount() != kEntries) state.SkipWithError("wrong entry count");
  }
}
BENCHMARK(BM_LoadLangFile)->Unit(benchmark::kMillisecond);

struct Lookups {
  CLangLib lib;
  QHash<QString, QString> hash;
  std::vector<std::wstring> wide;
  std::vector<QString> qt;
  Lookups() {
    const std::wstring path =
        (Host().dir.path() + QStringLiteral("/Language/German.txt")).toStdWString();
    lib.LoadLangFile(path.c_str());
    for (int i = 0; i < kEntries; ++i) {
      hash.insert(Source(i), Target(i));
      // Half of the look-ups miss, as most texts of a partly translated file do.
      const QString key = (i % 2) ? Source(i) : QStringLiteral("Missing text %1").arg(i);
      wide.push_back(key.toStdWString());
      qt.push_back(key);
    }
  }
};

Lookups& Table() {
  static Lookups table;
  return table;
}

void BM_TranslateString(benchmark::State& state) {
  Lookups& t = Table();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.lib.Translate(t.wide[i].c_str(), true));
    if (++i == t.wide.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateString);

void BM_QHashLookup(benchmark::State& state) {
  Lookups& t = Table();
  size_t i = 0;
  for (auto _ : state) {
    auto it = t.hash.constFind(t.qt[i]);
    benchmark::DoNotOptimize(it == t.hash.constEnd() ? t.qt[i] : it.value());
    if (++i == t.qt.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QHashLookup);

int StartUpChild(int argc, char** argv) {
  QApplication app(argc, argv);
  gJXCore.Init(L"JXBench\\GlimmoraTools", L"1.0");
  const int count = gMultiLanguage.m_LangLib.GetTranslationCount();
  gJXCore.Release();
  return count == kEntries ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--startup-child") == 0) return StartUpChild(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
