#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "CTXTFile.h"
#include "CUTXTFile.h"
#include "FileTestUtil.h"
#include "TestSupport.h"

namespace {

using jxtest::FileSizeLimit;
using jxtest::ReadBytes;
using jxtest::TempFile;
using jxtest::W;
using jxtest::WriteBytes;

std::vector<std::string> Lines(CTXTFile& f) {
  std::vector<std::string> out;
  for (const char* l : f.m_lstLines) out.emplace_back(l);
  return out;
}

std::vector<std::wstring> Lines(CUTXTFile& f) {
  std::vector<std::wstring> out;
  for (const wchar_t* l : f.m_lstLines) out.emplace_back(l);
  return out;
}

using SV = std::vector<std::string>;
using WV = std::vector<std::wstring>;

TEST(CTXTFile, SplitsLinesDroppingBlankOnes) {
  struct Case {
    const char* text;
    SV lines;
  } cases[] = {
      {"a\r\n\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\r\na", {"", "a"}},
      {"a\rb\nc\n\r\n\rd", {"a", "b", "c", "d"}},
      {"single", {"single"}},
      {"\r\n\r\n", {""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTXTFile f;
    f.SetText(c.text, static_cast<int64_t>(std::strlen(c.text)));
    EXPECT_EQ(Lines(f), c.lines);
  }
  // Appends to what is there; a length below one character adds nothing.
  CTXTFile f;
  EXPECT_EQ(f.SetText("x\ny", 3), 2);
  EXPECT_EQ(f.SetText("z", 0), 2);
  EXPECT_EQ(f.SetText("z", 1), 3);
  // Extra separators end lines too.
  CTXTFile g;
  g.AddSeparators("|");
  g.SetText("a|b\r\nc", 6);
  EXPECT_EQ(Lines(g), (SV{"a", "b", "c"}));
}

TEST(CTXTFile, SavesEveryLineWithCrLfAndRefusesUtf16) {
  CTXTFile f;
  f.AddLine("a");
  f.AddLine("b");
  const QString out = TempFile("ab.txt");
  ASSERT_TRUE(f.Save(W(out).c_str()));
  EXPECT_EQ(ReadBytes(out), QByteArray("a\r\nb\r\n"));
  EXPECT_EQ(std::wstring(f.m_szFileName), W(out));
  EXPECT_FALSE(f.Save(nullptr));
  EXPECT_FALSE(f.Save(L""));

  CTXTFile empty;
  const QString emptyOut = TempFile("empty.txt");
  ASSERT_TRUE(empty.Save(W(emptyOut).c_str()));
  EXPECT_EQ(QFile(emptyOut).size(), 0);

  const QString u16 = TempFile("u16.txt");
  WriteBytes(u16, QByteArray("\xFF\xFE"
                             "a\0",
                             4));
  CTXTFile ansi;
  EXPECT_FALSE(ansi.Open(W(u16).c_str()));
  EXPECT_FALSE(ansi.IsOpen());
  EXPECT_FALSE(ansi.Open(W(TempFile("missing.txt")).c_str()));
  EXPECT_TRUE(ansi.m_lstLines.IsEmpty());
}

TEST(CTXTFile, SaveOverItsOwnOpenFileReopensIt) {
  const QString path = TempFile("own.txt");
  WriteBytes(path, "one\ntwo\n\n");
  CTXTFile f;
  ASSERT_TRUE(f.Open(W(path).c_str()));
  EXPECT_TRUE(f.IsOpen());
  f.AddLine("three");
  ASSERT_TRUE(f.Save(W(path).c_str()));
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(f.GetSize(), 17);
  EXPECT_EQ(f.m_lstLines.count, 3);
  EXPECT_EQ(ReadBytes(path), QByteArray("one\r\ntwo\r\nthree\r\n"));
}

TEST(CTXTFile, FailedSaveKeepsTheOldContent) {
  const QString path = TempFile("keep.txt");
  WriteBytes(path, "old\r\n");
  CTXTFile f;
  f.AddLine("new");
  // A target below a regular file cannot be written; neither can a folder.
  EXPECT_FALSE(f.Save(W(path + "/below.txt").c_str()));
  EXPECT_FALSE(f.Save(W(QDir::tempPath()).c_str()));
  EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
  // No temporary file is left behind.
  const QStringList left = QDir(QDir::tempPath()).entryList({"keep.txt*"}, QDir::Files);
  EXPECT_EQ(left, QStringList{"keep.txt"});
}

TEST(CTXTFile, LineEdits) {
  CTXTFile f;
  f.SetText("abcdef\nx\ny", 10);
  EXPECT_TRUE(f.SetLineText(10, 0, "tail"));  // past the end: appended
  EXPECT_EQ(Lines(f), (SV{"abcdef", "x", "y", "tail"}));
  EXPECT_TRUE(f.SetLineText(1, -3, "<"));
  EXPECT_TRUE(f.SetLineText(1, 99, ">"));
  EXPECT_EQ(Lines(f)[1], "<x>");

  EXPECT_TRUE(f.ReplaceLineText(0, 1, "XY", 2));
  EXPECT_EQ(Lines(f)[0], "aXYdef");
  EXPECT_TRUE(f.ReplaceLineText(0, 1, "1\n2", 2));
  EXPECT_EQ(Lines(f), (SV{"a1", "2def", "<x>", "y", "tail"}));
  // The tail of a line is replaceable: the range may end at the line's end.
  EXPECT_TRUE(f.ReplaceLineText(1, 1, "EF", 3));
  EXPECT_EQ(Lines(f)[1], "2EF");
  EXPECT_FALSE(f.ReplaceLineText(1, 1, "x", 3));  // past the end
  EXPECT_FALSE(f.ReplaceLineText(1, -1, "x", 1));
  EXPECT_FALSE(f.ReplaceLineText(9, 0, "x", 0));
  EXPECT_EQ(Lines(f)[1], "2EF");
  // Replacing a whole line with nothing empties it; it does not vanish.
  EXPECT_TRUE(f.ReplaceLineText(2, 0, "", 3));
  EXPECT_EQ(Lines(f), (SV{"a1", "2EF", "", "y", "tail"}));
  EXPECT_TRUE(f.ReplaceLineText(2, 0, "<x>", 0));

  TListNode* pos = f.m_lstLines.next;
  f.AddLine(nullptr);
  EXPECT_TRUE(f.SkipEmptyLines(pos));
  EXPECT_STREQ(CTXTFile::LineText(pos), "a1");
  TListNode* last = f.m_lstLines.prev;
  EXPECT_FALSE(f.SkipEmptyLines(last));
  EXPECT_TRUE(f.m_lstLines.IsEnd(last));

  // DetachLines empties the list and frees the texts (ASan would report a leak).
  EXPECT_EQ(f.DetachLines(), 0);
  EXPECT_TRUE(f.m_lstLines.IsEmpty());
}

// ---- UTF-16 ----

QByteArray Utf16(const std::u16string& s, bool bom) {
  QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
  for (char16_t u : s) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

TEST(CUTXTFile, ReadsWithBomOnlyAndKeepsSurrogatePairs) {
  const std::u16string text = u"a\U0001F600b\r\n\r\n\n\rsecond \u4E2D\U00020000\n\rlast";
  const QString with = TempFile("bom.txt");
  const QString without = TempFile("nobom.txt");
  WriteBytes(with, Utf16(text, true));
  WriteBytes(without, Utf16(text, false));

  CUTXTFile f;
  ASSERT_TRUE(f.Open(W(with).c_str()));
  const WV expect{L"a\U0001F600b", L"second \u4E2D\U00020000", L"last"};
  EXPECT_EQ(Lines(f), expect);

  CUTXTFile g;
  EXPECT_FALSE(g.Open(W(without).c_str()));
  EXPECT_FALSE(g.IsOpen());

  // A buffer with and without the mark gives the same lines.
  const QByteArray a = Utf16(text, true), b = Utf16(text, false);
  CUTXTFile fromA, fromB;
  fromA.LoadFromBuffer(a.constData(), a.size());
  fromB.LoadFromBuffer(b.constData(), b.size());
  EXPECT_EQ(Lines(fromA), expect);
  EXPECT_EQ(Lines(fromB), expect);
  // A buffer that does not start on a unit boundary in memory reads the same.
  const QByteArray shifted = QByteArray(1, 'x') + a;
  CUTXTFile fromShifted;
  fromShifted.LoadFromBuffer(shifted.constData() + 1, a.size());
  EXPECT_EQ(Lines(fromShifted), expect);

  // Only the byte-order mark: open, no lines. Empty and one-byte files are refused.
  const QString onlyBom = TempFile("onlybom.txt");
  WriteBytes(onlyBom, QByteArray("\xFF\xFE", 2));
  CUTXTFile h;
  EXPECT_TRUE(h.Open(W(onlyBom).c_str()));
  EXPECT_TRUE(h.m_lstLines.IsEmpty());
  for (const QByteArray& bad : {QByteArray(), QByteArray("\xFF", 1)}) {
    const QString p = TempFile("bad.txt");
    WriteBytes(p, bad);
    CUTXTFile k;
    EXPECT_FALSE(k.Open(W(p).c_str()));
  }
}

// Byte-exact fixtures written by Python, compared with cmp after a load and a save.
TEST(CUTXTFile, RoundTripFixturesMatchByteForByte) {
  if (!jxtest::HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  const QString dir = TempFile("u16fixtures");
  QDir().mkpath(dir);
  const char* script = R"PY(
import sys, os
d = sys.argv[1]
def w(name, data): open(os.path.join(d, name), 'wb').write(data)
canon = ['first', 'sm\U0001F600ile', '\u4e2d\u6587 text', '\U00020000\U0010FFFF', 'end']
# already normalised: BOM, CR LF after every line, no blank lines
w('canon.txt', b'\xff\xfe' + ''.join(l + '\r\n' for l in canon).encode('utf-16-le'))
w('canon.expect', b'\xff\xfe' + ''.join(l + '\r\n' for l in canon).encode('utf-16-le'))
# runs of CR and LF, blank lines, no final line end: saved as CR LF lines, blanks dropped
messy = 'a\r\r\n\n\nb\n\rc\r\n\r\n\r\n\U0001F600'
w('messy.txt', b'\xff\xfe' + messy.encode('utf-16-le'))
w('messy.expect', b'\xff\xfe' + 'a\r\nb\r\nc\r\n\U0001F600\r\n'.encode('utf-16-le'))
# an unpaired surrogate survives as it stands
lone = 'x\ud800y\r\n\udc00\r\n'
w('lone.txt', b'\xff\xfe' + lone.encode('utf-16-le', 'surrogatepass'))
w('lone.expect', b'\xff\xfe' + lone.encode('utf-16-le', 'surrogatepass'))
)PY";
  ASSERT_EQ(jxtest::RunProgram("python3", {"-c", script, dir}), 0);
  for (const char* name : {"canon", "messy", "lone"}) {
    SCOPED_TRACE(name);
    CUTXTFile f;
    ASSERT_TRUE(f.Open(W(dir + "/" + name + ".txt").c_str()));
    const QString out = dir + "/" + name + ".saved";
    ASSERT_TRUE(f.Save(W(out).c_str()));
    EXPECT_EQ(jxtest::RunProgram("cmp", {out, dir + "/" + name + ".expect"}), 0);
  }
  CUTXTFile f;
  ASSERT_TRUE(f.Open(W(dir + "/canon.txt").c_str()));
  EXPECT_EQ(Lines(f)[3], std::wstring(L"\U00020000\U0010FFFF"));
}

TEST(CUTXTFile, EmptyListSavesOnlyTheMarkAndEditsWork) {
  CUTXTFile f;
  const QString out = TempFile("mark.txt");
  ASSERT_TRUE(f.Save(W(out).c_str()));
  EXPECT_EQ(ReadBytes(out), QByteArray("\xFF\xFE", 2));
  f.AddLine(L"abcdef");
  EXPECT_TRUE(f.ReplaceLineText(0, 1, L"\U0001F600\r\n2", 2));
  EXPECT_EQ(Lines(f), (WV{L"a\U0001F600", L"2def"}));
  EXPECT_TRUE(f.ReplaceLineText(1, 1, L"", 3));  // up to the end of the line
  EXPECT_EQ(Lines(f)[1], L"2");
  EXPECT_TRUE(f.SetLineText(5, 0, L"new"));
  ASSERT_TRUE(f.Save(W(out).c_str()));
  EXPECT_EQ(ReadBytes(out), Utf16(u"a\U0001F600\r\n2\r\nnew\r\n", true));
}

TEST(CTXTFile, ShortWriteFailsBothKindsOfSave) {
  const QString ansiPath = TempFile("short-ansi.txt");
  const QString widePath = TempFile("short-wide.txt");
  WriteBytes(ansiPath, "old\r\n");
  WriteBytes(widePath, QByteArray("\xFF\xFEo\0\r\0\n\0", 8));
  CTXTFile ansi;
  CUTXTFile wide;
  const std::string line(100, 'l');
  const std::wstring wline(100, L'w');
  for (int i = 0; i < 50; ++i) {
    ansi.AddLine(line.c_str());
    wide.AddLine(wline.c_str());
  }
  {
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(ansi.Save(W(ansiPath).c_str()));
    EXPECT_FALSE(wide.Save(W(widePath).c_str()));
  }
  EXPECT_EQ(ReadBytes(ansiPath), QByteArray("old\r\n"));
  EXPECT_EQ(ReadBytes(widePath), QByteArray("\xFF\xFEo\0\r\0\n\0", 8));
  EXPECT_TRUE(ansi.Save(W(ansiPath).c_str()));
  EXPECT_EQ(QFile(ansiPath).size(), 50 * 102);
}

}  // namespace
