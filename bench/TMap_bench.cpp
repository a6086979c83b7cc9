// TMap against std::map and std::multimap on the same keys: insert, find and erase of N keys,
// with number keys and with string keys compared with and without ASCII case folding.
// After the usual table it prints TMap's time as a ratio of each standard container's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TMap.h"

namespace {

constexpr int kKeys = 10000;

template <typename K>
std::vector<K> MakeKeys();

template <>
std::vector<uint32_t> MakeKeys<uint32_t>() {
  std::vector<uint32_t> keys(kKeys);
  std::mt19937 rng(1);
  for (auto& k : keys) k = static_cast<uint32_t>(rng());
  return keys;
}

std::vector<CStrA> StringKeys(bool noCase) {
  std::vector<CStrA> keys;
  std::mt19937 rng(2);
  char text[64];
  for (int i = 0; i < kKeys; ++i) {
    // Path-like names with a shared prefix, in mixed case, as resource and class names are.
    snprintf(text, sizeof text, ":/res/Skin/%s%06u.png", (i & 1) ? "Icon" : "ICON",
             static_cast<unsigned>(rng() % 1000000));
    CStrA k(text);
    if (noCase) k.flags = 1;
    keys.push_back(k);
  }
  return keys;
}

template <typename K>
const std::vector<K>& Keys(bool noCase);

template <>
const std::vector<uint32_t>& Keys<uint32_t>(bool) {
  static const std::vector<uint32_t> keys = MakeKeys<uint32_t>();
  return keys;
}
template <>
const std::vector<CStrA>& Keys<CStrA>(bool noCase) {
  static const std::vector<CStrA> plain = StringKeys(false);
  static const std::vector<CStrA> folded = StringKeys(true);
  return noCase ? folded : plain;
}

// Uniform face over the three containers.
template <typename K>
struct UseTMap {
  TMap<K, int> m;
  void Insert(const K& k, int v) { m.Insert(k, v); }
  bool Find(const K& k) { return m.Find(k) != m.end(); }
  void Erase(const K& k) { m.Erase(m.Find(k)); }
};
template <typename K>
struct UseMap {
  std::map<K, int> m;
  void Insert(const K& k, int v) { m.emplace(k, v); }
  bool Find(const K& k) { return m.find(k) != m.end(); }
  void Erase(const K& k) { m.erase(k); }
};
template <typename K>
struct UseMultimap {
  std::multimap<K, int> m;
  void Insert(const K& k, int v) { m.emplace(k, v); }
  bool Find(const K& k) { return m.find(k) != m.end(); }
  void Erase(const K& k) {
    auto it = m.find(k);
    if (it != m.end()) m.erase(it);
  }
};

template <typename C, typename K>
void BM_Insert(benchmark::State& state) {
  const auto& keys = Keys<K>(state.range(0) != 0);
  for (auto _ : state) {
    C c;
    for (int i = 0; i < kKeys; ++i) c.Insert(keys[i], i);
    benchmark::DoNotOptimize(c.m);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename C, typename K>
void BM_Find(benchmark::State& state) {
  const auto& keys = Keys<K>(state.range(0) != 0);
  C c;
  for (int i = 0; i < kKeys; ++i) c.Insert(keys[i], i);
  std::vector<K> order(keys.begin(), keys.end());
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (auto _ : state) {
    int found = 0;
    for (const K& k : order) found += c.Find(k);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename C, typename K>
void BM_Erase(benchmark::State& state) {
  const auto& keys = Keys<K>(state.range(0) != 0);
  std::vector<K> order(keys.begin(), keys.end());
  std::shuffle(order.begin(), order.end(), std::mt19937(4));
  for (auto _ : state) {
    state.PauseTiming();
    C c;
    for (int i = 0; i < kKeys; ++i) c.Insert(keys[i], i);
    state.ResumeTiming();
    for (const K& k : order) c.Erase(k);
    benchmark::DoNotOptimize(c.m);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

// Collects the per-item times so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0) times_[r.benchmark_name()] = r.real_accumulated_time / r.iterations;
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nTMap time / standard container time (below 1.0: TMap is faster)\n");
    std::printf("%-28s %12s %12s\n", "operation/keys", "vs std::map", "vs multimap");
    for (const auto& [name, t] : times_) {
      if (name.rfind("TMap/", 0) != 0) continue;
      const std::string rest = name.substr(5);
      auto m = times_.find("std::map/" + rest);
      auto mm = times_.find("std::multimap/" + rest);
      std::printf("%-28s %12.2f %12.2f\n", rest.c_str(), m != times_.end() ? t / m->second : 0.0,
                  mm != times_.end() ? t / mm->second : 0.0);
    }
  }

 private:
  std::map<std::string, double> times_;
};

template <typename K>
void RegisterAll(const char* keyName, bool withCaseArg) {
  struct Op {
    const char* name;
    void (*tmap)(benchmark::State&);
    void (*map)(benchmark::State&);
    void (*multimap)(benchmark::State&);
  };
  const Op ops[] = {
      {"Insert", BM_Insert<UseTMap<K>, K>, BM_Insert<UseMap<K>, K>, BM_Insert<UseMultimap<K>, K>},
      {"Find", BM_Find<UseTMap<K>, K>, BM_Find<UseMap<K>, K>, BM_Find<UseMultimap<K>, K>},
      {"Erase", BM_Erase<UseTMap<K>, K>, BM_Erase<UseMap<K>, K>, BM_Erase<UseMultimap<K>, K>},
  };
  for (const Op& op : ops) {
    for (int noCase = 0; noCase <= (withCaseArg ? 1 : 0); ++noCase) {
      const std::string suffix = std::string("/") + op.name + "/" + keyName +
                                 (withCaseArg ? (noCase ? "-nocase" : "-case") : "");
      benchmark::RegisterBenchmark(("TMap" + suffix).c_str(), op.tmap)->Arg(noCase);
      benchmark::RegisterBenchmark(("std::map" + suffix).c_str(), op.map)->Arg(noCase);
      benchmark::RegisterBenchmark(("std::multimap" + suffix).c_str(), op.multimap)->Arg(noCase);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll<uint32_t>("u32", false);
  RegisterAll<CStrA>("CStrA", true);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
