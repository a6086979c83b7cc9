// Translation tables and language files: the list file, the translation pairs, the encodings
// that are refused, and translations read by worker threads while the table is replaced.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CLangLib.h"
#include "CoreTestUtil.h"
#include "TestSupport.h"

using jxcoretest::Utf16Bytes;
using jxcoretest::WriteFile;
using jxcoretest::WriteUtf16;

namespace {

std::wstring W(const QString& s) { return s.toStdWString(); }
QString Q(const wchar_t* s) { return s ? QString::fromWCharArray(s) : QString(); }

// "U+1F600" in UTF-16: a character outside the basic plane.
const QString kGrin = QString::fromUcs4(U"\U0001F600");

class LangLibTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(LangLibTest, LanguageListLines) {
  const QString list = QStringLiteral(
      "\r\n"
      "Chinese|\u4e2d\u6587|0x0804\r\n"
      "German|Deutsch|0X0407\r\n"
      "French||40c\r\n"                            // empty local name: the name stands in
      "Japanese|\u65e5\u672c\u8a9e|0411 tail\r\n"  // digits then other text
      "Russian|Russkij|\r\n"                       // no LANGID
      "Italian|Italiano\r\n"                       // two fields only
      "Korean|\ud55c\uad6d\uc5b4|123456789\r\n"    // nine digits
      "Spanish|\r\n"                               // nothing after the first bar but a break
      "NoBars\r\n"
      "Chinese2|Zhongwen|804\r\n"  // a second line for 0x0804 loses
      "../Escape|Esc|0x0416\r\n"   // not a bare file name
      "Polish|Polski|0x0415");
  ASSERT_TRUE(WriteUtf16(Path("Language.lst"), list));
  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangList(W(Path("Language.lst")).c_str()));

  struct Row {
    uint32_t id;
    const wchar_t* name;
    const wchar_t* local;
  };
  const Row rows[] = {
      {0x0407, L"German", L"Deutsch"},
      {0x040C, L"French", L"French"},
      {0x0411, L"Japanese", L"\u65e5\u672c\u8a9e"},
      {0x0415, L"Polish", L"Polski"},
      {0x0804, L"Chinese", L"\u4e2d\u6587"},
  };
  ASSERT_EQ(lib.GetLangList().GetCount(), 5);
  int i = 0;
  for (const auto& entry : lib.GetLangList()) {  // ascending LANGID
    SCOPED_TRACE(i);
    EXPECT_EQ(entry.key, rows[i].id);
    EXPECT_STREQ(entry.value.key.c_str(), rows[i].name);
    EXPECT_STREQ(entry.value.value.c_str(), rows[i].local);
    ++i;
  }
  ASSERT_NE(lib.FindLangEntry(L"German"), nullptr);
  EXPECT_STREQ(lib.FindLangEntry(L"German")->value.c_str(), L"Deutsch");
  EXPECT_EQ(lib.FindLangEntry(L"german"), nullptr);  // names compare exactly
  EXPECT_EQ(lib.FindLangEntry(L"Chinese2"), nullptr);
  EXPECT_EQ(lib.FindLangEntry(nullptr), nullptr);
}

TEST_F(LangLibTest, TranslationPairs) {
  const QString text = QStringLiteral(
                           "Open\r\n;\r\n"  // ";" marks a pair as not translated
                           "Save\r\nSpeichern\r\n"
                           "\r\n"  // blank line between pairs
                           "Video\r\nFilm\r\n"
                           "save\r\nzweites Speichern\r\n"  // the first pair for a source wins
                           ";Comment source\r\nKommentar\r\n"
                           "Smile\r\n") +
                       kGrin + QStringLiteral("\r\n") + QStringLiteral("Lonely");
  ASSERT_TRUE(WriteUtf16(Path("German.txt"), text));
  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangFile(W(Path("German.txt")).c_str()));

  struct Case {
    const wchar_t* source;
    const wchar_t* expected;  // null: no entry
  };
  const std::wstring grin = W(kGrin);
  const Case cases[] = {
      {L"Save", L"Speichern"},  {L"SAVE", L"Speichern"}, {L"save", L"Speichern"},
      {L"Open", nullptr},       {L"Video", L"Film"},     {L";Comment source", L"Kommentar"},
      {L"Smile", grin.c_str()}, {L"Lonely", nullptr},    {L"Film", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Q(c.source).toStdString());
    const wchar_t* tr = lib.Translate(c.source, false);
    if (c.expected) {
      ASSERT_NE(tr, nullptr);
      EXPECT_STREQ(tr, c.expected);
    } else {
      EXPECT_EQ(tr, nullptr);
      EXPECT_EQ(lib.Translate(c.source, true), c.source);  // the text itself comes back
    }
  }
  EXPECT_EQ(lib.GetTranslationCount(), 4);
  // The non-BMP character is one wide character here.
  EXPECT_EQ(std::wcslen(lib.Translate(L"Smile", false)), 1u);
}

// Any run of line ends (CR, LF, NUL) is one break, so blank lines never take a place in the
// pairing: double-spaced files and files with blank lines between their pairs read as written.
TEST_F(LangLibTest, LineEndRunsAreOneBreak) {
  struct Case {
    const char* name;
    QString text;
    const wchar_t* source;
    const wchar_t* expected;  // null: no entry
  };
  const QString nul(QChar(0));
  const Case cases[] = {
      {"blank line inside a pair", QStringLiteral("Save\r\n\r\nSpeichern"), L"Save", L"Speichern"},
      {"double-spaced", QStringLiteral("Open\r\n\r\nOeffnen\r\n\r\nSave\r\n\r\nSpeichern\r\n\r\n"),
       L"Save", L"Speichern"},
      {"a blank line does not hold a translation's place",
       QStringLiteral("Close\r\n\r\nVideo\r\nFilm\r\n"), L"Close", L"Video"},
      {"...so the line after it is a lone source", QStringLiteral("Close\r\n\r\nVideo\r\nFilm\r\n"),
       L"Film", nullptr},
      {"a break at the start gives one empty first line",
       QStringLiteral("\r\n\r\nSave\r\nSpeichern\r\n"), L"Save", L"Speichern"},
      {"line ends written twice in text mode", QStringLiteral("Save\r\r\nSpeichern\r\r\n"), L"Save",
       L"Speichern"},
      {"LF only", QStringLiteral("Open\n\nSave\nSpeichern\n"), L"Open", L"Save"},
      {"CR only", QStringLiteral("Save\rSpeichern\r\rVideo\rFilm\r"), L"Video", L"Film"},
      {"NUL ends a line", QStringLiteral("Save") + nul + QStringLiteral("Speichern") + nul, L"Save",
       L"Speichern"},
      {"NUL in a run of line ends",
       QStringLiteral("Save\r\n") + nul + QStringLiteral("\r\nSpeichern"), L"Save", L"Speichern"},
  };
  CLangLib lib;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteUtf16(Path("Case.txt"), c.text));
    ASSERT_TRUE(lib.LoadLangFile(W(Path("Case.txt")).c_str()));
    const wchar_t* tr = lib.Translate(c.source, false);
    if (c.expected) {
      ASSERT_NE(tr, nullptr);
      EXPECT_STREQ(tr, c.expected);
    } else {
      EXPECT_EQ(tr, nullptr);
    }
  }
  // The lines themselves: no blank line inside, one empty line first after a leading break.
  ASSERT_TRUE(WriteUtf16(Path("Lines.txt"), QStringLiteral("\r\na\r\n\r\nb\n\nc") + nul + nul));
  std::vector<std::wstring> lines;
  ASSERT_TRUE(CLangLib::ReadUtf16Lines(W(Path(QStringLiteral("Lines.txt"))).c_str(), lines));
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"", L"a", L"b", L"c"}));
}

TEST_F(LangLibTest, RefusedFilesKeepTheCurrentTable) {
  ASSERT_TRUE(WriteUtf16(Path("Good.txt"), QStringLiteral("Save\r\nSpeichern\r\n")));
  const QString pair = QStringLiteral("Save\r\nSauver\r\n");
  ASSERT_TRUE(WriteFile(Path("NoBom.txt"), Utf16Bytes(pair, false)));
  ASSERT_TRUE(WriteFile(Path("BigEndian.txt"), Utf16Bytes(pair, true, true)));
  QByteArray odd = Utf16Bytes(pair);
  odd.append('x');
  ASSERT_TRUE(WriteFile(Path("Odd.txt"), odd));
  ASSERT_TRUE(WriteFile(Path("Utf8.txt"), pair.toUtf8()));

  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangFile(W(Path("Good.txt")).c_str()));
  for (const char* bad : {"NoBom.txt", "BigEndian.txt", "Odd.txt", "Utf8.txt", "Missing.txt"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(lib.LoadLangFile(W(Path(QString::fromLatin1(bad))).c_str()));
    EXPECT_STREQ(lib.Translate(L"Save", false), L"Speichern");
    EXPECT_FALSE(lib.LoadLangList(W(Path(QString::fromLatin1(bad))).c_str()));
    EXPECT_EQ(lib.GetLangList().GetCount(), 0);
  }
  lib.Release();
  EXPECT_EQ(lib.Translate(L"Save", false), nullptr);
}

// The fixtures as an independent decoder reads them.
TEST_F(LangLibTest, FixturesDecodeWithPythonCodecs) {
  if (!jxtest::HaveProgram(QStringLiteral("python3"))) GTEST_SKIP() << "no python3";
  const QString text =
      QStringLiteral("Smile\r\n") + kGrin + QStringLiteral("\r\nChinese|\u4e2d\u6587|804");
  ASSERT_TRUE(WriteUtf16(Path("Fixture.txt"), text));
  QProcess py;
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"),
            QStringLiteral("import codecs,json,sys\n"
                           "raw=open(sys.argv[1],'rb').read()\n"
                           "assert raw.startswith(codecs.BOM_UTF16_LE)\n"
                           "print(json.dumps(raw[2:].decode('utf-16-le').splitlines()))"),
            Path(QStringLiteral("Fixture.txt"))});
  ASSERT_TRUE(py.waitForFinished(30000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
  const QJsonArray lines = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
  std::vector<std::wstring> ours;
  ASSERT_TRUE(CLangLib::ReadUtf16Lines(W(Path(QStringLiteral("Fixture.txt"))).c_str(), ours));
  ASSERT_EQ(static_cast<int>(ours.size()), lines.size());
  for (int i = 0; i < lines.size(); ++i)
    EXPECT_EQ(QString::fromStdWString(ours[i]), lines[i].toString());
}

TEST_F(LangLibTest, ScanListsBaseNamesInNameOrder) {
  for (const char* f : {"German.txt", "Chinese.txt", "French.TXT", "notes.md", "a.b.txt"})
    ASSERT_TRUE(WriteUtf16(Path(QString::fromLatin1(f)), QStringLiteral("x")));
  QDir(dir.path()).mkdir(QStringLiteral("Folder.txt"));
  CLangLib lib;
  TList<TString<wchar_t, 8>> names;
  names.AddTail(L"stale");
  const std::wstring pattern = W(dir.path() + QStringLiteral("/*.txt"));
  const int n = lib.ScanLangFolder(pattern.c_str(), names);
  std::vector<std::wstring> got;
  for (const auto& s : names) got.emplace_back(s.c_str());
  const std::vector<std::wstring> expected = {L"Chinese", L"French", L"German", L"a.b"};
  EXPECT_EQ(n, 4);
  EXPECT_EQ(got, expected);
}

// Worker threads keep reading translations while the GUI thread replaces the table: every
// pointer handed out stays readable until Release.
TEST_F(LangLibTest, TranslationsStayValidDuringSwitches) {
  ASSERT_TRUE(
      WriteUtf16(Path("A.txt"), QStringLiteral("Save\r\nSpeichern\r\nOpen\r\nOeffnen\r\n")));
  ASSERT_TRUE(
      WriteUtf16(Path("B.txt"), QStringLiteral("Save\r\nEnregistrer\r\nOpen\r\nOuvrir\r\n")));
  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangFile(W(Path("A.txt")).c_str()));
  std::atomic<bool> stop{false};
  std::atomic<long> bad{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      while (!stop.load()) {
        const wchar_t* tr = lib.Translate(L"save", true);
        const std::wstring copy(tr);  // reads the whole text
        if (copy != L"Speichern" && copy != L"Enregistrer" && copy != L"save") ++bad;
      }
    });
  }
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(lib.LoadLangFile(
        W(Path(i % 2 ? QStringLiteral("A.txt") : QStringLiteral("B.txt"))).c_str()));
  stop = true;
  for (auto& w : workers) w.join();
  EXPECT_EQ(bad.load(), 0);
}

TEST_F(LangLibTest, CopiesAreIndependent) {
  ASSERT_TRUE(WriteUtf16(Path("A.txt"), QStringLiteral("Save\r\nSpeichern\r\n")));
  ASSERT_TRUE(WriteUtf16(Path("Language.lst"), QStringLiteral("German|Deutsch|407")));
  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangFile(W(Path("A.txt")).c_str()));
  ASSERT_TRUE(lib.LoadLangList(W(Path("Language.lst")).c_str()));
  CLangLib copy(lib);
  lib.Release();
  EXPECT_STREQ(copy.Translate(L"Save", false), L"Speichern");
  EXPECT_NE(copy.FindLangEntry(L"German"), nullptr);
  CLangLib assigned;
  assigned = copy;
  copy.Release();
  EXPECT_STREQ(assigned.Translate(L"SAVE", false), L"Speichern");
}

// A file of many pairs: every source answers in any letter case, a repeated source keeps its
// first translation, a text with no entry has none, and a copy answers the same.
TEST_F(LangLibTest, LargeTablesAnswerForEveryPair) {
  QString text;
  const int kPairs = 6000;
  for (int i = 0; i < kPairs; ++i)
    text += QStringLiteral("Text %1 of the Library\r\nText %1 der Bibliothek\r\n").arg(i);
  for (int i = 0; i < kPairs; i += 7)
    text += QStringLiteral("TEXT %1 OF THE LIBRARY\r\nlater %1\r\n").arg(i);
  ASSERT_TRUE(WriteUtf16(Path("Big.txt"), text));
  CLangLib lib;
  ASSERT_TRUE(lib.LoadLangFile(W(Path("Big.txt")).c_str()));
  EXPECT_EQ(lib.GetTranslationCount(), kPairs);
  const CLangLib copy(lib);
  for (const CLangLib* l : {static_cast<const CLangLib*>(&lib), &copy}) {
    for (int i = 0; i < kPairs; ++i) {
      const std::wstring source = W(QStringLiteral("text %1 OF the library").arg(i));
      ASSERT_STREQ(l->Translate(source.c_str(), false),
                   W(QStringLiteral("Text %1 der Bibliothek").arg(i)).c_str());
    }
    EXPECT_EQ(l->Translate(L"Text 6000 of the Library", false), nullptr);
    EXPECT_EQ(l->Translate(L"Text 1 of the Librar", false), nullptr);
  }
}

}  // namespace
