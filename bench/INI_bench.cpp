// INI parse and save of a 10,000-line file against QSettings (IniFormat), and the load of a
// 50 MB UTF-16 line file against Qt's own read-and-split. Prints the time ratios at the end.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "CINIFile.h"
#include "CUTXTFile.h"

namespace {

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

std::wstring W(const QString& s) { return s.toStdWString(); }

// 500 sections of 19 keys: 10,000 lines.
const QString& IniPath() {
  static const QString path = [] {
    const QString p = Dir().path() + "/bench.ini";
    QByteArray text;
    for (int s = 0; s < 500; ++s) {
      text += "[Section" + QByteArray::number(s) + "]\r\n";
      for (int k = 0; k < 19; ++k)
        text += "key" + QByteArray::number(k) + "=value " + QByteArray::number(s * 19 + k) +
                " with some ordinary text\r\n";
    }
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return p;
  }();
  return path;
}

// About 50 MB of UTF-16 text with a byte-order mark, CR LF lines.
const QString& Utf16Path() {
  static const QString path = [] {
    const QString p = Dir().path() + "/bench-u16.txt";
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write("\xFF\xFE", 2);
    const QString line =
        QString::fromUtf8(u8"line of text with \u4E2D\u6587 and an emoji \U0001F600 %1\r\n");
    QByteArray chunk;
    qint64 total = 2;
    for (int i = 0; total < 50 * 1000 * 1000; ++i) {
      const QString l = line.arg(i);
      chunk.append(reinterpret_cast<const char*>(l.utf16()), l.size() * 2);
      if (chunk.size() > (1 << 20)) {
        total += f.write(chunk);
        chunk.clear();
      }
    }
    f.write(chunk);
    return p;
  }();
  return path;
}

void BM_CINIFile_Parse(benchmark::State& state) {
  const std::wstring path = W(IniPath());
  for (auto _ : state) {
    CINIFile ini;
    benchmark::DoNotOptimize(ini.Open(path.c_str()));
  }
}
BENCHMARK(BM_CINIFile_Parse)->Unit(benchmark::kMillisecond);

void BM_QSettings_Parse(benchmark::State& state) {
  for (auto _ : state) {
    QSettings s(IniPath(), QSettings::IniFormat);
    benchmark::DoNotOptimize(s.allKeys().size());
  }
}
BENCHMARK(BM_QSettings_Parse)->Unit(benchmark::kMillisecond);

void BM_CINIFile_Save(benchmark::State& state) {
  CINIFile ini;
  ini.Open(W(IniPath()).c_str());
  const std::wstring out = W(Dir().path() + "/saved.ini");
  int i = 0;
  for (auto _ : state) {
    ini.WriteString(L"Section7", L"key3", std::to_wstring(++i).c_str());
    benchmark::DoNotOptimize(ini.Save(out.c_str()));
  }
}
BENCHMARK(BM_CINIFile_Save)->Unit(benchmark::kMillisecond);

void BM_QSettings_Save(benchmark::State& state) {
  const QString out = Dir().path() + "/saved-qsettings.ini";
  QFile::remove(out);
  QFile::copy(IniPath(), out);
  QSettings s(out, QSettings::IniFormat);
  s.allKeys();
  int i = 0;
  for (auto _ : state) {
    s.setValue("Section7/key3", ++i);
    s.sync();
  }
}
BENCHMARK(BM_QSettings_Save)->Unit(benchmark::kMillisecond);

void BM_CUTXTFile_Load50MB(benchmark::State& state) {
  const std::wstring path = W(Utf16Path());
  for (auto _ : state) {
    CUTXTFile f;
    f.Open(path.c_str());
    benchmark::DoNotOptimize(f.m_lstLines.count);
  }
  state.SetBytesProcessed(state.iterations() * QFile(Utf16Path()).size());
}
BENCHMARK(BM_CUTXTFile_Load50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtReadSplit_Load50MB(benchmark::State& state) {
  static const QRegularExpression ends(QStringLiteral("[\r\n]+"));
  for (auto _ : state) {
    QFile f(Utf16Path());
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData()) + 1, bytes.size() / 2 - 1);
    benchmark::DoNotOptimize(text.split(ends, Qt::SkipEmptyParts).size());
  }
  state.SetBytesProcessed(state.iterations() * QFile(Utf16Path()).size());
}
BENCHMARK(BM_QtReadSplit_Load50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the mean real time of every run so the ratios can be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* ours, const char* peer, const char* what) {
    const auto a = reporter.times.find(ours), b = reporter.times.find(peer);
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) return;
    std::printf("%-28s ours/peer time ratio %.2f (%s)\n", what, a->second / b->second,
                a->second < b->second ? "ours faster" : "peer faster");
  };
  ratio("BM_CINIFile_Parse", "BM_QSettings_Parse", "INI parse, 10,000 lines");
  ratio("BM_CINIFile_Save", "BM_QSettings_Save", "INI save, 10,000 lines");
  ratio("BM_CUTXTFile_Load50MB/iterations:3", "BM_QtReadSplit_Load50MB/iterations:3",
        "UTF-16 load, 50 MB");
  benchmark::Shutdown();
  return 0;
}
