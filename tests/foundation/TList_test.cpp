#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "TList.h"

namespace {

// Walks the links both ways and checks them against count.
template <typename T>
bool LinksAgree(const TList<T>& l) {
  int forward = 0;
  for (const TListNode* n = l.next; n != &l; n = n->next) {
    if (n->next->prev != n) return false;
    if (++forward > l.count) return false;
  }
  int backward = 0;
  for (const TListNode* n = l.prev; n != &l; n = n->prev)
    if (++backward > l.count) return false;
  return forward == l.count && backward == l.count && l.head == &l;
}

void WriteFile(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

}  // namespace

TEST(TList, EmptyListIsItsOwnSentinel) {
  TList<CStrW> l;
  EXPECT_EQ(l.prev, &l);
  EXPECT_EQ(l.next, &l);
  EXPECT_EQ(l.head, &l);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.cursorIndex, -1);
  EXPECT_EQ(l.cursorNode, nullptr);
  EXPECT_EQ(l.GetAt(0), l.head);
  EXPECT_EQ(l.GetAt(-1), l.head);
  EXPECT_EQ(l.GetDataAt(0), nullptr);
}

TEST(TList, AddTailKeepsOrderAndNullGivesTheSharedEmptyText) {
  TList<CStrW> l;
  EXPECT_STREQ(l.AddTail(L"a"), L"a");
  const wchar_t* e = l.AddTail(static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(e, CStrW::SharedEmpty());
  l.AddTail(CStrW(L"c"));
  EXPECT_EQ(l.count, 3);
  EXPECT_TRUE(LinksAgree(l));
  std::wstring all;
  for (const CStrW& s : l) all += std::wstring(s.c_str()) + L"|";
  EXPECT_EQ(all, L"a||c|");
}

TEST(TList, GetAtWalksFromTheCursorOrTheFront) {
  TList<CStrW> l;
  for (int i = 0; i < 10; ++i) l.AddTail(std::to_wstring(i).c_str());
  // The last element comes straight from the sentinel and leaves the cursor alone.
  l.GetAt(0);
  EXPECT_STREQ(TList<CStrW>::Data(l.GetAt(9)).c_str(), L"9");
  EXPECT_EQ(l.cursorIndex, 0);

  EXPECT_STREQ(l.GetDataAt(5)->c_str(), L"5");
  EXPECT_EQ(l.cursorIndex, 5);
  TListNode* at5 = l.cursorNode;
  EXPECT_EQ(l.GetAt(6), at5->next);  // one step from the cursor
  EXPECT_EQ(l.cursorIndex, 6);
  EXPECT_STREQ(l.GetDataAt(2)->c_str(), L"2");  // distance 4 is not less than 2: from the front
  EXPECT_EQ(l.cursorIndex, 2);
  EXPECT_STREQ(l.GetDataAt(7)->c_str(), L"7");  // distance 5 < 7: forward from the cursor
  EXPECT_STREQ(l.GetDataAt(4)->c_str(), L"4");  // distance 3 < 4: backward from the cursor
  EXPECT_EQ(l.GetAt(10), l.head);
  EXPECT_EQ(l.GetAt(-2), l.head);

  // Appending keeps the cursor valid.
  l.AddTail(L"10");
  EXPECT_EQ(l.cursorIndex, 4);
  EXPECT_STREQ(l.GetDataAt(8)->c_str(), L"8");

  l.RemoveAll();
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.cursorIndex, -1);
  EXPECT_EQ(l.cursorNode, nullptr);
  EXPECT_TRUE(LinksAgree(l));
}

TEST(TList, CopyIsDeepAndOwnsItsNodes) {
  TList<CIStrW> a;
  a.AddTail(L"one");
  a.AddTail(L"two");
  TList<CIStrW> b(a);
  a.RemoveAll();
  EXPECT_EQ(b.count, 2);
  EXPECT_TRUE(LinksAgree(b));
  EXPECT_STREQ(b.GetDataAt(1)->c_str(), L"two");
  EXPECT_EQ(b.GetDataAt(1)->flags & 1u, 1u);
  TList<CIStrW> c;
  c.AddTail(L"x");
  c = b;
  EXPECT_EQ(c.count, 2);
  EXPECT_TRUE(LinksAgree(c));
}

TEST(DeleteListedFiles, RemovesFilesAndFolderTreesSkipsEmptyEntries) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString root = tmp.path();
  const QString file = root + "/plain.txt";
  const QString tree = root + "/tree";
  const QString keep = root + "/keep.txt";
  ASSERT_TRUE(QDir().mkpath(tree + "/sub/deeper"));
  WriteFile(file);
  WriteFile(keep);
  WriteFile(tree + "/a.txt");
  WriteFile(tree + "/sub/deeper/b.txt");

  TList<CStrW> l;
  l.AddTail(file.toStdWString().c_str());
  l.AddTail(L"");
  // Backslashes are accepted as separators.
  QString treeBack = tree;
  treeBack.replace('/', '\\');
  l.AddTail(treeBack.toStdWString().c_str());
  l.AddTail((root + "/missing.txt").toStdWString().c_str());
  DeleteListedFiles(l);
  EXPECT_EQ(l.count, 0);
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(tree));
  EXPECT_TRUE(QFileInfo::exists(keep));
}
