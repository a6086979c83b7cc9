// The add-folder and date-range dialogs, the watch-list form.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "AppFolders.h"
#include "QDlgAddFolder.h"
#include "QDlgDateRangeSelect.h"
#include "QDlgFSWatch.h"
#include "QTitleBar.h"
#include "UiTestUtil.h"

using namespace jxuitest;

namespace {
QLineEdit* Edit(QWidget* w, const char* n) { return Child<QLineEdit>(w, n); }
}  // namespace

TEST(QDlgAddFolder, OkNeedsAnExistingFolder) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a.jpg");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  QDlgAddFolder dlg;
  EXPECT_EQ(dlg.m_pTitleBar->titleText(), QStringLiteral("Add files in folder"));
  dlg.Link(nullptr, nullptr);
  EXPECT_EQ(Edit(&dlg, "lineEditFilter")->text(), QString());
  EXPECT_EQ(Edit(&dlg, "lineEditFolder")->text(), GetLastOpenFolder());

  struct Case {
    QString text;
    bool enabled;
  } cases[] = {{dir.path(), true}, {file, true}, {dir.filePath("missing"), false}, {"", false}};
  for (const Case& c : cases) {
    Edit(&dlg, "lineEditFolder")->setText(c.text);
    EXPECT_EQ(Child(&dlg, "pbtOK")->isEnabled(), c.enabled) << qPrintable(c.text);
  }
  // Link with an existing folder enables OK at once.
  QDlgAddFolder linked;
  linked.Link(L"*.jpg", dir.path().toStdWString().c_str());
  EXPECT_TRUE(Child(&linked, "pbtOK")->isEnabled());
  EXPECT_EQ(Edit(&linked, "lineEditFilter")->text(), QStringLiteral("*.jpg"));
}

TEST(QDlgAddFolder, OkStoresAndRemembers) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/");
  QDlgAddFolder dlg;
  dlg.Link(L"*.png", nullptr);
  WhenModal([&](QWidget* w) {
    Edit(w, "lineEditFolder")->setText(folder);
    Edit(w, "lineEditFilter")->setText(QStringLiteral("*.gif"));
    Child<QCheckBox>(w, "checkBoxTree")->setChecked(false);
    Click(w, "pbtOK");
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_Folder, folder);  // as typed, separator and all
  EXPECT_FALSE(dlg.m_bEntireTree);
  EXPECT_EQ(QString::fromWCharArray(dlg.m_Filter.c_str()), QStringLiteral("*.gif"));
  EXPECT_EQ(GetLastOpenFolder(), folder);

  for (const std::string how : {"cancel", "escape", "close"}) {
    QDlgAddFolder other;
    other.Link(L"*.png", nullptr);
    WhenModal([how](QWidget* w) {
      if (how == "cancel") Click(w, "pbtCancel");
      if (how == "escape") PressEscape(w);
      if (how == "close") ClickTitleClose(w);
    });
    EXPECT_EQ(other.exec(), QDialog::Rejected) << how;
    EXPECT_TRUE(other.m_Folder.isEmpty());
  }
}

TEST(QDlgAddFolder, BrowsePutsTheChosenFolderInTheLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("pick"));
  const QString pick = dir.filePath("pick");
  QDlgAddFolder dlg;
  dlg.Link(nullptr, dir.path().toStdWString().c_str());
  dlg.show();
  WhenModal([&](QWidget* w) {
    auto* fd = qobject_cast<QFileDialog*>(w);
    ASSERT_TRUE(fd);
    EXPECT_EQ(fd->fileMode(), QFileDialog::Directory);
    fd->setDirectory(pick);
    QMetaObject::invokeMethod(fd, "accept");
  });
  Click(&dlg, "pbtBrowse");
  EXPECT_EQ(QDir(Edit(&dlg, "lineEditFolder")->text()).canonicalPath(), QDir(pick).canonicalPath());
  EXPECT_TRUE(Child(&dlg, "pbtOK")->isEnabled());
}

TEST(SelectDate, RangesComeBackAsChosen) {
  const QDate a(2024, 3, 1), b(2024, 3, 20);
  struct Case {
    QDate start, end;
    bool endBox;
    QDate wantStart, wantEnd;
  } cases[] = {
      {a, b, true, a, b},
      {b, a, true, b, a},   // picked back to front: not reordered
      {a, b, false, a, a},  // without an end date: one day
  };
  for (const Case& c : cases) {
    QDate start = c.start, end = c.end;
    WhenModal([&c](QWidget* w) {
      Child<QCheckBox>(w, "checkBoxEndDate")->setChecked(c.endBox);
      EXPECT_EQ(Child<QCalendarWidget>(w, "calendarEnd")->isEnabled(), c.endBox);
      Child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(SelectDate(start, end));
    EXPECT_EQ(start, c.wantStart);
    EXPECT_EQ(end, c.wantEnd);
  }
}

TEST(SelectDate, InvalidDatesStartTodayAndCancelKeepsArguments) {
  QDate start, end;
  QDate shownStart, shownEnd;
  WhenModal([&](QWidget* w) {
    shownStart = Child<QCalendarWidget>(w, "calendarStart")->selectedDate();
    shownEnd = Child<QCalendarWidget>(w, "calendarEnd")->selectedDate();
    Child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(SelectDate(start, end));
  EXPECT_EQ(shownStart, QDate::currentDate());
  EXPECT_EQ(shownEnd, QDate::currentDate());
  EXPECT_EQ(start, QDate::currentDate());

  for (const std::string how : {"cancel", "escape", "close"}) {
    QDate s(2020, 1, 1), e(2020, 2, 1);
    WhenModal([how](QWidget* w) {
      Child<QCalendarWidget>(w, "calendarStart")->setSelectedDate(QDate(2021, 5, 5));
      if (how == "cancel")
        Child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
      if (how == "escape") PressEscape(w);
      if (how == "close") ClickTitleClose(w);
    });
    EXPECT_FALSE(SelectDate(s, e)) << how;
    EXPECT_EQ(s, QDate(2020, 1, 1));
    EXPECT_EQ(e, QDate(2020, 2, 1));
  }
}

// Every calendar shows a month in six week rows below its weekday header: all seven rows lie
// inside the view, whatever the font size (the dpi) and whichever date is selected.
TEST(SelectDate, CalendarsShowSixWeeksAtEveryFontSize) {
  const QFont original = QApplication::font();
  auto rowsFit = [](QCalendarWidget* calendar) {
    auto* view = calendar->findChild<QTableView*>();
    if (!view) return false;
    const int last = view->model()->rowCount() - 1;
    return view->model()->rowCount() == 7 && view->rowViewportPosition(0) == 0 &&
           view->rowViewportPosition(last) + view->rowHeight(last) <= view->viewport()->height();
  };
  for (const qreal scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    QFont font = original;
    font.setPointSizeF(original.pointSizeF() * scale);
    QApplication::setFont(font);
    QDlgDateRangeSelect dlg;
    QDate start(2026, 12, 15), end(2026, 8, 31);
    dlg.SelectDate(start, end);
    dlg.show();
    ProcessEvents(20);
    auto* calendarStart = Child<QCalendarWidget>(&dlg, "calendarStart");
    auto* calendarEnd = Child<QCalendarWidget>(&dlg, "calendarEnd");
    EXPECT_TRUE(rowsFit(calendarStart));
    EXPECT_TRUE(rowsFit(calendarEnd));
    // Both calendars and the buttons stay inside the window.
    auto* buttons = Child<QDialogButtonBox>(&dlg, "buttonBox");
    EXPECT_LE(buttons->mapTo(&dlg, QPoint(0, buttons->height())).y(), dlg.height());

    // The size grip makes the calendars larger.
    const QSize before = calendarEnd->size();
    dlg.resize(dlg.width() + 100, dlg.height() + 200);
    ProcessEvents(20);
    EXPECT_GT(calendarEnd->width(), before.width());
    EXPECT_GT(calendarEnd->height(), before.height());
    EXPECT_GT(calendarStart->height(), before.height());
    EXPECT_TRUE(rowsFit(calendarEnd));
  }
  QApplication::setFont(original);
}

TEST(QDlgFSWatch, ButtonsReachTheSubclass) {
  struct Watch : QDlgFSWatch {
    int removes = 0;
    void on_pbtRemove_clicked() override { ++removes; }
  };
  Watch w;
  Click(&w, "pbtRemove");
  Click(&w, "pbtRemove");
  Click(&w, "pbtAdd");
  Click(&w, "pbtClear");
  EXPECT_EQ(w.removes, 2);
  EXPECT_EQ(w.tableView()->model(), nullptr);
  EXPECT_GE(w.tableView()->y(), w.m_pTitleBar->height());

  QDlgFSWatch plain;
  WhenModal([](QWidget* d) { PressEscape(d); });
  EXPECT_EQ(plain.exec(), QDialog::Rejected);
}
