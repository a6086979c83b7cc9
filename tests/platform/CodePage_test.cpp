#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include "CodePage.h"
#include "TestSupport.h"

using namespace jxplatform;

namespace {

// The bytes iconv makes of UTF-8 text for a code page (empty QByteArray on failure).
QByteArray IconvEncode(const QByteArray& utf8, const char* iconvName, bool* ok) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.txt");
  QFile f(in);
  f.open(QIODevice::WriteOnly);
  f.write(utf8);
  f.close();
  QByteArray out;
  *ok = jxtest::RunProgram("iconv", {"-f", "UTF-8", "-t", iconvName, in}, &out) == 0;
  return out;
}

struct RoundTrip {
  unsigned page;
  const char* iconvName;
  const char* utf8;
};

const RoundTrip kRoundTrips[] = {
    {936, "CP936", "ASCII 123 中文测试，简体字【】€ 〇 ①"},
    {936, "CP936", "路径\\文件名.txt"},
    {1252, "CP1252", "Café naïve – “quotes” € ™ œ Ÿ ß ÿ"},
    {932, "CP932", "日本語テキスト ｶﾀｶﾅ ソース表示 ①"},
};

}  // namespace

TEST(CodePage, RoundTripsAgreeWithIconv) {
  if (!jxtest::HaveProgram("iconv")) GTEST_SKIP() << "iconv is not installed";
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.utf8);
    const QString text = QString::fromUtf8(c.utf8);
    bool ok = false;
    const QByteArray expected = IconvEncode(QByteArray(c.utf8), c.iconvName, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(QStringToCodePage(c.page, text).toHex(), expected.toHex());
    EXPECT_EQ(CodePageToQString(c.page, expected.constData(), expected.size()), text);

    // The system-call style entry points produce the same bytes and characters.
    const std::wstring wide = text.toStdWString();
    const int need = WideToMultiByte(c.page, wide.c_str(), -1, nullptr, 0);
    ASSERT_EQ(need, expected.size() + 1);  // the terminator is converted and counted
    QByteArray bytes(need, '\x7f');
    ASSERT_EQ(WideToMultiByte(c.page, wide.c_str(), -1, bytes.data(), need), need);
    EXPECT_EQ(bytes.left(need - 1), expected);
    EXPECT_EQ(bytes.at(need - 1), '\0');

    std::wstring back(static_cast<size_t>(wide.size() + 1), L'\x7f');
    ASSERT_EQ(MultiByteToWide(c.page, expected.constData(), expected.size(), back.data(),
                              static_cast<int>(back.size())),
              static_cast<int>(wide.size()));
    back.resize(wide.size());
    EXPECT_EQ(back, wide);
  }
}

TEST(CodePage, InvalidBytesBecomeReplacementAndLoseNothingAfter) {
  struct Case {
    unsigned page;
    QByteArray bytes;
    const char* utf8;
  };
  const QString fffd(QChar(QChar::ReplacementCharacter));
  const Case cases[] = {
      // A lead byte followed by a byte that cannot trail it, and a cut-off character.
      {936,
       QByteArray("\x81\x20"
                  "ab",
                  4),
       "\xEF\xBF\xBD ab"},
      {936, QByteArray("ab\xD6", 3), "ab\xEF\xBF\xBD"},
      {932, QByteArray("x\x82", 2), "x\xEF\xBF\xBD"},
      {65001, QByteArray("a\xC3(b\xFF", 5), "a\xEF\xBF\xBD(b\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().constData());
    EXPECT_EQ(CodePageToQString(c.page, c.bytes.constData(), c.bytes.size()),
              QString::fromUtf8(c.utf8));
  }
  // A UTF-8 byte-order mark is a character, not stripped.
  EXPECT_EQ(CodePageToQString(65001, "\xEF\xBB\xBFx", 4), QString(QChar(0xFEFF)) + "x");
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  struct Case {
    unsigned page;
    const char* utf8;
    QByteArray expected;
  };
  const Case cases[] = {
      {1252, "a中b", "a?b"},
      {932, "€x", "?x"},
      {936, "a\xF0\x9F\x98\x80z", "a?z"},
      {1251, "Жé", QByteArray("\xC6?", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(QStringToCodePage(c.page, QString::fromUtf8(c.utf8)).toHex(), c.expected.toHex());
  }
}

TEST(CodePage, SizingAndFailureFollowTheSystemCalls) {
  const wchar_t* wide = L"中文";
  EXPECT_EQ(WideToMultiByte(936, wide, -1, nullptr, 0), 5);
  EXPECT_EQ(WideToMultiByte(936, wide, 2, nullptr, 0), 4);
  char small[3] = {};
  EXPECT_EQ(WideToMultiByte(936, wide, -1, small, 3), 0);    // too small: failure
  EXPECT_EQ(WideToMultiByte(936, wide, 0, small, 3), 0);     // nothing to convert
  EXPECT_EQ(WideToMultiByte(12345, wide, -1, small, 3), 0);  // no such code page
  EXPECT_EQ(WideToMultiByte(936, nullptr, -1, small, 3), 0);

  wchar_t out[2] = {};
  EXPECT_EQ(MultiByteToWide(936, "\xD6\xD0\xCE\xC4", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWide(936, "\xD6\xD0\xCE\xC4", -1, out, 2), 0);
  EXPECT_EQ(out[0], L'中');  // what fitted is left in place
}

TEST(CodePage, LocaleNamesMapToTheLanguagesAnsiPage) {
  struct Case {
    const char* locale;
    unsigned page;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", 936},  {"zh_SG", 936},
      {"zh_TW.UTF-8", 950},  {"zh_HK.Big5", 950},
      {"zh", 936},           {"ja_JP.UTF-8", 932},
      {"ko_KR.EUC-KR", 949}, {"ru_RU.UTF-8", 1251},
      {"uk_UA", 1251},       {"sr_RS", 1251},
      {"sr_RS@latin", 1250}, {"pl_PL.UTF-8", 1250},
      {"cs_CZ", 1250},       {"el_GR.UTF-8", 1253},
      {"tr_TR", 1254},       {"he_IL", 1255},
      {"ar_EG.UTF-8", 1256}, {"lt_LT", 1257},
      {"vi_VN", 1258},       {"th_TH", 874},
      {"de_DE.UTF-8", 1252}, {"en_US.ISO-8859-1", 1252},
      {"C", 1252},           {"POSIX", 1252},
      {"C.UTF-8", 1252},     {"", 1252},
      {"hi_IN", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageForLocaleName(c.locale), c.page) << c.locale;
  EXPECT_EQ(CodePageForLocaleName(nullptr), 1252u);
  EXPECT_EQ(CodecNameForCodePage(950), QByteArray("Big5"));
  for (unsigned page : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u,
                        1256u, 1257u, 1258u, 65001u})
    EXPECT_NE(CodecForCodePage(page), nullptr) << page;
}

// The process-wide page is read once from the environment; each case runs in a child.
TEST(CodePage, ProcessWidePageComesFromTheEnvironment) {
  if (qEnvironmentVariableIsSet("JXTEST_ACP_CHILD")) {
    printf("ACP=%u CODEC=%s\n", AnsiCodePage(), AnsiCodecName().constData());
    fflush(stdout);
    return;
  }
  struct Case {
    QStringList env;
    const char* expected;
  };
  const Case cases[] = {
      {{"JXCORE_ACP=936", "LANG=ja_JP.UTF-8"}, "ACP=936 CODEC=GBK"},
      {{"JXCORE_ACP=950"}, "ACP=950 CODEC=Big5"},
      {{"JXCORE_ACP=65001"}, "ACP=65001 CODEC=UTF-8"},
      {{"JXCORE_ACP=99999", "LANG=ru_RU.UTF-8"}, "ACP=1251 CODEC=windows-1251"},
      {{"LC_ALL=ja_JP.UTF-8", "LANG=ko_KR.UTF-8"}, "ACP=932 CODEC=Shift_JIS"},
      {{"LC_CTYPE=zh_TW.UTF-8", "LANG=ko_KR.UTF-8"}, "ACP=950 CODEC=Big5"},
      {{"LANG=zh_CN.UTF-8"}, "ACP=936 CODEC=GBK"},
      {{}, "ACP=1252 CODEC=windows-1252"},
  };
  for (const auto& c : cases) {
    QByteArray bytes;
    ASSERT_EQ(jxtest::RunSelf("CodePage.ProcessWidePageComesFromTheEnvironment",
                              QStringList{"JXCORE_ACP", "LC_ALL", "LC_CTYPE", "LANG"} + c.env +
                                  QStringList{"JXTEST_ACP_CHILD=1"},
                              &bytes),
              0);
    const QString out = QString::fromUtf8(bytes);
    EXPECT_TRUE(out.contains(QString::fromLatin1(c.expected)))
        << c.env.join(' ').toStdString() << "\n"
        << out.toStdString();
  }
}
