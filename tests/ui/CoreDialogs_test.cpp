// The language dialog, the import-rule dialog and the About box.
// The language dialog's steps run in a copy of this program with a language folder beside it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "CDlgImportRule.h"
#include "CDlgLangList.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "AboutDialog.h"
#include "ImportRule.h"
#include "NativeWindow.h"
#include "QTitleBar.h"
#include "TestSupport.h"
#include "UiTestUtil.h"

using namespace jxuitest;

namespace {

QString W(const TString<wchar_t, 8>& s) { return QString::fromWCharArray(s.c_str()); }

bool WriteUtf16(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes("\xFF\xFE", 2);
  const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return f.write(bytes) == bytes.size();
}

bool InChild() { return qEnvironmentVariableIsSet("JXUI_LANG_CHILD"); }

QString AboutText() {
  QString text;
  WhenModal([&](QWidget* w) {
    text = Child<QTextBrowser>(w, "textAbout")->toPlainText();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    Click(w, "pbtOK");
  });
  ShowDlgVXAbout(QStringLiteral("5.4.0"));
  return text;
}

}  // namespace

// ---- the import rule ----

TEST(ImportRule, DefaultsShownAndApplied) {
  QJX_GF_IMPORT_RULE rule = DefaultImportRuleOption;
  EXPECT_EQ(W(rule.VideoFiles), QStringLiteral("*.3gp;*.3g2;*.avi;*.mts;*.m2ts;*.mp4;*.mov;"));
  EXPECT_EQ(W(rule.ImportFolders), QStringLiteral("DCIM;*Picture*;*Video*"));
  WhenModal([](QWidget* w) {
    EXPECT_TRUE(Child<QCheckBox>(w, "cbIncVideo")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(w, "cbIpmortFolderFilter")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(w, "cbSkipExistFiles")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(w, "cbSkipSmallFiles")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(w, "cbKeepFolderTree")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(w, "editSmallFileSizeK")->text(), QStringLiteral("200"));
    EXPECT_EQ(Child<QCheckBox>(w, "cbIpmortFolderFilter")->text(),
              QStringLiteral("Import only these folders (Device)"));
    Child<QCheckBox>(w, "cbKeepFolderTree")->setChecked(true);
    Child<QLineEdit>(w, "editSmallFileSizeK")->setText(QStringLiteral("512"));
    Child<QLineEdit>(w, "editImportFolders")->setText(QStringLiteral("DCIM"));
    Click(w, "btApply");
  });
  EXPECT_TRUE(gJXCore.ShowDlgImportRule(&rule, HWND()));
  EXPECT_TRUE(rule.KeepFolderTree);
  EXPECT_EQ(rule.SmallFileSizeK, 512);
  EXPECT_EQ(W(rule.ImportFolders), QStringLiteral("DCIM"));
  EXPECT_TRUE(rule.Reserved2);  // the host's flags are carried along
}

// Edits of the controls reach the record only on Apply; Default resets the record itself, so
// it keeps the defaults even when the dialog is then closed without Apply.
TEST(ImportRule, DefaultResetsTheRecordAndEditsWaitForApply) {
  auto custom = [] {
    QJX_GF_IMPORT_RULE rule;
    rule.SmallFileSizeK = 77;
    rule.IncVideo = false;
    rule.Reserved2 = false;
    rule.VideoFiles = L"*.mkv";
    return rule;
  };
  for (const std::string how : {"close", "escape"}) {
    QJX_GF_IMPORT_RULE rule = custom();
    WhenModal([how](QWidget* w) {
      Child<QCheckBox>(w, "cbSkipSmallFiles")->setChecked(true);
      Child<QLineEdit>(w, "editSmallFileSizeK")->setText(QStringLiteral("5"));
      if (how == "close") ClickTitleClose(w);
      if (how == "escape") PressEscape(w);
    });
    EXPECT_FALSE(gJXCore.ShowDlgImportRule(&rule, HWND())) << how;
    EXPECT_EQ(rule.SmallFileSizeK, 77) << how;
    EXPECT_FALSE(rule.SkipSmallFiles) << how;

    WhenModal([how](QWidget* w) {
      Click(w, "btDefault");
      EXPECT_EQ(Child<QLineEdit>(w, "editSmallFileSizeK")->text(), QStringLiteral("200"));
      Child<QCheckBox>(w, "cbSkipSmallFiles")->setChecked(true);  // not applied
      if (how == "close") ClickTitleClose(w);
      if (how == "escape") PressEscape(w);
    });
    EXPECT_FALSE(gJXCore.ShowDlgImportRule(&rule, HWND())) << how;
    EXPECT_EQ(rule.SmallFileSizeK, 200) << how;
    EXPECT_TRUE(rule.IncVideo) << how;
    EXPECT_TRUE(rule.Reserved2) << how;  // the host's flags are reset too
    EXPECT_FALSE(rule.SkipSmallFiles) << how;
    EXPECT_EQ(W(rule.VideoFiles), W(DefaultImportRuleOption.VideoFiles)) << how;
  }
  // Default then Apply commits the defaults.
  QJX_GF_IMPORT_RULE rule = custom();
  WhenModal([](QWidget* w) {
    Click(w, "btDefault");
    Click(w, "btApply");
  });
  EXPECT_TRUE(gJXCore.ShowDlgImportRule(&rule, HWND()));
  EXPECT_EQ(rule.SmallFileSizeK, 200);
  EXPECT_TRUE(rule.IncVideo);
  EXPECT_EQ(W(rule.VideoFiles), W(DefaultImportRuleOption.VideoFiles));
  EXPECT_FALSE(gJXCore.ShowDlgImportRule(nullptr, HWND()));
}

TEST(ImportRule, SizeFieldTakesOnlyNumbers) {
  QJX_GF_IMPORT_RULE rule;
  WhenModal([](QWidget* w) {
    auto* size = Child<QLineEdit>(w, "editSmallFileSizeK");
    size->clear();
    for (int key : {Qt::Key_A, Qt::Key_B, Qt::Key_3, Qt::Key_Minus, Qt::Key_4}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)).toLower());
      QApplication::sendEvent(size, &press);
    }
    EXPECT_EQ(size->text(), QStringLiteral("34"));
    // Text put in by other means that is no number still reads as 0.
    size->setText(QStringLiteral("abc"));
    Click(w, "btApply");
  });
  EXPECT_TRUE(gJXCore.ShowDlgImportRule(&rule, HWND()));
  EXPECT_EQ(rule.SmallFileSizeK, 0);
}

TEST(ImportRule, HostDisabledDuringTheRun) {
  QWidget host;
  host.show();
  QJX_GF_IMPORT_RULE rule;
  bool enabled = true;
  WhenModal([&](QWidget* w) {
    enabled = host.isEnabled();
    ClickTitleClose(w);
  });
  EXPECT_FALSE(gJXCore.ShowDlgImportRule(&rule, jxplatform::WindowHandle(&host)));
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(host.isEnabled());
}

// ---- the About box ----

TEST(About, HeadingAndPlaceholders) {
  const QString text = AboutText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Veltrabox 5.4.0\n"))) << qPrintable(text.left(60));
  EXPECT_FALSE(text.contains(QStringLiteral("VX_ABOUT_TEXT")));
  EXPECT_FALSE(text.contains(QStringLiteral("VX_COMPANY_TEXT")));
  EXPECT_TRUE(text.contains(QStringLiteral("Jaxtorin Software Ltd.")));

  // What the About page inserts is text, not markup.
  QString escaped;
  WhenModal([&](QWidget* w) {
    escaped = Child<QTextBrowser>(w, "textAbout")->toPlainText();
    PressEscape(w);
  });
  ShowDlgVXAbout(QStringLiteral("<b>6</b>"));
  EXPECT_TRUE(escaped.startsWith(QStringLiteral("Veltrabox <b>6</b>")))
      << qPrintable(escaped.left(40));
}

// ---- the language dialog ----

TEST(LangList, NoLanguageFolderLeavesEnglishOnly) {
  // The core is not started here, so there is no language folder to scan.
  CDlgLangList dlg;
  EXPECT_EQ(dlg.RowCount(), 0);
  EXPECT_EQ(dlg.m_pTitleBar->titleText(), QStringLiteral("Supports 1 Languages"));
  EXPECT_FALSE(Child(&dlg, "pbtOK")->isEnabled());
  EXPECT_FALSE(dlg.ApplySelection());
  dlg.SetLinkText(L"<b>mail</b>");
  EXPECT_EQ(Child<QCommandLinkButton>(&dlg, "pbtCmdLinkEmail")->text(),
            QStringLiteral("<b>mail</b>"));
}

// Runs the steps below in a copy of this program with a language folder beside it.
TEST(LangList, InACopyWithLanguageFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString exe = dir.filePath(QStringLiteral("langhost"));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/proc/self/exe"), exe));
  QFile::setPermissions(exe,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString lang = dir.filePath(QStringLiteral("Language"));
  ASSERT_TRUE(QDir().mkpath(lang));
  ASSERT_TRUE(WriteUtf16(
      lang + "/Language.lst",
      {"German|Deutsch|0407", "Chinese|\u4E2D\u6587|0x0804", "French|Fran\u00E7ais|040C"}));
  ASSERT_TRUE(WriteUtf16(lang + "/German.txt", {"Apply", "Anwenden", "Default", "Standard"}));
  ASSERT_TRUE(WriteUtf16(lang + "/Chinese.txt", {"Apply", "\u5E94\u7528"}));
  ASSERT_TRUE(WriteUtf16(lang + "/french.txt", {"Apply", "Appliquer"}));
  QByteArray out;
  qputenv("JXUI_LANG_CHILD", "1");
  const int rc = jxtest::RunProgram(exe,
                                    {QStringLiteral("--gtest_filter=DISABLED_LangListInTheCopy.*"),
                                     QStringLiteral("--gtest_also_run_disabled_tests")},
                                    &out, 90000);
  qunsetenv("JXUI_LANG_CHILD");
  EXPECT_EQ(rc, 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 5 tests")) << out.toStdString();
}

// The steps in the copy, disabled here (LangList.InACopyWithLanguageFolder runs them). Each
// starts from the language it names, with no unloadable file in the folder.
class DISABLED_LangListInTheCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gJXCore.Init(L"Jaxtorin\\Veltrabox", L"5.4.0"); }
  static QString BrokenFile() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Language/Broken.txt");
  }
  void SetUp() override {
    ASSERT_TRUE(InChild()) << "runs in the copy made by LangList.InACopyWithLanguageFolder";
    QFile::remove(BrokenFile());
    StartIn(L"English");
  }
  void TearDown() override { QFile::remove(BrokenFile()); }
  static void StartIn(const wchar_t* language) {
    ASSERT_TRUE(gMultiLanguage.SelectLanguage(language));
    ASSERT_EQ(Language(), QString::fromWCharArray(language));
  }
  static QString Language() {
    return QString::fromWCharArray(gMultiLanguage.GetLanguageName(false));
  }
  // Selects the row of the named language in the open dialog.
  static QTableWidgetItem* SelectRow(QWidget* dialog, const QString& name) {
    auto* table = Child<QTableWidget>(dialog, "tableWidgetLang");
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->item(r, 0)->text() == name) {
        table->selectRow(r);
        return table->item(r, 0);
      }
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return nullptr;
  }
};

// Three files: three rows and four languages with English; the case-different file shows its
// base name twice.
TEST_F(DISABLED_LangListInTheCopy, RowsOfTheLanguageFolder) {
  CDlgLangList dlg;
  ASSERT_EQ(dlg.RowCount(), 3);
  EXPECT_EQ(dlg.m_pTitleBar->titleText(), QStringLiteral("Supports 4 Languages"));
  auto* table = Child<QTableWidget>(&dlg, "tableWidgetLang");
  QStringList rows;
  for (int r = 0; r < 3; ++r) rows << table->item(r, 0)->text() + "|" + table->item(r, 1)->text();
  EXPECT_TRUE(rows.contains(QStringLiteral("German|Deutsch"))) << qPrintable(rows.join(","));
  EXPECT_TRUE(rows.contains(QStringLiteral("french|french"))) << qPrintable(rows.join(","));
  EXPECT_FALSE(Child(&dlg, "pbtOK")->isEnabled());
  Click(&dlg, "pbtOK");  // nothing selected: stays open, nothing chosen
  EXPECT_EQ(dlg.result(), 0);
}

// A double-click on German selects it and closes the dialog; windows opened afterwards are in
// German.
TEST_F(DISABLED_LangListInTheCopy, DoubleClickSelectsAndLaterWindowsFollow) {
  WhenModal([](QWidget* w) {
    EXPECT_EQ(Child<QCommandLinkButton>(w, "pbtCmdLinkEmail")->text(),
              QStringLiteral("mail@example"));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    if (QTableWidgetItem* german = SelectRow(w, QStringLiteral("German")))
      emit Child<QTableWidget>(w, "tableWidgetLang")->itemDoubleClicked(german);
  });
  EXPECT_TRUE(gJXCore.ShowLangList(L"mail@example", HWND()));
  EXPECT_EQ(Language(), QStringLiteral("German"));

  QJX_GF_IMPORT_RULE rule;
  QString apply;
  WhenModal([&](QWidget* w) {
    apply = Child(w, "btApply")->text();
    ClickTitleClose(w);
  });
  gJXCore.ShowDlgImportRule(&rule, HWND());
  EXPECT_EQ(apply, QStringLiteral("Anwenden"));
}

// Chinese through the OK button: the About box follows with the Chinese texts.
TEST_F(DISABLED_LangListInTheCopy, OkSelectsAndTheAboutBoxFollows) {
  WhenModal([](QWidget* w) {
    SelectRow(w, QStringLiteral("Chinese"));
    EXPECT_TRUE(Child(w, "pbtOK")->isEnabled());
    Click(w, "pbtOK");
  });
  EXPECT_TRUE(gJXCore.ShowLangList(L"x", HWND()));
  EXPECT_TRUE(gMultiLanguage.CmpLanguage(L"Chinese", false));
  const QString chinese = AboutText();
  EXPECT_TRUE(chinese.contains(QString::fromWCharArray(L"\x6770\x514B\x6258\x6797")))
      << qPrintable(chinese);
}

// A file that cannot be loaded (no byte-order mark) is reported, the dialog stays open and the
// language stays as it was.
TEST_F(DISABLED_LangListInTheCopy, UnloadableFileIsReportedAndChangesNothing) {
  StartIn(L"Chinese");
  {
    QFile broken(BrokenFile());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("Apply\r\nKaputt\r\n");
  }
  QString reported;
  bool stayedOpen = false;
  WhenModal([&](QWidget* w) {
    SelectRow(w, QStringLiteral("Broken"));
    WhenModal(
        [&](QWidget* box) {
          if (auto* message = qobject_cast<QMessageBox*>(box)) reported = message->text();
          box->close();
        },
        w);
    Click(w, "pbtOK");
    stayedOpen = w->isVisible();
    ClickTitleClose(w);
  });
  EXPECT_FALSE(gJXCore.ShowLangList(L"x", HWND()));
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(reported.isEmpty());
  EXPECT_TRUE(gMultiLanguage.CmpLanguage(L"Chinese", false));
}

// The English button, then the title bar's Close, which returns false and changes nothing.
TEST_F(DISABLED_LangListInTheCopy, EnglishButtonAndTitleClose) {
  StartIn(L"Chinese");
  WhenModal([](QWidget* w) { Click(w, "pbtEnglish"); });
  EXPECT_TRUE(gJXCore.ShowLangList(L"x", HWND()));
  EXPECT_EQ(Language(), QStringLiteral("English"));
  WhenModal([](QWidget* w) { ClickTitleClose(w); });
  EXPECT_FALSE(gJXCore.ShowLangList(L"x", HWND()));
  EXPECT_EQ(Language(), QStringLiteral("English"));
  const QString english = AboutText();
  EXPECT_TRUE(english.contains(QStringLiteral("Veltrabox may be passed on freely")));
}
