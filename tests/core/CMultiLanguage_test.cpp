// The language front end. The start-up cases run the test host, copied next to a language
// folder of its own, with the locale and the settings file of each case; the rest runs here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "CCfg.h"
#include "CMultiLanguage.h"
#include "CoreTestUtil.h"
#include "TestSupport.h"

using jxcoretest::WriteUtf16;

namespace {

const QString kGrin = QString::fromUcs4(U"\U0001F600");

// A copy of the host program with "Language/" beside it and a settings file of its own.
class HostFolder {
 public:
  HostFolder() {
    const QString host = QStringLiteral(JXTEST_CORE_HOST);
    exe_ = dir_.filePath(QStringLiteral("host"));
    ok_ = QFile::copy(host, exe_) &&
          QFile::setPermissions(exe_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
          QDir(dir_.path()).mkdir(QStringLiteral("Language"));
  }
  bool ok() const { return ok_; }
  QString Language(const QString& name) const {
    return dir_.filePath(QStringLiteral("Language/") + name);
  }
  QString Root() const { return dir_.path(); }
  QString Registry() const { return dir_.filePath(QStringLiteral("registry.sqlite3")); }

  // Runs the host with LANG=lang and returns its key=value lines.
  QMap<QString, QString> Run(const QString& lang, const QStringList& args = {}) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("JXCORE_REGISTRY"), Registry());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(exe_, QStringList{QStringLiteral("lang")} + args);
    QMap<QString, QString> out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
      out[QStringLiteral("error")] = QString::fromUtf8(p.readAllStandardError());
      return out;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
      const int eq = line.indexOf('=');
      if (eq > 0) out[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return out;
  }

 private:
  QTemporaryDir dir_;
  QString exe_;
  bool ok_ = false;
};

const QString kList = QStringLiteral(
    "English|English|0409\r\n"
    "Chinese|\u4e2d\u6587|0x0804\r\n"
    "German|Deutsch|0x0407\r\n");

QString German() {
  return QStringLiteral("Video\r\nFilm\r\nAudio\r\nTon\r\nSave\r\nSpeichern\r\n");
}
QString Chinese() {
  return QStringLiteral("Video\r\n\u89c6\u9891") + kGrin +
         QStringLiteral("\r\nAudio\r\n\u97f3\u9891\r\n");
}

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.ok());
    ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("Language.lst")), kList));
    ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("German.txt")), German()));
    ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("Chinese.txt")), Chinese()));
  }
  HostFolder host;
};

TEST_F(StartUpTest, GermanLocaleTranslatesTheCoreWords) {
  const auto out = host.Run(QStringLiteral("de_DE.UTF-8"));
  ASSERT_FALSE(out.contains(QStringLiteral("error")))
      << out.value(QStringLiteral("error")).toStdString();
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("Auto"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("German"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Film"));
  EXPECT_EQ(out[QStringLiteral("Audio")], QStringLiteral("Ton"));
}

TEST_F(StartUpTest, AutoResolution) {
  // Only zh_CN and en_US listed for the two cases that fall back on the primary language.
  ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("Language.lst")),
                         QStringLiteral("English|English|0409\r\nChinese|\u4e2d\u6587|0804\r\n")));
  struct Case {
    const char* lang;
    const char* effective;
    const char* video;
  };
  const std::string zhVideo = (QStringLiteral("\u89c6\u9891") + kGrin).toStdString();
  const Case cases[] = {
      {"zh_TW.UTF-8", "Chinese", zhVideo.c_str()},  // through the primary language
      {"zh_CN.UTF-8", "Chinese", zhVideo.c_str()},  // exact
      {"en_GB.UTF-8", "Auto", "Video"},             // no fallback among the English ones
      {"en_US.UTF-8", "English", "Video"},          // exact: English needs no file
      {"C", "English", "Video"},                    // C is English (United States)
      {"ja_JP.UTF-8", "Auto", "Video"},             // not listed at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const auto out = host.Run(QString::fromLatin1(c.lang));
    EXPECT_EQ(out[QStringLiteral("effective")].toStdString(), c.effective);
    EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("Auto"));
    EXPECT_EQ(out[QStringLiteral("Video")].toStdString(), c.video);
  }
}

// Several entries of the same primary language and no exact one: the lowest LANGID wins,
// whatever the order of the lines.
TEST_F(StartUpTest, PrimaryLanguageFallbackTakesTheLowestId) {
  ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("Language.lst")),
                         QStringLiteral("ChineseHK|HK|0x0C04\r\n"
                                        "ChineseSG|SG|0x1004\r\n"
                                        "Chinese|\u4e2d\u6587|0x0804\r\n")));
  const auto out = host.Run(QStringLiteral("zh_TW.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("Auto"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("Chinese"));
}

// An empty choice is stored as it is: no table now, and the next start reads the empty value,
// which is not "Auto", and stays English whatever the locale.
TEST_F(StartUpTest, EmptyChoiceStaysEnglish) {
  auto out = host.Run(QStringLiteral("de_DE.UTF-8"), {QStringLiteral("select"), QString()});
  EXPECT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  EXPECT_EQ(out[QStringLiteral("effective")], QString());
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Video"));
  out = host.Run(QStringLiteral("de_DE.UTF-8"));
  ASSERT_TRUE(out.contains(QStringLiteral("configured")));
  EXPECT_EQ(out[QStringLiteral("configured")], QString());
  EXPECT_EQ(out[QStringLiteral("effective")], QString());
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Video"));
  EXPECT_EQ(out[QStringLiteral("count")], QStringLiteral("0"));
}

TEST_F(StartUpTest, ChoiceReachesTheNextProcess) {
  auto out = host.Run(QStringLiteral("C"), {QStringLiteral("select"), QStringLiteral("German")});
  EXPECT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Film"));
  out = host.Run(QStringLiteral("zh_CN.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("German"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("German"));
  EXPECT_EQ(out[QStringLiteral("Save")], QStringLiteral("Speichern"));
  // Back to automatic: the next start follows the locale again.
  out = host.Run(QStringLiteral("zh_CN.UTF-8"), {QStringLiteral("select"), QStringLiteral("Auto")});
  EXPECT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("Chinese"));
  out = host.Run(QStringLiteral("de_DE.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("German"));
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("Auto"));
}

// "Auto" is always a valid choice: when the language it resolves to is listed but has no file,
// the choice is still stored and the texts fall back to English.
TEST_F(StartUpTest, AutoIsStoredWhenTheResolvedFileIsMissing) {
  auto out = host.Run(QStringLiteral("C"), {QStringLiteral("select"), QStringLiteral("Chinese")});
  ASSERT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  QFile::remove(host.Language(QStringLiteral("German.txt")));
  out = host.Run(QStringLiteral("de_DE.UTF-8"), {QStringLiteral("select"), QStringLiteral("auto")});
  EXPECT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("auto"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("German"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Video"));
  EXPECT_EQ(out[QStringLiteral("count")], QStringLiteral("0"));
  out = host.Run(QStringLiteral("zh_CN.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("auto"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("Chinese"));
}

TEST_F(StartUpTest, RefusedChoicesKeepThePreviousLanguage) {
  auto out = host.Run(QStringLiteral("C"), {QStringLiteral("select"), QStringLiteral("German")});
  ASSERT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  // Outside the language folder: a file the name would reach if it were a path.
  ASSERT_TRUE(
      WriteUtf16(host.Root() + QStringLiteral("/Evil.txt"), QStringLiteral("Video\r\nPwned\r\n")));
  for (const char* name : {"Klingon", "../Evil", "..", "sub/German", "Language\\..\\Evil"}) {
    SCOPED_TRACE(name);
    out = host.Run(QStringLiteral("C"), {QStringLiteral("select"), QString::fromLatin1(name)});
    EXPECT_EQ(out[QStringLiteral("select")], QStringLiteral("refused"));
    EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("German"));
    EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Film"));
  }
  out = host.Run(QStringLiteral("C"));
  EXPECT_EQ(out[QStringLiteral("configured")], QStringLiteral("German"));
}

TEST_F(StartUpTest, StoredPathNamesAreNotFollowed) {
  ASSERT_TRUE(
      WriteUtf16(host.Root() + QStringLiteral("/Evil.txt"), QStringLiteral("Video\r\nPwned\r\n")));
  qputenv("JXCORE_REGISTRY", host.Registry().toLocal8Bit());
  theCfg.SetAppName(L"Jaxtorin\\GlimmoraTools");
  ASSERT_TRUE(theCfg.SetString(nullptr, L"Language", L"../Evil"));
  const auto out = host.Run(QStringLiteral("C"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Video"));
  EXPECT_EQ(out[QStringLiteral("count")], QStringLiteral("0"));
  qputenv(
      "JXCORE_REGISTRY",
      (jxtest::IsolatedRoot() + QStringLiteral("/config/jxcore/registry.sqlite3")).toLocal8Bit());
}

TEST_F(StartUpTest, FileNamesMatchExactlyThenWithoutCase) {
  QFile::remove(host.Language(QStringLiteral("German.txt")));
  ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("GERMAN.TXT")),
                         QStringLiteral("Video\r\nGross\r\n")));
  auto out = host.Run(QStringLiteral("de_DE.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Gross"));
  ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("German.txt")),
                         QStringLiteral("Video\r\nExakt\r\n")));
  out = host.Run(QStringLiteral("de_DE.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Exakt"));
}

TEST_F(StartUpTest, EnglishNeedsNoFileAndIgnoresOne) {
  // English is the texts' own language: selecting it never loads a file, even one named
  // English.txt, and it replaces a loaded translation.
  ASSERT_TRUE(WriteUtf16(host.Language(QStringLiteral("English.txt")),
                         QStringLiteral("Video\r\nClip\r\n")));
  auto out = host.Run(QStringLiteral("C"), {QStringLiteral("select"), QStringLiteral("German")});
  ASSERT_EQ(out[QStringLiteral("Video")], QStringLiteral("Film"));
  out = host.Run(QStringLiteral("C"), {QStringLiteral("select"), QStringLiteral("English")});
  EXPECT_EQ(out[QStringLiteral("select")], QStringLiteral("ok"));
  EXPECT_EQ(out[QStringLiteral("effective")], QStringLiteral("English"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Video"));
}

TEST_F(StartUpTest, BrokenFileAtStartUpStaysEnglish) {
  ASSERT_TRUE(
      jxcoretest::WriteFile(host.Language(QStringLiteral("German.txt")), German().toUtf8()));
  const auto out = host.Run(QStringLiteral("de_DE.UTF-8"));
  EXPECT_EQ(out[QStringLiteral("Video")], QStringLiteral("Video"));
  EXPECT_EQ(out[QStringLiteral("count")], QStringLiteral("0"));
}

TEST(MultiLanguage, NamesAndComparisons) {
  CMultiLanguage ml;
  ml.m_EffectiveName = L"Chinese (Traditional)";
  ml.m_ConfigName = L"Auto";
  EXPECT_TRUE(ml.CmpLanguage(L"chinese", false));
  EXPECT_TRUE(ml.CmpLanguage(L"", false));
  EXPECT_FALSE(ml.CmpLanguage(nullptr, false));
  EXPECT_FALSE(ml.CmpLanguage(L"Chinese", true));
  EXPECT_TRUE(ml.CmpLanguage(L"CHINESE (traditional)", true));
  EXPECT_STREQ(ml.GetLanguageName(true), L"Auto");
  EXPECT_STREQ(ml.GetLanguageNameA(false), "Chinese (Traditional)");
  ml.m_EffectiveName = L"";
  EXPECT_TRUE(ml.CmpLanguage(nullptr, true));
  EXPECT_TRUE(ml.CmpLanguage(L"", true));
  EXPECT_FALSE(ml.CmpLanguage(L"", false));
  EXPECT_STREQ(ml.GetLanguageName(false), L"");

  ml.m_EffectiveName = std::wstring(200, L'x').c_str();
  EXPECT_EQ(std::string(ml.GetLanguageNameA(false)), std::string(127, 'x'));
  // Copies keep the names' case rule.
  CMultiLanguage copy(ml);
  copy.m_EffectiveName = L"German";
  EXPECT_TRUE(copy.CmpLanguage(L"GERMAN", true));
}

TEST(MultiLanguage, BareLanguageNames) {
  struct Case {
    const wchar_t* name;
    bool ok;
  };
  const Case cases[] = {
      {L"German", true},
      {L"Chinese (Traditional)", true},
      {L"Portugu\u00eas", true},
      {L"", false},
      {nullptr, false},
      {L".", false},
      {L"..", false},
      {L"../German", false},
      {L"a/b", false},
      {L"a\\b", false},
      {L".hidden", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? QString::fromWCharArray(c.name).toStdString() : "null");
    EXPECT_EQ(CMultiLanguage::IsValidLanguageName(c.name), c.ok);
  }
}

TEST(MultiLanguage, TranslateWithoutTablesGivesTheText) {
  CMultiLanguage ml;
  const wchar_t* text = L"Not translated";
  EXPECT_EQ(ml.TranslateString(text), text);
  EXPECT_STREQ(ml.TranslateStringA("Plain").c_str(), "Plain");
  EXPECT_EQ(ml.TranslateQ(QStringLiteral("Q text")), QStringLiteral("Q text"));
}

}  // namespace
