// TMap against std::map on the same keys and the same comparison. One side of one row per run
// (bench/cases/tmap.py drives it):
//   jxbench_TMap insert|find|erase tmap|std::map u32|str|stri COUNT
// u32: random 32-bit numbers; str: path-like TString keys in mixed case, compared exactly;
// stri: the same keys with the case flag, compared without regard to ASCII case (as the
// language and skin tables do). Prints "JXBENCH seconds=" and "JXBENCH cpu_seconds=" (in-process:
// the medians of several runs of the whole operation over COUNT keys, wall clock and the thread's
// CPU time) and a digest of the container's content.
#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include <JXCore/TMap.h>

namespace {

std::vector<uint32_t> NumberKeys(int count) {
  // Random and all different, so that both maps hold every key.
  std::vector<uint32_t> keys(static_cast<size_t>(count));
  std::mt19937 rng(1);
  std::set<uint32_t> seen;
  for (auto& k : keys) do
      k = static_cast<uint32_t>(rng());
    while (!seen.insert(k).second);
  return keys;
}

std::vector<CStrA> StringKeys(int count, bool noCase) {
  std::vector<CStrA> keys;
  char text[64];
  for (int i = 0; i < count; ++i) {
    // Path-like names with a shared prefix, in mixed case, as resource and class names are;
    // all different (7919 is prime to 10^8), so that both maps hold every key.
    std::snprintf(text, sizeof text, ":/res/Skin/%s%08u.png", (i & 1) ? "Icon" : "ICON",
                  static_cast<unsigned>((i * 7919ull + 13) % 100000000));
    CStrA k(text);
    if (noCase) k.flags |= 1;
    keys.push_back(k);
  }
  return keys;
}

void AddKey(QCryptographicHash& h, uint32_t k) {
  h.addData(reinterpret_cast<const char*>(&k), sizeof k);
}
void AddKey(QCryptographicHash& h, const CStrA& k) { h.addData(k.c_str(), k.length + 1); }

// Uniform face over the two containers.
template <typename K>
struct UseTMap {
  TMap<K, int> m;
  void Insert(const K& k, int v) { m.Insert(k, v); }
  const int* Find(const K& k) { return m.Lookup(k); }
  void Erase(const K& k) { m.Erase(m.Find(k)); }
  int Count() const { return m.GetCount(); }
  void Digest(QCryptographicHash& h) {
    for (auto& n : m) {
      AddKey(h, n.key);
      h.addData(reinterpret_cast<const char*>(&n.value), sizeof n.value);
    }
  }
};
template <typename K>
struct UseMap {
  std::map<K, int> m;
  void Insert(const K& k, int v) { m.emplace(k, v); }
  const int* Find(const K& k) {
    auto it = m.find(k);
    return it == m.end() ? nullptr : &it->second;
  }
  void Erase(const K& k) { m.erase(k); }
  int Count() const { return static_cast<int>(m.size()); }
  void Digest(QCryptographicHash& h) {
    for (auto& [k, v] : m) {
      AddKey(h, k);
      h.addData(reinterpret_cast<const char*>(&v), sizeof v);
    }
  }
};

template <typename C, typename K>
int Run(const std::string& op, const std::vector<K>& keys) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  const int n = static_cast<int>(keys.size());
  std::vector<K> order(keys.begin(), keys.end());
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  jxbench::Timing seconds{};
  if (op == "insert") {
    // Timed with the container's destruction, as a table that is built and dropped again.
    seconds = jxbench::Measure([&] {
      C c;
      for (int i = 0; i < n; ++i) c.Insert(keys[i], i);
    });
    C c;
    for (int i = 0; i < n; ++i) c.Insert(keys[i], i);
    c.Digest(h);
  } else if (op == "find") {
    C c;
    for (int i = 0; i < n; ++i) c.Insert(keys[i], i);
    int64_t sum = 0;
    seconds = jxbench::Measure([&] {
      sum = 0;
      for (const K& k : order) {
        const int* v = c.Find(k);
        sum += v ? *v : -1;
      }
    });
    h.addData(reinterpret_cast<const char*>(&sum), sizeof sum);
  } else if (op == "erase") {
    // Every run erases half the keys of a fresh container; only the erasing is timed.
    std::unique_ptr<C> c;
    seconds = jxbench::Measure(
        [&] {
          for (int i = 0; i < n / 2; ++i) c->Erase(order[i]);
        },
        5, 0.3,
        [&] {
          c = std::make_unique<C>();
          for (int i = 0; i < n; ++i) c->Insert(keys[i], i);
        });
    c->Digest(h);  // what is left
  } else {
    std::fprintf(stderr, "unknown operation %s\n", op.c_str());
    return 2;
  }
  jxbench::Figures(seconds);
  std::printf("digest=%s\n", h.result().toHex().constData());
  return 0;
}

template <typename K>
int RunOn(const std::string& op, const std::string& container, const std::vector<K>& keys) {
  if (container == "tmap") return Run<UseTMap<K>>(op, keys);
  if (container == "std::map") return Run<UseMap<K>>(op, keys);
  std::fprintf(stderr, "unknown container %s\n", container.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s insert|find|erase tmap|std::map u32|str|stri COUNT\n", argv[0]);
    return 2;
  }
  const std::string op = argv[1], container = argv[2], keys = argv[3];
  const int count = std::atoi(argv[4]);
  if (keys == "u32") return RunOn(op, container, NumberKeys(count));
  if (keys == "str" || keys == "stri")
    return RunOn(op, container, StringKeys(count, keys == "stri"));
  std::fprintf(stderr, "unknown key kind %s\n", keys.c_str());
  return 2;
}
