#include <gtest/gtest.h>

#include <QIcon>
#include <cstdint>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TMap.h"

namespace {

// Checks the tree's structure against what the map promises; returns a failure text or "".
template <typename K, typename V>
std::string CheckTree(const TMap<K, V>& m) {
  const TMapNodeBase* head = m.head;
  if (head != &m.headNode) return "head pointer";
  if (head->isReal != 0 || head->colour != 0) return "head flags";
  if (head->parent != head) return "head parent";
  if (m.count == 0) {
    if (m.root != head || head->left != head || head->right != head) return "empty links";
    return "";
  }
  if (m.root->parent != head) return "root parent";
  if (m.root->colour != 0) return "red root";
  int nodes = 0;
  int blackHeight = -1;
  std::string err;
  // Walk with an explicit stack: (node, blacks above it).
  std::vector<std::pair<const TMapNodeBase*, int>> stack{{m.root, 0}};
  while (!stack.empty() && err.empty()) {
    auto [n, blacks] = stack.back();
    stack.pop_back();
    if (n == head) {
      if (blackHeight < 0) blackHeight = blacks;
      if (blacks != blackHeight) err = "black height";
      continue;
    }
    ++nodes;
    if (n->isReal != 1) err = "isReal";
    if (n->colour == 1 && (n->left->colour == 1 || n->right->colour == 1)) err = "red-red";
    if (n->left != head && n->left->parent != n) err = "left parent link";
    if (n->right != head && n->right->parent != n) err = "right parent link";
    const int b = blacks + (n->colour == 0 ? 1 : 0);
    stack.push_back({n->left, b});
    stack.push_back({n->right, b});
  }
  if (!err.empty()) return err;
  if (nodes != m.count) return "count";
  const TMapNodeBase* lm = m.root;
  while (lm->left != head) lm = lm->left;
  const TMapNodeBase* rm = m.root;
  while (rm->right != head) rm = rm->right;
  if (head->left != lm) return "leftmost";
  if (head->right != rm) return "rightmost";
  return "";
}

}  // namespace

TEST(TMapBasics, EmptyFindInsertOrderAndDuplicates) {
  TMap<CStrA, int> m;
  EXPECT_EQ(m.Find(CStrA("x")), m.end());
  EXPECT_EQ(CheckTree(m), "");

  m.Insert(CStrA("b"), 1);
  auto first = m.Insert(CStrA("a"), 2);
  m.Insert(CStrA("b"), 3);  // a second b after the first
  std::vector<std::pair<std::string, int>> seen;
  for (auto& n : m) seen.emplace_back(n.key.c_str(), n.value);
  const std::vector<std::pair<std::string, int>> want{{"a", 2}, {"b", 1}, {"b", 3}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(m.Find(CStrA("b"))->value, 1);  // the first of equal keys
  EXPECT_EQ(m.begin(), first);
  EXPECT_EQ(CheckTree(m), "");
}

TEST(TMapBasics, KeyCaseFlagDecidesTheMatch) {
  TMap<CStrA, int> plain;
  plain.Insert(CStrA("Icon"), 1);
  EXPECT_EQ(plain.Find(CStrA("ICON")), plain.end());

  TMap<CStrA, int> folded;
  CStrA key("Icon");
  key.flags = 1;
  folded.Insert(key, 1);
  CStrA probe("ICON");
  probe.flags = 1;
  ASSERT_NE(folded.Find(probe), folded.end());
  EXPECT_EQ(folded.Find(probe)->key.flags, 1u);  // the key keeps its flag word

  TMap<CIStrW, CIStrW> table;
  table.Insert(CIStrW(L"Open File"), CIStrW(L"Datei öffnen"));
  ASSERT_NE(table.Find(CIStrW(L"OPEN FILE")), table.end());
  EXPECT_STREQ(table.Find(CIStrW(L"open file"))->value.c_str(), L"Datei öffnen");
}

TEST(TMapBasics, InsertUniqueWithAndWithoutValue) {
  TMap<CStrA, QIcon> icons;
  auto a = icons.InsertUnique(CStrA("ok"), TMapNoValue<QIcon>());
  ASSERT_NE(a, icons.end());
  EXPECT_TRUE(a->value.isNull());
  QIcon* address = &a->value;
  // The marker on an existing key gives the existing element.
  EXPECT_EQ(icons.InsertUnique(CStrA("ok"), TMapNoValue<QIcon>()), a);
  EXPECT_EQ(icons.InsertUnique(CStrA("ok"), nullptr), a);

  TMap<uint32_t, uint64_t> timers;
  timers.InsertUnique(7u, uint64_t{100});
  // A real value on an existing key: the end, and the old value stays.
  EXPECT_EQ(timers.InsertUnique(7u, uint64_t{200}), timers.end());
  EXPECT_EQ(timers.Find(7u)->value, 100u);
  EXPECT_EQ(timers.count, 1);

  // Cached values keep their address while other elements come and go.
  for (int i = 0; i < 200; ++i) icons.InsertUnique(CStrA(std::to_string(i).c_str()), nullptr);
  for (int i = 0; i < 200; i += 2) icons.Erase(icons.Find(CStrA(std::to_string(i).c_str())));
  EXPECT_EQ(&icons.Find(CStrA("ok"))->value, address);
  EXPECT_EQ(CheckTree(icons), "");
}

// A literal 0 is the null pointer (no value given), also where the values are 64-bit numbers
// that an int converts to.
TEST(TMapBasics, LiteralZeroIsNoValue) {
  TMap<int32_t, int64_t> ticks;
  auto first = ticks.InsertUnique(7, int64_t{100});
  EXPECT_EQ(ticks.InsertUnique(7, 0), first);  // no value: the existing element
  EXPECT_EQ(first->value, 100);
  auto added = ticks.Insert(8, 0);
  EXPECT_EQ(added->value, 0);
  EXPECT_EQ(ticks.Insert(9, NULL)->value, 0);
  EXPECT_EQ(ticks.count, 3);
}

TEST(TMapBasics, EraseEdgesAndEnd) {
  TMap<int32_t, int> m;
  m.Erase(m.end());  // nothing to do, no crash
  EXPECT_EQ(m.count, 0);
  m.Insert(5, 50);
  m.Erase(m.end());
  EXPECT_EQ(m.count, 1);
  m.Erase(m.begin());
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(m.headNode.left, m.head);
  EXPECT_EQ(m.headNode.right, m.head);
  EXPECT_EQ(CheckTree(m), "");

  for (int k : {3, 1, 2, 5, 4}) m.Insert(k, k * 10);
  m.Erase(m.begin());
  EXPECT_EQ(m.begin()->key, 2);
  EXPECT_EQ(CheckTree(m), "");
  EXPECT_EQ(m.EraseKey(4), 1);
  EXPECT_EQ(m.EraseKey(4), 0);
  EXPECT_EQ(CheckTree(m), "");
}

TEST(TMapBasics, SignedAndUnsignedNumberOrder) {
  TMap<uint32_t, int> timers;
  timers.Insert(4294967295u, 0);
  timers.Insert(1u, 0);
  EXPECT_EQ(timers.begin()->key, 1u);
  TMap<int32_t, int> places;
  places.Insert(1, 0);
  places.Insert(-1, 0);
  EXPECT_EQ(places.begin()->key, -1);
}

TEST(TMapBasics, CopyAssignKeepsOrderAndDuplicates) {
  TMap<CIStrW, int> a;
  a.Insert(CIStrW(L"b"), 1);
  a.Insert(CIStrW(L"A"), 2);
  a.Insert(CIStrW(L"B"), 3);
  TMap<CIStrW, int> b;
  b.Insert(CIStrW(L"zzz"), 9);
  b = a;
  std::vector<int> values;
  for (auto& n : b) values.push_back(n.value);
  EXPECT_EQ(values, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(CheckTree(b), "");
  TMap<CIStrW, int> c(a);
  EXPECT_EQ(c.count, 3);
  a.RemoveAll();
  EXPECT_EQ(CheckTree(a), "");
  EXPECT_EQ(c.count, 3);
  // A set: keys only.
  TMap<CStrA> classes;
  classes.Insert(CStrA("QDialog"));
  classes.Insert(CStrA("QDialog"));
  EXPECT_EQ(classes.count, 2);
}

TEST(TMapRandom, AgreesWithMultimapAndStaysBalanced) {
  std::mt19937 rng(20261227);
  TMap<int32_t, int> m;
  std::multimap<int32_t, int> ref;
  std::uniform_int_distribution<int> op(0, 9);
  std::uniform_int_distribution<int32_t> key(-300, 300);
  const int kOps = 100000;
  int maxSize = 0;
  for (int i = 0; i < kOps; ++i) {
    const int o = op(rng);
    const int32_t k = key(rng);
    // Inserts and erases balance, so the tree stays at a few hundred elements with duplicates.
    if (o < 3) {
      m.Insert(k, i);
      ref.emplace(k, i);
    } else if (o < 4) {
      auto it = m.InsertUnique(k, i);
      if (ref.find(k) == ref.end()) {
        ref.emplace(k, i);
        ASSERT_NE(it, m.end());
      } else {
        ASSERT_EQ(it, m.end());
      }
    } else if (o < 9) {
      auto it = m.Find(k);
      auto rit = ref.lower_bound(k);  // the first of equal keys, as Find
      if (rit != ref.end() && rit->first != k) rit = ref.end();
      ASSERT_EQ(it == m.end(), rit == ref.end());
      if (rit != ref.end()) {
        ASSERT_EQ(it->value, rit->second);
        m.Erase(it);
        ref.erase(rit);
      }
    } else {
      m.Erase(m.end());
    }
    ASSERT_EQ(m.count, static_cast<int>(ref.size()));
    ASSERT_EQ(CheckTree(m), "") << "after operation " << i;
    maxSize = std::max(maxSize, m.count);
  }
  ASSERT_EQ(CheckTree(m), "");
  EXPECT_GT(maxSize, 100);  // deep enough for every rebalancing case
  auto rit = ref.begin();
  for (auto& n : m) {
    ASSERT_NE(rit, ref.end());
    ASSERT_EQ(n.key, rit->first);
    ASSERT_EQ(n.value, rit->second);  // equal keys in insertion order
    ++rit;
  }
  EXPECT_EQ(rit, ref.end());
  // Empty it through Erase and check the head is back to itself.
  while (m.count) m.Erase(m.begin());
  EXPECT_EQ(CheckTree(m), "");
}

TEST(TMapRandom, StringKeysWithFoldingAgreeWithAFoldedReference) {
  std::mt19937 rng(7);
  const char* words[] = {"alpha", "Alpha", "ALPHA", "beta", "Beta", "[x", "Zed", "zed", "_u"};
  TMap<CStrA, int> m;
  std::multimap<std::string, int> ref;
  auto fold = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    CStrA k(words[rng() % 9]);
    k.flags = 1;
    if (rng() % 3) {
      m.Insert(k, i);
      ref.emplace(fold(k.c_str()), i);
    } else {
      auto it = m.Find(k);
      auto rit = ref.find(fold(k.c_str()));
      ASSERT_EQ(it == m.end(), rit == ref.end());
      if (rit != ref.end()) {
        ASSERT_EQ(it->value, rit->second);
        m.Erase(it);
        ref.erase(rit);
      }
    }
  }
  ASSERT_EQ(CheckTree(m), "");
  auto rit = ref.begin();
  for (auto& n : m) {
    ASSERT_EQ(fold(n.key.c_str()), rit->first);
    ASSERT_EQ(n.value, rit->second);
    ++rit;
  }
}
