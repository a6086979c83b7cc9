// The waiting dialog, its global pointer and the message list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <thread>

#include "QDlgMsgList.h"
#include "QDlgWaiting.h"
#include "UiTestUtil.h"

using namespace jxuitest;

TEST(QDlgWaiting, GlobalPointerFollowsTheNewest) {
  EXPECT_EQ(gpDlgWaiting, nullptr);
  auto older = std::make_unique<QDlgWaiting>();
  EXPECT_EQ(gpDlgWaiting, older.get());
  auto newer = std::make_unique<QDlgWaiting>();
  EXPECT_EQ(gpDlgWaiting, newer.get());
  older.reset();  // the newer one is still alive and still reachable
  EXPECT_EQ(gpDlgWaiting, newer.get());
  newer.reset();
  EXPECT_EQ(gpDlgWaiting, nullptr);
}

TEST(QDlgWaiting, MessagesFromAWorker) {
  QDlgWaiting dlg;
  auto* label = Child<QLabel>(&dlg, "labelMsg");
  EXPECT_EQ(label->text(), QStringLiteral("Plwase Waiting"));
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Please waiting"));
  EXPECT_EQ(Child<QProgressBar>(&dlg, "progressBar")->maximum(), 0);  // busy, no percentage
  EXPECT_EQ(Child(&dlg, "btCancel")->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(Child(&dlg, "ButtonMin")->isHidden());
  dlg.Show();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  std::thread worker([&dlg] { emit dlg.setMsg(QStringLiteral("file 3 of 9")); });
  worker.join();
  ProcessEvents();
  EXPECT_EQ(label->text(), QStringLiteral("file 3 of 9"));
  dlg.on_Finish();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.m_bCancelled);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(QDlgWaiting, EveryWayOfCancelling) {
  for (const std::string how : {"button", "escape", "close"}) {
    QDlgWaiting dlg;
    // A host reading the flag when the dialog ends already sees the cancel.
    int seenCancelled = -1;
    QObject::connect(&dlg, &QDialog::finished,
                     [&dlg, &seenCancelled](int) { seenCancelled = dlg.m_bCancelled ? 1 : 0; });
    dlg.Show();
    ProcessEvents(20);
    if (how == "button") Click(&dlg, "btCancel");
    if (how == "escape") PressEscape(&dlg);
    if (how == "close") ClickTitleClose(&dlg);
    EXPECT_EQ(seenCancelled, 1) << how;
    EXPECT_TRUE(dlg.m_bCancelled) << how;
    EXPECT_FALSE(dlg.isVisible()) << how;
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The work ends after the cancel: its finish does not turn the run into a success.
    dlg.on_Finish();
    EXPECT_TRUE(dlg.m_bCancelled) << how;
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << how;
    // A new run starts clean, and closing an ended dialog records nothing.
    dlg.Show();
    EXPECT_FALSE(dlg.m_bCancelled);
    dlg.on_Finish();
    dlg.close();
    EXPECT_FALSE(dlg.m_bCancelled);
  }
}

TEST(QDlgWaiting, HideCancel) {
  QDlgWaiting dlg;
  dlg.HideCancel();
  dlg.Show();
  ProcessEvents(20);
  EXPECT_TRUE(Child(&dlg, "btCancel")->isHidden());
  EXPECT_TRUE(Child(&dlg, "ButtonClose")->isHidden());
  // Escape still ends the dialog, but it is not a cancel.
  PressEscape(&dlg);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(dlg.m_bCancelled);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  dlg.Show();
  ProcessEvents(20);
  dlg.on_Finish();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // The user has no way to cancel, but the host can still end the dialog.
  for (const std::string how : {"close", "reject"}) {
    dlg.Show();
    ProcessEvents(20);
    if (how == "close") dlg.close();
    if (how == "reject") dlg.reject();
    EXPECT_FALSE(dlg.isVisible()) << how;
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << how;
  }
}

TEST(QDlgMsgList, QueuedPlainParagraphsInOrder) {
  QDlgMsgList dlg;
  dlg.Show(QStringLiteral("Import"));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import"));
  auto* browser = Child<QTextBrowser>(&dlg, "textBrowser");
  dlg.ShowMessage(QStringLiteral("one"));
  dlg.ShowMessage(QStringLiteral("<b>two</b> <a href='file:///etc/passwd'>x</a>"));
  std::thread worker([&dlg] { dlg.ShowMessage(QStringLiteral("three")); });
  worker.join();
  EXPECT_TRUE(browser->document()->isEmpty());  // queued even from the GUI thread
  ProcessEvents();
  ASSERT_EQ(browser->document()->blockCount(), 3);
  EXPECT_EQ(browser->document()->findBlockByNumber(0).text(), QStringLiteral("one"));
  EXPECT_EQ(browser->document()->findBlockByNumber(1).text(),
            QStringLiteral("<b>two</b> <a href='file:///etc/passwd'>x</a>"));
  EXPECT_EQ(browser->document()->findBlockByNumber(2).text(), QStringLiteral("three"));
  EXPECT_FALSE(browser->openLinks());
}

TEST(QDlgMsgList, LockedListIgnoresEscape) {
  QDlgMsgList dlg;
  dlg.Show(QStringLiteral("Work"));
  dlg.EnableClose(false);
  ProcessEvents();
  EXPECT_FALSE(Child(&dlg, "btOK")->isEnabled());
  EXPECT_FALSE(Child(&dlg, "ButtonClose")->isEnabled());
  PressEscape(&dlg);
  EXPECT_TRUE(dlg.isVisible());
  dlg.EnableClose(true);
  ProcessEvents();
  EXPECT_TRUE(Child(&dlg, "btOK")->isEnabled());
  PressEscape(&dlg);
  EXPECT_FALSE(dlg.isVisible());

  // The unlock is queued: the host closing the list right after it still closes it.
  QDlgMsgList hostClosed;
  hostClosed.Show(QStringLiteral("Work"));
  hostClosed.EnableClose(false);
  ProcessEvents();
  hostClosed.EnableClose(true);
  hostClosed.close();
  EXPECT_FALSE(hostClosed.isVisible());

  QDlgMsgList second;
  second.Show(QStringLiteral("Done"));
  Click(&second, "btOK");
  EXPECT_EQ(second.result(), QDialog::Accepted);
  QDlgMsgList third;
  third.Show(QStringLiteral("Done"));
  ClickTitleClose(&third);
  EXPECT_FALSE(third.isVisible());
  EXPECT_EQ(third.result(), QDialog::Rejected);
}
