#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <string>

#include "CINIFile.h"
#include "FileTestUtil.h"
#include "TestSupport.h"

namespace {

using jxtest::FileSizeLimit;
using jxtest::ReadBytes;
using jxtest::TempFile;
using jxtest::W;
using jxtest::WriteBytes;

// The ANSI code page is chosen once, on first use: make it GBK before anything converts.
const bool kAnsiIsGbk = [] { return setenv("JXCORE_ACP", "936", 1) == 0; }();

std::wstring Get(CINIFile& ini, const wchar_t* section, const wchar_t* key,
                 const wchar_t* def = L"<none>") {
  TString<wchar_t, 8> out;
  return ini.GetString(out, section, key, def).c_str();
}

std::string Built(CINIFile& ini) {
  TString<char, 4096> text;
  EXPECT_TRUE(ini.BuildText(text));
  return text.c_str();
}

void Load(CINIFile& ini, const char* text) {
  ini.LoadFromBuffer(text, static_cast<int64_t>(std::strlen(text)));
}

TEST(CINIFile, GbkFileParsesAndSavesUnchanged) {
  ASSERT_TRUE(kAnsiIsGbk);
  if (!jxtest::HaveProgram("iconv")) GTEST_SKIP() << "iconv is not installed";
  const QString utf8 = TempFile("gbk.utf8");
  const QString gbk = TempFile("gbk.ini");
  WriteBytes(utf8, QString::fromUtf8(u8"top=值\r\n[主要]\r\n名字=中文名称\r\n"
                                     u8"Version=\"1.2.0:beta\"\r\n路径=\"C:\\程序\\文件\"\r\n"
                                     u8"[Second]\r\nkey=a\r\nkey=b\r\nempty=\r\n")
                       .toUtf8());
  ASSERT_EQ(jxtest::RunProgram("iconv", {"-f", "UTF-8", "-t", "CP936", utf8, "-o", gbk}), 0);

  CINIFile ini;
  ASSERT_TRUE(ini.Open(W(gbk).c_str()));
  EXPECT_EQ(Get(ini, L"", L"top"), L"值");
  EXPECT_EQ(Get(ini, L"主要", L"名字"), L"中文名称");
  EXPECT_EQ(Get(ini, L"主要", L"路径"), L"C:\\程序\\文件");
  EXPECT_EQ(Get(ini, L"主要", L"VERSION"), L"1.2.0:beta");
  EXPECT_EQ(Get(ini, L"second", L"KEY"), L"a");  // duplicate keys: the first one answers
  EXPECT_EQ(Get(ini, L"Second", L"empty"), L"<none>");

  const QString saved = TempFile("gbk.saved.ini");
  ASSERT_TRUE(ini.Save(W(saved).c_str()));
  EXPECT_EQ(jxtest::RunProgram("cmp", {gbk, saved}), 0);
  // Saving without a path goes to the file as opened.
  ASSERT_TRUE(ini.Save(nullptr));
  EXPECT_EQ(jxtest::RunProgram("cmp", {gbk, saved}), 0);
}

TEST(CINIFile, ParsesQuotesCommentsAndSections) {
  CINIFile ini;
  Load(ini,
       "lead=1\n"
       "[Main]\n"
       "  Version = \"1.2.0\" ; the release\n"
       "; a comment line\n"
       "Value=abc;def\n"
       "Quoted=\"a;b\"\n"
       "noequals\n"
       "semi;before=x\n"
       "Multi===v\n"
       "[Empty]\n"
       "[ Spaced ] trailing\n"
       "k=v\n"
       "[Open\n"
       "o=1\n");
  EXPECT_EQ(Get(ini, L"MAIN", L"version"), L"1.2.0");
  EXPECT_EQ(Get(ini, L"Main", L"Value"), L"abc");
  EXPECT_EQ(Get(ini, L"Main", L"Quoted"), L"a;b");  // the quotes hold the ";"
  EXPECT_EQ(Get(ini, L"Main", L"Multi"), L"v");
  EXPECT_EQ(Get(ini, L"Main", L"noequals"), L"<none>");
  EXPECT_EQ(Get(ini, L"Spaced", L"k"), L"v");
  EXPECT_EQ(Get(ini, L"Open", L"o"), L"1");
  EXPECT_EQ(ini.FindSection(L"Empty"), nullptr);  // a header without keys leaves no trace
  EXPECT_EQ(Built(ini),
            "lead=1\r\n"
            "[Main]\r\n"
            "Version=\"1.2.0\"\r\n"
            "Value=\"abc\"\r\n"
            "Quoted=\"a;b\"\r\n"
            "Multi=v\r\n"
            "[Spaced]\r\n"
            "k=v\r\n"
            "[Open]\r\n"
            "o=1\r\n");
}

TEST(CINIFile, ReadIntAndReadString) {
  CINIFile ini;
  Load(ini, "[N]\na=42abc\nb=-7\nc=+7\nd=\ne=4294967297\n");
  struct Case {
    const wchar_t* key;
    int32_t expect;
  } cases[] = {{L"a", 42}, {L"b", -7}, {L"c", 99}, {L"d", 99}, {L"e", 1}, {L"missing", 99}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInt(L"N", c.key, 99), c.expect) << c.key;

  wchar_t buf[8];
  EXPECT_TRUE(ini.ReadString(L"N", L"a", buf, L"def", 8));
  EXPECT_STREQ(buf, L"42abc");
  EXPECT_TRUE(ini.ReadString(L"N", L"d", buf, L"def", 8));  // exists, empty: the default
  EXPECT_STREQ(buf, L"def");
  EXPECT_FALSE(ini.ReadString(L"N", L"zz", buf, nullptr, 8));
  EXPECT_STREQ(buf, L"");
  EXPECT_TRUE(ini.ReadString(L"N", L"e", buf, nullptr, 4));  // cut to the buffer
  EXPECT_STREQ(buf, L"429");
}

TEST(CINIFile, WriteStringBuildsANewFile) {
  CINIFile ini;
  EXPECT_TRUE(ini.WriteString(L"Section", L"key", L"value"));
  EXPECT_TRUE(ini.WriteString(L"section", L"KEY", L"changed"));
  EXPECT_TRUE(ini.WriteString(L"Section", L"path", L"C:\\x"));
  EXPECT_TRUE(ini.WriteString(L"Section", L"kept", nullptr));
  EXPECT_TRUE(ini.WriteString(L"", L"Version", L"2.0"));
  const QString out = TempFile("new.ini");
  QFile::remove(out);
  ASSERT_TRUE(ini.Save(W(out).c_str()));
  EXPECT_EQ(ReadBytes(out),
            QByteArray("Version=2.0\r\n[Section]\r\nkey=changed\r\npath=\"C:\\x\"\r\nkept=\r\n"));
  EXPECT_FALSE(ini.Save(W(out + "/below").c_str()));
  ini.Clear();
  EXPECT_TRUE(ini.m_lstSections.IsEmpty());
}

TEST(CINIFile, LineEndsInAValueCannotAddLines) {
  CINIFile ini;
  EXPECT_FALSE(ini.WriteString(L"S", L"k", L"a\r\n[Evil]\r\nx=1"));
  EXPECT_FALSE(ini.WriteString(L"S\n[T]", L"k\r\nz", L"v"));
  // A record copied in as it is still cannot add lines: the writer flattens its line ends.
  INI_SECTION* s = ini.AddSection(nullptr);
  INI_ENTRY entry;
  entry.key = L"k";
  entry.value = L"a\r\n[Evil]\r\nx=1";
  ini.AddKey(s, &entry);
  const QString out = TempFile("inject.ini");
  ASSERT_TRUE(ini.Save(W(out).c_str()));
  CINIFile back;
  ASSERT_TRUE(back.Open(W(out).c_str()));
  EXPECT_EQ(back.FindSection(L"Evil"), nullptr);
  EXPECT_EQ(Get(back, L"", L"k"), L"a  [Evil]  x=1");
  EXPECT_EQ(back.m_lstLines.count, 1);
}

TEST(CINIFile, OverlongLinesAreCutAndStillEndWithCrLf) {
  CINIFile ini;
  const std::wstring longValue(3000, L'v');
  const std::wstring wide(900, L'\u4E2D');  // two bytes each in GBK
  ini.WriteString(L"S", L"long", longValue.c_str());
  ini.WriteString(L"S", L"wide", wide.c_str());
  ini.WriteString(L"S", L"after", L"ok");
  const std::string text = Built(ini);
  size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end + 2 - start, 1023u);
    start = end + 2;
    ++lines;
  }
  EXPECT_EQ(lines, 4);
  CINIFile back;
  Load(back, text.c_str());
  EXPECT_EQ(Get(back, L"S", L"after"), L"ok");
  EXPECT_EQ(Get(back, L"S", L"long").size(), 1023u - 2 - 4 - 1);  // "long=" and CR LF
  // Cut on a character boundary: whole GBK characters only.
  EXPECT_EQ(Get(back, L"S", L"wide"), std::wstring((1023 - 2 - 4 - 1) / 2, L'\u4E2D'));
}

TEST(CINIFile, ReadingAChangedFileAgainGivesTheNewValues) {
  const QString path = TempFile("changed.ini");
  WriteBytes(path, "[A]\r\nv=1\r\n");
  CINIFile ini;
  ASSERT_TRUE(ini.Open(W(path).c_str()));
  EXPECT_EQ(Get(ini, L"A", L"v"), L"1");
  WriteBytes(path, "[A]\r\nv=2\r\n");
  ASSERT_TRUE(ini.Open(W(path).c_str()));
  EXPECT_EQ(Get(ini, L"A", L"v"), L"2");
  EXPECT_EQ(Built(ini), "[A]\r\nv=2\r\n");

  // Buffers add their sections, and earlier text is not parsed twice.
  CINIFile buf;
  Load(buf, "[A]\nx=1\n");
  Load(buf, "[B]\ny=2\n");
  EXPECT_EQ(Built(buf), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");

  CINIFile missing;
  EXPECT_FALSE(missing.Open(W(TempFile("absent.ini")).c_str()));

  // A file that cannot be read (missing, or UTF-16) loses nothing of what was read before.
  const QString wide = TempFile("wide.ini");
  WriteBytes(wide, QByteArray("\xFF\xFE[\0A\0]\0", 8));
  EXPECT_FALSE(ini.Open(W(TempFile("absent.ini")).c_str()));
  EXPECT_FALSE(ini.Open(W(wide).c_str()));
  EXPECT_EQ(Get(ini, L"A", L"v"), L"2");
}

TEST(CINIFile, ShortWriteFailsAndKeepsTheOldFile) {
  const QString path = TempFile("short.ini");
  WriteBytes(path, "[Old]\r\nk=v\r\n");
  CINIFile ini;
  ASSERT_TRUE(ini.Open(W(path).c_str()));
  const std::wstring value(900, L'x');
  for (int i = 0; i < 10; ++i) ini.WriteString(L"Old", std::to_wstring(i).c_str(), value.c_str());
  {
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(ini.Save(nullptr));
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("[Old]\r\nk=v\r\n"));
  EXPECT_TRUE(ini.Save(nullptr));
  EXPECT_GT(QFile(path).size(), 9000);
}

TEST(CINIFile, ZeroPaddedBufferAndCopiedRecords) {
  // Text received into a zero-filled 4096-byte buffer, parsed with the whole length.
  QByteArray received(4096, '\0');
  const QByteArray text("[Update]\r\nVersion=3.1.4\r\nUrl=\"http://example.invalid/x\"\r\n");
  std::memcpy(received.data(), text.constData(), static_cast<size_t>(text.size()));
  CINIFile ini;
  ASSERT_TRUE(ini.LoadFromBuffer(received.constData(), received.size()));
  EXPECT_EQ(Get(ini, L"update", L"version"), L"3.1.4");
  EXPECT_EQ(Get(ini, L"Update", L"Url"), L"http://example.invalid/x");

  INI_SECTION* copy = ini.AddSection(ini.FindSection(L"Update"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->entries.count, 2);
  INI_ENTRY* key = ini.AddKey(copy, CINIFile::FindKey(copy, L"Url"));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->quoted, 1);
  INI_SECTION* blank = ini.AddSection(nullptr);
  EXPECT_TRUE(blank->name.IsEmpty());
  EXPECT_EQ(ini.AddKey(nullptr, nullptr), nullptr);
  // The first section of a name answers; the copy is written as a section of its own.
  EXPECT_EQ(ini.FindSection(L"UPDATE"), &*ini.m_lstSections.begin());
  EXPECT_EQ(Built(ini),
            "[Update]\r\nVersion=3.1.4\r\nUrl=\"http://example.invalid/x\"\r\n"
            "[Update]\r\nVersion=3.1.4\r\nUrl=\"http://example.invalid/x\"\r\n"
            "Url=\"http://example.invalid/x\"\r\n");
}

// Whatever WriteString accepts comes back unchanged from the saved file, and saving the
// reopened file gives the same bytes again.
TEST(CINIFile, WrittenValuesReadBackUnchanged) {
  const wchar_t* values[] = {
      L"a;b",
      L"say \"hi\"",
      L"==v",
      L"=v",
      L" lead",
      L"trail\t",
      L"\"quoted\"",
      L"\"",
      L"\"\"",
      L"a \" b",
      L"x\" y",
      L"C:\\dir;x",
      L"k=1",
      L"[S]",
      L"; not a comment",
      L"v ;c",
      L"a\"\"b",
      L"plain",
      L"\u4E2D;\u6587",
  };
  CINIFile ini;
  int i = 0;
  for (const wchar_t* v : values)
    EXPECT_TRUE(ini.WriteString(L"S", (L"k" + std::to_wstring(i++)).c_str(), v))
        << QString::fromWCharArray(v).toStdString();
  const QString path = TempFile("roundtrip.ini");
  ASSERT_TRUE(ini.Save(W(path).c_str()));
  CINIFile back;
  ASSERT_TRUE(back.Open(W(path).c_str()));
  i = 0;
  for (const wchar_t* v : values) {
    wchar_t buf[64];
    EXPECT_TRUE(back.ReadString(L"S", (L"k" + std::to_wstring(i++)).c_str(), buf, L"<none>", 64));
    EXPECT_STREQ(buf, v);
  }
  const QByteArray first = ReadBytes(path);
  ASSERT_TRUE(back.Save(nullptr));
  EXPECT_EQ(ReadBytes(path), first);
}

TEST(CINIFile, NamesAndValuesTheFormatCannotHoldAreRefused) {
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
  } cases[] = {
      {L"S", L"k=1", L"v"},                           // "=" ends the key
      {L"S", L"k;1", L"v"},                           // ";" before "=" makes a comment
      {L"S", L"[k", L"v"},                            // a section header
      {L"S", L" k", L"v"},                            // blanks around a key are trimmed
      {L"S", L"k\t", L"v"},    {L"S]x", L"k", L"v"},  // "]" ends the section name
      {L" S", L"k", L"v"},                            // blanks around a name are trimmed
      {L"S\n[T]", L"k", L"v"},                        // line ends, anywhere
      {L"S", L"k\r\nz", L"v"}, {L"S", L"k", L"a\r\n[Evil]\r\nx=1"},
      {L"S", L"k", L"a\" ;b"},  // the closing quote and a comment, inside the value
  };
  for (const Case& c : cases) {
    CINIFile ini;
    EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value))
        << QString::fromWCharArray(c.section).toStdString() << "/"
        << QString::fromWCharArray(c.key).toStdString() << "="
        << QString::fromWCharArray(c.value).toStdString();
    EXPECT_TRUE(ini.m_lstSections.IsEmpty());  // nothing was added
  }
  CINIFile ini;
  ASSERT_TRUE(ini.WriteString(L"S", L"k", L"old"));
  EXPECT_FALSE(ini.WriteString(L"S", L"k", L"new\nline"));
  EXPECT_EQ(Get(ini, L"S", L"k"), L"old");
}

TEST(CINIFile, QuotedValuesKeepTheirSemicolonsAndInnerQuotes) {
  CINIFile ini;
  Load(ini,
       "[Q]\n"
       "semi=\"a;b\" ; the comment\n"
       "inner=\"say \"hi\"\"\n"
       "comment=\"v\" ; say \"x\"\n"
       "blanks=\"  b  \"\n"
       "open=\"abc\n"
       "opensemi=\"a;b\n"
       "tail=abc\"\n"
       "bare=  x y  \n");
  EXPECT_EQ(Get(ini, L"Q", L"semi"), L"a;b");
  EXPECT_EQ(Get(ini, L"Q", L"inner"), L"say \"hi\"");
  EXPECT_EQ(Get(ini, L"Q", L"comment"), L"v");
  EXPECT_EQ(Get(ini, L"Q", L"blanks"), L"  b  ");
  // Without a closing quote the value ends at a ";" and loses its quotes, as always.
  EXPECT_EQ(Get(ini, L"Q", L"open"), L"abc");
  EXPECT_EQ(Get(ini, L"Q", L"opensemi"), L"a");
  EXPECT_EQ(Get(ini, L"Q", L"tail"), L"abc");
  EXPECT_EQ(Get(ini, L"Q", L"bare"), L"x y");
}

TEST(CINIFile, ValueAfterSeveralEqualsSignsIsStableOnSave) {
  // "k= =v": the first "=" ends the key, the value is "=v". Saved, it must not become "k==v",
  // which reads back as "v".
  const QString path = TempFile("equals.ini");
  WriteBytes(path, "[E]\r\nk= =v\r\nm===w\r\n");
  CINIFile ini;
  ASSERT_TRUE(ini.Open(W(path).c_str()));
  EXPECT_EQ(Get(ini, L"E", L"k"), L"=v");
  EXPECT_EQ(Get(ini, L"E", L"m"), L"w");
  ASSERT_TRUE(ini.Save(nullptr));
  const QByteArray once = ReadBytes(path);
  CINIFile again;
  ASSERT_TRUE(again.Open(W(path).c_str()));
  EXPECT_EQ(Get(again, L"E", L"k"), L"=v");
  ASSERT_TRUE(again.Save(nullptr));
  EXPECT_EQ(ReadBytes(path), once);
}

// Look-ups after every kind of change: the first section and the first key of a name answer,
// in any letter case, and whatever changed since the last look-up is seen.
TEST(CINIFile, LookupsFollowWritesDeletesDuplicatesAndReopens) {
  const QString path = TempFile("lookups.ini");
  WriteBytes(path, "[A]\r\nk=file\r\n");
  CINIFile ini;
  auto entry = [](const wchar_t* key, const wchar_t* value) {
    INI_ENTRY e;
    e.key = key;
    e.value = value;
    return e;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expect;  // "<none>": not found
  } steps[] = {
      {"duplicate keys", [&] { Load(ini, "[A]\nk=1\nK=2\n[b]\nx=3\n"); }, L"a", L"K", L"1"},
      {"new key", [&] { ini.WriteString(L"a", L"New", L"v"); }, L"A", L"NEW", L"v"},
      {"write to a duplicate key", [&] { ini.WriteString(L"A", L"K", L"5"); }, L"A", L"k", L"5"},
      {"duplicate section",
       [&] {
         INI_SECTION* copy = ini.AddSection(ini.FindSection(L"A"));
         CINIFile::FindKey(copy, L"k")->value = L"copy";
         const INI_ENTRY only = entry(L"only", L"in copy");
         ini.AddKey(copy, &only);
       },
       L"A", L"k", L"5"},
      {"the copy's own key is not the first section's", [] {}, L"A", L"only", L"<none>"},
      {"buffer merges into a section", [&] { Load(ini, "[B]\nx=9\ny=10\n"); }, L"b", L"x", L"3"},
      {"its new key", [] {}, L"B", L"Y", L"10"},
      {"appended to the list itself",
       [&] { ini.FindSection(L"b")->entries.AddTail(entry(L"z", L"11")); }, L"B", L"z", L"11"},
      {"entries removed on the list itself", [&] { ini.FindSection(L"b")->entries.RemoveAll(); },
       L"b", L"x", L"<none>"},
      {"written again", [&] { ini.WriteString(L"b", L"x", L"12"); }, L"B", L"X", L"12"},
      {"new unnamed section", [&] { ini.WriteString(nullptr, L"top", L"t"); }, L"", L"TOP", L"t"},
      {"cleared", [&] { ini.Clear(); }, L"A", L"k", L"<none>"},
      {"written after clearing", [&] { ini.WriteString(L"A", L"k", L"13"); }, L"a", L"k", L"13"},
      {"reopened", [&] { ASSERT_TRUE(ini.Open(W(path).c_str())); }, L"a", L"K", L"file"},
      {"a key of before the reopen", [] {}, L"A", L"new", L"<none>"},
      {"sections removed on the list itself",
       [&] {
         ini.m_lstSections.RemoveAll();
         Load(ini, "[C]\nc=1\n");
       },
       L"c", L"C", L"1"},
      {"and the old ones are gone", [] {}, L"A", L"k", L"<none>"},
  };
  for (Step& step : steps) {
    step.change();
    EXPECT_EQ(Get(ini, step.section, step.key), step.expect) << step.what;
  }
}

// The index answers as a scan of the lists in order would, with many names of mixed case.
TEST(CINIFile, IndexedLookupsMatchAScanOfTheLists) {
  QByteArray text;
  for (int s = 0; s < 3000; ++s) {
    text += "[Sec" + QByteArray::number(s % 2000) + (s % 2 ? "" : "x") + "]\n";
    for (int k = 0; k < 7; ++k)
      text += (k % 2 ? "KEY" : "key") + QByteArray::number((s * 7 + k) % 50) + "=" +
              QByteArray::number(s * 7 + k) + "\n";
  }
  CINIFile ini;
  Load(ini, text.constData());
  ini.WriteString(L"SEC5X", L"Extra", L"e");
  auto scanSection = [&](const std::wstring& name) -> INI_SECTION* {
    for (INI_SECTION& s : ini.m_lstSections)
      if (s.name.Compare(name.c_str()) == 0) return &s;
    return nullptr;
  };
  auto scanKey = [](INI_SECTION* s, const std::wstring& key) -> INI_ENTRY* {
    for (INI_ENTRY& e : s->entries)
      if (e.key.Compare(key.c_str()) == 0) return &e;
    return nullptr;
  };
  int found = 0;
  for (int s = 0; s < 2100; ++s) {
    for (const wchar_t* suffix : {L"", L"X", L"x"}) {
      const std::wstring name = L"sEC" + std::to_wstring(s) + suffix;
      INI_SECTION* expected = scanSection(name);
      INI_SECTION* got = ini.FindSection(name.c_str());
      ASSERT_EQ(got, expected) << QString::fromStdWString(name).toStdString();
      if (!got) continue;
      ++found;
      // The cursor of the section list points at the section found.
      EXPECT_EQ(ini.m_lstSections.GetDataAt(ini.m_lstSections.cursorIndex), got);
      for (int k = 0; k < 52; ++k) {
        const std::wstring key = L"Key" + std::to_wstring(k);
        ASSERT_EQ(CINIFile::FindKey(got, key.c_str()), scanKey(got, key));
      }
    }
  }
  EXPECT_GT(found, 2000);  // every section of the text, some under two spellings
  EXPECT_EQ(Get(ini, L"sec5x", L"EXTRA"), L"e");
}

}  // namespace
