// The message boxes and the copyable message dialog.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "CJXCore.h"
#include "MsgBox.h"
#include "QTitleBar.h"
#include "UiTestUtil.h"

using namespace jxuitest;

namespace {

struct Seen {
  QString title, text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Records the box that comes up, then ends it with the given button (or Escape / close).
void Answer(Seen* seen, QMessageBox::StandardButton button, const char* how = "button") {
  const std::string h = how;
  WhenModal([seen, button, h](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->format = box->textFormat();
    seen->icon = box->icon();
    if (h == "escape")
      PressEscape(box);
    else if (h == "close")
      box->close();
    else
      box->button(button)->click();
  });
}

}  // namespace

TEST(MsgBox, QuestionsAnswerOnlyTheirYes) {
  struct Case {
    bool yesNo;
    QMessageBox::StandardButton button;
    const char* how;
    bool expected;
  } cases[] = {
      {true, QMessageBox::Yes, "button", true},      {true, QMessageBox::No, "button", false},
      {true, QMessageBox::No, "escape", false},      {true, QMessageBox::No, "close", false},
      {false, QMessageBox::Retry, "button", true},   {false, QMessageBox::Cancel, "button", false},
      {false, QMessageBox::Cancel, "escape", false},
  };
  for (const Case& c : cases) {
    Seen seen;
    Answer(&seen, c.button, c.how);
    const bool got =
        c.yesNo ? ShowMsgYesNo(QStringLiteral("the text"), QStringLiteral("the title"))
                : ShowMsgRetryCancel(QStringLiteral("the text"), QStringLiteral("the title"));
    EXPECT_EQ(got, c.expected) << c.yesNo << " " << c.how;
    EXPECT_EQ(seen.title, QStringLiteral("the title"));
    EXPECT_EQ(seen.text, QStringLiteral("the text"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
  }
}

TEST(MsgBox, PlainBoxesShowPlainText) {
  Seen seen;
  Answer(&seen, QMessageBox::Ok);
  ShowMsgError(QStringLiteral("<a href='x'>link</a>"), QStringLiteral("E"));
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.text, QStringLiteral("<a href='x'>link</a>"));

  Answer(&seen, QMessageBox::Ok, "escape");
  ShowMsgOK(QStringLiteral("saved"), QStringLiteral("I"));
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_EQ(seen.title, QStringLiteral("I"));
}

TEST(MsgBox, FormatMsgErrorUsesWideConventions) {
  Seen seen;
  Answer(&seen, QMessageBox::Ok);
  ShowFormatMsgError(QStringLiteral("T"), L"%s", L"abc");
  EXPECT_EQ(seen.text, QStringLiteral("abc"));
  EXPECT_EQ(seen.title, QStringLiteral("T"));

  Answer(&seen, QMessageBox::Ok);
  ShowFormatMsgError(QStringLiteral("T"), L"%d", 3);
  EXPECT_EQ(seen.text, QStringLiteral("3"));

  Answer(&seen, QMessageBox::Ok);
  ShowFormatMsgError(QStringLiteral("T"), L"%s=%I64d %S", L"size", int64_t(1) << 40, "narrow");
  EXPECT_EQ(seen.text, QStringLiteral("size=1099511627776 narrow"));
}

TEST(MsgBox, FailToSaveFile) {
  QTemporaryDir dir;
  const QString readonlyFile = dir.filePath("out.txt");
  const QString writable = dir.filePath("ok.txt");
  for (const QString& f : {readonlyFile, writable}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFile::setPermissions(readonlyFile, QFileDevice::ReadOwner);
  const bool root = QFileInfo(readonlyFile).isWritable();  // root writes anyway

  struct Case {
    QString path, title, text;
  } cases[] = {
      {writable, "ok.txt", "Fail to save file"},
      {dir.filePath("missing/x.txt"), "x.txt", "File is readonly"},
      {QStringLiteral("plainname"), "plainname", "File is readonly"},
      {QStringLiteral("C:\\data\\out.txt"), "out.txt", "File is readonly"},
  };
  for (const Case& c : cases) {
    Seen seen;
    Answer(&seen, QMessageBox::Ok);
    ShowFailtoSaveFile(c.path);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.text, c.text) << qPrintable(c.path);
  }
  if (!root) {
    Seen seen;
    Answer(&seen, QMessageBox::Ok);
    ShowFailtoSaveFile(readonlyFile);
    EXPECT_EQ(seen.text, QStringLiteral("File is readonly"));
  }
}

TEST(MsgBox, CopyMessage) {
  const wchar_t* message = L"line one\r\nline <b>two</b>";
  QString clipboard, label, title, shown;
  bool stillOpen = false;
  WhenModal([&](QWidget* w) {
    title = w->windowTitle();
    label = Child<QLabel>(w, "label")->text();
    shown = Child<QPlainTextEdit>(w, "plainTextEdit")->toPlainText();
    QApplication::clipboard()->clear();
    Click(w, "pbtCopy");
    clipboard = QApplication::clipboard()->text();
    stillOpen = w->isVisible();
    Click(w, "pbtOK");
  });
  ShowDlgCopyMsg(message, L"The server said:", L"Copy test", nullptr);
  EXPECT_EQ(clipboard, QString::fromWCharArray(message));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(label, QStringLiteral("The server said:"));
  EXPECT_EQ(title, QStringLiteral("Copy test"));
  EXPECT_TRUE(shown.contains(QStringLiteral("line <b>two</b>")));

  // Null texts: the application's name and the error picture; the title bar's Close ends
  // the run too.
  const QString appName = gJXCore.m_qAppNameTr;
  gJXCore.m_qAppNameTr = QStringLiteral("Demo Application");
  bool closed = false, errorIcon = false;
  WhenModal([&](QWidget* w) {
    title = w->windowTitle();
    label = Child<QLabel>(w, "label")->text();
    shown = Child<QPlainTextEdit>(w, "plainTextEdit")->toPlainText();
    const QImage error = QPixmap(QStringLiteral(":/res/SVG/Error.svg")).toImage();
    for (QLabel* l : w->findChild<QTitleBar*>()->findChildren<QLabel*>()) {
      const QPixmap p = l->pixmap(Qt::ReturnByValue);
      if (!p.isNull() && p.toImage() == error) errorIcon = true;
    }
    closed = ClickTitleClose(w);
  });
  ShowDlgCopyMsg(nullptr, nullptr, nullptr, nullptr);
  gJXCore.m_qAppNameTr = appName;
  EXPECT_TRUE(closed);
  EXPECT_TRUE(errorIcon);
  EXPECT_EQ(title, QStringLiteral("Demo Application"));
  EXPECT_TRUE(label.isEmpty());
  EXPECT_TRUE(shown.isEmpty());
  bool escaped = false;
  WhenModal([&](QWidget* w) {
    PressEscape(w);
    escaped = !w->isVisible();
  });
  ShowDlgCopyMsg(L"m", L"l", L"t", "Download32.png");
  EXPECT_TRUE(escaped);
}
