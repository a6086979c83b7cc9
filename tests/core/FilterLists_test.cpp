// The file-type lists: sizes and shapes of the fixed lists, the pattern lists that Init builds,
// and the list walker.
#include <gtest/gtest.h>

#include <QStringList>
#include <cwchar>
#include <string>
#include <vector>

#include "CJXCore.h"
#include "FilterLists.h"

namespace {

int Items(const wchar_t* list) {
  int n = 1;
  for (const wchar_t* p = list; *p; ++p) n += *p == L';';
  return n;
}

TEST(FilterLists, FixedListsHaveTheirSizes) {
  // Before any Init the pattern lists are empty (this test runs first in its program).
  EXPECT_TRUE(gqstrVideoSrcFileList.isEmpty());
  EXPECT_TRUE(gqstrMediaSrcFileList.isEmpty());

  EXPECT_EQ(Items(gszVideoSrcFileList), 53);
  EXPECT_EQ(Items(gszMediaSrcFileList), 59);
  EXPECT_EQ(Items(gszAudioSrcFileList), 27);
  EXPECT_EQ(Items(gszPictureSrcFileList), 57);
  EXPECT_STREQ(gszTextSrcFileList, L"txt");

  EXPECT_EQ(gqstrVideoSrcFileFilter.size(), 40);
  EXPECT_EQ(gqstrAudioSrcFileFilter.size(), 29);
  EXPECT_EQ(gqstrMediaSrcFileFilter.size(), 31);
  EXPECT_EQ(gqstrPictureSrcFileFilter.size(), 25);
  EXPECT_EQ(gqstrTextSrcFileFilter.size(), 3);
  for (const QStringList* list :
       {&gqstrVideoSrcFileFilter, &gqstrAudioSrcFileFilter, &gqstrMediaSrcFileFilter,
        &gqstrPictureSrcFileFilter, &gqstrTextSrcFileFilter})
    EXPECT_EQ(list->last(), QStringLiteral("All Files (*.*)"));
  EXPECT_EQ(gqstrVideoSrcFileFilter.at(5), QStringLiteral("Real Media Files (*.rm *.rmvb)"));

  for (const wchar_t* filter : {gszVideoSrcFileFilter, gszMediaSrcFileFilter, gszAudioSrcFileFilter,
                                gszPictureSrcFileFilter}) {
    const std::wstring f(filter);
    EXPECT_EQ(f.substr(f.size() - 21), L"All Files (*.*)|*.*||");
  }
  EXPECT_EQ(std::wstring(gszVideoSrcFileFilter).rfind(L"All Supported Video Files|*.rm;*.rmvb;", 0),
            0u);
  EXPECT_NE(std::wcsstr(gszVideoSrcFileFilter, L"*.amv;*.av;*.mkv"), nullptr);
  EXPECT_NE(std::wcsstr(gszVideoSrcFileFilter, L"|AV Files (*.av)|*.av|"), nullptr);
  EXPECT_NE(std::wcsstr(gszVideoSrcFileFilter, L"|Real Media Files (*.rm;*.rmvb)|*.rm;*.rmvb|"),
            nullptr);
  EXPECT_NE(std::wcsstr(gszPictureSrcFileFilter,
                        L"|Glimmora Files (*.GTimage;*.GTpage)|*.GTimage;*.GTpage|"),
            nullptr);
}

TEST(FilterLists, InitBuildsThePatternLists) {
  gJXCore.Init(L"Jaxtorin\\GlimmoraTools", L"1.0");
  EXPECT_TRUE(gqstrVideoSrcFileList.startsWith(QStringLiteral("*.rm *.rmvb *.3gp")));
  EXPECT_EQ(gqstrVideoSrcFileList.count(QStringLiteral("*.dv ")), 2);
  EXPECT_EQ(gqstrMediaSrcFileList,
            gqstrVideoSrcFileList + QLatin1Char(' ') + gqstrAudioSrcFileList);
  EXPECT_TRUE(gqstrMediaSrcFileList.contains(QStringLiteral("*.dav")));
  EXPECT_FALSE(gqstrMediaSrcFileList.contains(QStringLiteral("*.mid")));
  EXPECT_EQ(gqstrAudioSrcFileList.split(QLatin1Char(' ')).size(), 27);
  // Init again rebuilds rather than appends.
  const QString once = gqstrMediaSrcFileList;
  gJXCore.Init(L"Jaxtorin\\GlimmoraTools", L"1.0");
  EXPECT_EQ(gqstrMediaSrcFileList, once);
  gJXCore.Release();
}

TEST(FilterLists, EnumListItems) {
  struct Collect {
    std::vector<std::wstring> items;
    int stopAfter = -1;
  };
  auto cb = [](const wchar_t* item, void* ctx) {
    auto* c = static_cast<Collect*>(ctx);
    c->items.emplace_back(item);
    return c->stopAfter < 0 || static_cast<int>(c->items.size()) < c->stopAfter;
  };
  Collect all;
  EXPECT_TRUE(EnumListItems(cb, L"a;bb;;ccc", &all));
  EXPECT_EQ(all.items, (std::vector<std::wstring>{L"a", L"bb", L"", L"ccc"}));
  Collect one;
  EXPECT_TRUE(EnumListItems(cb, L"single", &one));
  EXPECT_EQ(one.items, std::vector<std::wstring>{L"single"});
  Collect none;
  EXPECT_TRUE(EnumListItems(cb, L"", &none));
  EXPECT_TRUE(EnumListItems(cb, nullptr, &none));
  EXPECT_TRUE(none.items.empty());
  Collect stop;
  stop.stopAfter = 2;
  EXPECT_FALSE(EnumListItems(cb, L"a;b;c", &stop));
  EXPECT_EQ(stop.items.size(), 2u);
  // Items but the last are cut to 127 characters.
  Collect longOnes;
  const std::wstring big(200, L'x');
  EXPECT_TRUE(EnumListItems(cb, (big + L";" + big).c_str(), &longOnes));
  EXPECT_EQ(longOnes.items[0].size(), 127u);
  EXPECT_EQ(longOnes.items[1].size(), 200u);

  QString patterns;
  EnumListItems(AppendFilterPattern, L"jpg;png", &patterns);
  EXPECT_EQ(patterns, QStringLiteral("*.jpg *.png"));
}

}  // namespace
