// The small input dialogs: text, rename, select item.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

#include "InputDialogs.h"
#include "NativeWindow.h"
#include "QTitleBar.h"
#include "UiTestUtil.h"
#include "ZWDialog.h"

using namespace jxuitest;

namespace {

QString W(const TString<wchar_t, 8>& s) { return QString::fromWCharArray(s.c_str()); }

// Ends a modal run: "ok" presses the named OK button, else escape / close / cancel.
void EndWith(const std::string& how, const char* okName,
             std::function<void(QWidget*)> before = {}) {
  WhenModal([how, okName, before](QWidget* w) {
    if (before) before(w);
    if (how == "ok") Click(w, okName);
    if (how == "escape") PressEscape(w);
    if (how == "close") ClickTitleClose(w);
    if (how == "cancel") {
      auto* box = Child<QDialogButtonBox>(w, "buttonBox");
      box->button(QDialogButtonBox::Cancel)->click();
    }
  });
}

void Type(QWidget* w, const char* edit, const QString& text) {
  Child<QLineEdit>(w, edit)->setText(text);
}

// No widget of the form lies under the title bar.
void ExpectBelowTitleBar(QWidget* w) {
  QTitleBar* bar = w->findChild<QTitleBar*>();
  ASSERT_TRUE(bar);
  for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (c == bar || c->isHidden()) continue;
    EXPECT_GE(c->y(), bar->height()) << qPrintable(c->objectName());
  }
}

}  // namespace

TEST(InputText, StringForm) {
  struct Case {
    std::string how;
    bool accepted;
  } cases[] = {{"ok", true}, {"escape", false}, {"close", false}};
  for (const Case& c : cases) {
    TString<wchar_t, 8> text(L"start");
    QString label, title, initial;
    bool applyVisible = true;
    EndWith(c.how, "btOK", [&](QWidget* w) {
      label = Child<QLabel>(w, "labelText")->text();
      title = w->windowTitle();
      initial = Child<QLineEdit>(w, "lineEdit")->text();
      applyVisible = !Child<QCheckBox>(w, "checkBoxApplyAll")->isHidden();
      ExpectBelowTitleBar(w);
      Type(w, "lineEdit", QStringLiteral("entered"));
    });
    EXPECT_EQ(ShowDlgGetInputText(text, L"The label", L"The title"), c.accepted) << c.how;
    EXPECT_EQ(W(text), c.accepted ? QStringLiteral("entered") : QStringLiteral("start"));
    EXPECT_EQ(label, QStringLiteral("The label"));
    EXPECT_EQ(title, QStringLiteral("The title"));
    EXPECT_EQ(initial, QStringLiteral("start"));
    EXPECT_FALSE(applyVisible);
  }
}

TEST(InputText, ApplyAllWrittenOnlyOnOk) {
  for (const std::string how : {"ok", "escape"}) {
    TString<wchar_t, 8> text(L"x");
    bool applyAll = false;
    bool shownChecked = true;
    EndWith(how, "btOK", [&](QWidget* w) {
      auto* box = Child<QCheckBox>(w, "checkBoxApplyAll");
      shownChecked = box->isChecked();
      box->setChecked(true);
    });
    ShowDlgGetInputText(text, L"", L"", &applyAll);
    EXPECT_FALSE(shownChecked);
    EXPECT_EQ(applyAll, how == "ok");
  }
}

TEST(InputText, BufferForm) {
  struct Case {
    int size;
    const char* entry;
    const wchar_t* expected;
  } cases[] = {{5, "abcdefgh", L"abcd"}, {1, "abcdefgh", L""}, {32, "short", L"short"}};
  for (const Case& c : cases) {
    wchar_t buffer[32] = L"old";
    buffer[c.size - 1] = 0;
    const QString entry = QString::fromLatin1(c.entry);
    EndWith("ok", "btOK", [&](QWidget* w) { Type(w, "lineEdit", entry); });
    EXPECT_TRUE(ShowDlgGetInputText(buffer, L"l", L"t", nullptr, c.size));
    EXPECT_EQ(std::wstring(buffer), std::wstring(c.expected)) << c.size;
  }
  // A null buffer receives nothing, a cancelled run leaves the buffer.
  EndWith("ok", "btOK");
  EXPECT_TRUE(ShowDlgGetInputText(nullptr, L"l", L"t", nullptr, 10));
  wchar_t kept[8] = L"kept";
  EndWith("escape", "btOK", [](QWidget* w) { Type(w, "lineEdit", "zzz"); });
  EXPECT_FALSE(ShowDlgGetInputText(kept, L"l", L"t", nullptr, 8));
  EXPECT_EQ(std::wstring(kept), L"kept");
}

TEST(Rename, OnlyADifferentConfirmedName) {
  struct Case {
    std::string how;
    QString typed;
    QString expected;
  } cases[] = {
      {"ok", "new.jpg", "new.jpg"}, {"ok", "old.jpg", ""},    {"cancel", "new.jpg", ""},
      {"escape", "new.jpg", ""},    {"close", "new.jpg", ""},
  };
  for (const Case& c : cases) {
    QString oldShown, barText, windowTitle;
    EndWith(c.how, "", [&](QWidget* w) {
      oldShown = Child<QLabel>(w, "labelOldName")->text();
      barText = w->findChild<QTitleBar*>()->titleText();
      windowTitle = w->windowTitle();
      EXPECT_EQ(Child<QLabel>(w, "labelOldName")->textFormat(), Qt::PlainText);
      EXPECT_EQ(Child<QLineEdit>(w, "lineEditNewName")->text(), QStringLiteral("old.jpg"));
      ExpectBelowTitleBar(w);
      for (QWidget* x : {static_cast<QWidget*>(Child<QLabel>(w, "labelOldName")),
                         static_cast<QWidget*>(Child<QLineEdit>(w, "lineEditNewName"))})
        EXPECT_GE(x->y(), w->findChild<QTitleBar*>()->height());
      Type(w, "lineEditNewName", c.typed);
      if (c.how == "ok")
        Child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(ShowDlgRename(QStringLiteral("old.jpg")), c.expected) << c.how;
    EXPECT_EQ(oldShown, QStringLiteral("old.jpg"));
    EXPECT_TRUE(barText.isEmpty());
    EXPECT_EQ(windowTitle, QStringLiteral("Dialog"));
  }
}

TEST(SelectItem, StartsOnLastEqualItemAndReturnsChoice) {
  struct Case {
    bool noCase;
    const wchar_t* selected;
    int startIndex;
  } cases[] = {
      {false, L"B", 2},   // second and third equal: the last wins
      {false, L"zz", 0},  // none equal: the first
      {false, L"b", 0},   // case counts
      {true, L"b", 2},    // unless the items ignore it
  };
  for (const Case& c : cases) {
    TList<TString<wchar_t, 8>> items;
    for (const wchar_t* t : {L"A", L"B", L"B"}) {
      TString<wchar_t, 8>& s = items.AddTail(TString<wchar_t, 8>(t));
      if (c.noCase) s.flags |= TString<wchar_t, 8>::kNoCase;
    }
    TString<wchar_t, 8> selected(c.selected);
    int start = -2;
    QString title, windowTitle;
    bool picture = false;
    EndWith("ok", "pbtOK", [&](QWidget* w) {
      start = Child<QComboBox>(w, "cbItems")->currentIndex();
      const QPixmap p = Child<QLabel>(w, "label")->pixmap(Qt::ReturnByValue);
      picture = !p.isNull() && p.height() == Child<QLabel>(w, "label")->height();
      title = w->findChild<QTitleBar*>()->titleText();
      windowTitle = w->windowTitle();
      Child<QComboBox>(w, "cbItems")->setCurrentIndex(1);
    });
    EXPECT_EQ(ShowDlgSelectItem(items, selected, L"Pick", HWND(), "Download32.png"), 1);
    EXPECT_EQ(start, c.startIndex)
        << c.noCase << " " << QString::fromWCharArray(c.selected).toStdString();
    EXPECT_EQ(W(selected), QStringLiteral("B"));
    EXPECT_EQ(title, QStringLiteral("Pick"));
    EXPECT_EQ(windowTitle, QStringLiteral("Pick"));  // the taskbar shows it too
    EXPECT_TRUE(picture);
  }
}

TEST(SelectItem, CancelEmptyListAndHost) {
  TList<TString<wchar_t, 8>> items;
  items.AddTail(TString<wchar_t, 8>(L"one"));
  TString<wchar_t, 8> selected(L"keep");
  for (const std::string how : {"escape", "close"}) {
    EndWith(how, "pbtOK");
    EXPECT_EQ(ShowDlgSelectItem(items, selected, nullptr, HWND(), nullptr), -1);
    EXPECT_EQ(W(selected), QStringLiteral("keep"));
  }
  // The title defaults to "Please select"; a host window is disabled during the run.
  QWidget host;
  host.show();
  bool hostEnabled = true;
  QString title;
  TList<TString<wchar_t, 8>> empty;
  bool picture = true;
  EndWith("ok", "pbtOK", [&](QWidget* w) {
    hostEnabled = host.isEnabled();
    title = w->findChild<QTitleBar*>()->titleText();
    picture = !Child<QLabel>(w, "label")->pixmap(Qt::ReturnByValue).isNull();
  });
  EXPECT_EQ(ShowDlgSelectItem(empty, selected, nullptr, jxplatform::WindowHandle(&host), nullptr),
            -1);
  EXPECT_TRUE(selected.IsEmpty());
  EXPECT_FALSE(hostEnabled);
  EXPECT_TRUE(host.isEnabled());
  EXPECT_EQ(title, QStringLiteral("Please select"));
  EXPECT_FALSE(picture);  // no icon name: the picture stays empty
}
