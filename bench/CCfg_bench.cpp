// Settings store throughput: CCfg (every call goes to the SQLite registry file, writes are
// durable on return) against QSettings in INI format (cached in memory, written lazily;
// the "sync" variant writes the file after every change) on the same 1000 keys.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCfg.h"

namespace {

constexpr int kKeys = 1000;

struct Keys {
  std::vector<std::wstring> wide;
  std::vector<QString> qt;
  Keys() {
    for (int i = 0; i < kKeys; ++i) {
      wide.push_back(L"Key" + std::to_wstring(i));
      qt.push_back(QStringLiteral("Bench/Key%1").arg(i));
    }
  }
};

const Keys& AllKeys() {
  static const Keys keys;
  return keys;
}

QTemporaryDir* gDir = nullptr;

CCfg& Store() {
  static CCfg cfg;
  static bool rooted = false;
  if (!rooted) {
    cfg.SetAppName(L"JXBench\\CCfg");
    rooted = true;
  }
  return cfg;
}

QSettings& Ini() {
  static QSettings ini(gDir->path() + "/bench.ini", QSettings::IniFormat);
  return ini;
}

const wchar_t* kText = L"C:/Users/someone/Pictures/Holiday 2024";

void BM_CCfg_WriteInt(benchmark::State& state) {
  const auto& k = AllKeys().wide;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Store().SetInt(L"Bench", k[i % kKeys].c_str(), i));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QSettings_WriteInt(benchmark::State& state) {
  const auto& k = AllKeys().qt;
  int i = 0;
  for (auto _ : state) {
    Ini().setValue(k[i % kKeys], i);
    ++i;
  }
  Ini().sync();
  state.SetItemsProcessed(state.iterations());
}

void BM_QSettings_WriteIntSync(benchmark::State& state) {
  const auto& k = AllKeys().qt;
  int i = 0;
  for (auto _ : state) {
    Ini().setValue(k[i % kKeys], i);
    Ini().sync();
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CCfg_ReadInt(benchmark::State& state) {
  const auto& k = AllKeys().wide;
  for (int i = 0; i < kKeys; ++i) Store().SetInt(L"Bench", k[i].c_str(), i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Store().GetInt(L"Bench", k[i % kKeys].c_str(), -1));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QSettings_ReadInt(benchmark::State& state) {
  const auto& k = AllKeys().qt;
  for (int i = 0; i < kKeys; ++i) Ini().setValue(k[i], i);
  Ini().sync();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Ini().value(k[i % kKeys], -1).toInt());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CCfg_WriteString(benchmark::State& state) {
  const auto& k = AllKeys().wide;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Store().SetString(L"Bench", k[i % kKeys].c_str(), kText));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QSettings_WriteString(benchmark::State& state) {
  const auto& k = AllKeys().qt;
  const QString text = QString::fromWCharArray(kText);
  int i = 0;
  for (auto _ : state) {
    Ini().setValue(k[i % kKeys], text);
    ++i;
  }
  Ini().sync();
  state.SetItemsProcessed(state.iterations());
}

void BM_CCfg_ReadString(benchmark::State& state) {
  const auto& k = AllKeys().wide;
  for (int i = 0; i < kKeys; ++i) Store().SetString(L"Bench", k[i].c_str(), kText);
  TString<wchar_t, 8> out;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Store().GetString(out, L"Bench", k[i % kKeys].c_str(), L"").buffer);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QSettings_ReadString(benchmark::State& state) {
  const auto& k = AllKeys().qt;
  const QString text = QString::fromWCharArray(kText);
  for (int i = 0; i < kKeys; ++i) Ini().setValue(k[i], text);
  Ini().sync();
  int i = 0;
  for (auto _ : state) {
    const QString v = Ini().value(k[i % kKeys]).toString();
    benchmark::DoNotOptimize(v.constData());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CCfg_WriteInt)->UseRealTime();
BENCHMARK(BM_QSettings_WriteInt)->UseRealTime();
BENCHMARK(BM_QSettings_WriteIntSync)->UseRealTime();
BENCHMARK(BM_CCfg_ReadInt)->UseRealTime();
BENCHMARK(BM_QSettings_ReadInt)->UseRealTime();
BENCHMARK(BM_CCfg_WriteString)->UseRealTime();
BENCHMARK(BM_QSettings_WriteString)->UseRealTime();
BENCHMARK(BM_CCfg_ReadString)->UseRealTime();
BENCHMARK(BM_QSettings_ReadString)->UseRealTime();

// Prints the usual table and keeps each run's items per second for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rates[r.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  gDir = &dir;
  // The benchmark's own registry file, never the user's.
  ::setenv("JXCORE_REGISTRY", (dir.path() + "/registry.sqlite3").toLocal8Bit().constData(), 1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const struct {
    const char* what;
    const char* ours;
    const char* theirs;
  } pairs[] = {
      {"write int", "BM_CCfg_WriteInt", "BM_QSettings_WriteInt"},
      {"write int (QSettings synced each time)", "BM_CCfg_WriteInt", "BM_QSettings_WriteIntSync"},
      {"read int", "BM_CCfg_ReadInt", "BM_QSettings_ReadInt"},
      {"write string", "BM_CCfg_WriteString", "BM_QSettings_WriteString"},
      {"read string", "BM_CCfg_ReadString", "BM_QSettings_ReadString"},
  };
  std::printf("\nCCfg / QSettings(IniFormat), operations per second:\n");
  for (const auto& p : pairs) {
    const auto a = reporter.rates.find(p.ours);
    const auto b = reporter.rates.find(p.theirs);
    if (a == reporter.rates.end() || b == reporter.rates.end() || b->second <= 0) continue;
    std::printf("  %-42s %12.0f / %12.0f = %8.4f\n", p.what, a->second, b->second,
                a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}
