// The frameless window framework: title bar, dialog and main window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <thread>

#include "QTitleBar.h"
#include "CQtSkin.h"
#include "NativeWindow.h"
#include "QDlgMsgList.h"
#include "TestSupport.h"
#include "UiTestUtil.h"
#include "ZWDialog.h"
#include "ZWMainWindow.h"
#include "ui/private/frameless/FramelessWindow.h"

using namespace jxuitest;

namespace {

QPushButton* Btn(QWidget* w, const char* name) { return Child<QPushButton>(w, name); }

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Presses the bar, moves the mouse by delta and releases.
void Drag(QTitleBar* bar, QPoint delta) {
  const QPoint local(bar->width() / 2, bar->height() / 2);
  const QPoint global = bar->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &release);
}

}  // namespace

TEST(QTitleBar, ButtonSetsAndSwap) {
  QWidget host;
  QTitleBar bar(&host);
  host.show();
  // Until a set is chosen all four buttons show.
  for (const char* n : {"ButtonMin", "ButtonRestore", "ButtonMax", "ButtonClose"})
    EXPECT_FALSE(Btn(&bar, n)->isHidden()) << n;

  struct Case {
    int type;
    bool min, restore, max;
  } cases[] = {{0, true, false, false}, {1, true, false, true}, {2, false, false, false}};
  for (const Case& c : cases) {
    bar.setButtonType(ButtonType(c.type));
    EXPECT_EQ(!Btn(&bar, "ButtonMin")->isHidden(), c.min) << c.type;
    EXPECT_EQ(!Btn(&bar, "ButtonRestore")->isHidden(), c.restore) << c.type;
    EXPECT_EQ(!Btn(&bar, "ButtonMax")->isHidden(), c.max) << c.type;
    EXPECT_FALSE(Btn(&bar, "ButtonClose")->isHidden());
  }
  // An unknown set is stored and changes nothing.
  bar.setButtonType(ButtonType(1));
  bar.setButtonType(ButtonType(5));
  EXPECT_EQ(int(bar.buttonType()), 5);
  EXPECT_FALSE(Btn(&bar, "ButtonMax")->isHidden());

  bar.setButtonType(MIN_MAX_BUTTON);
  int maxSignals = 0, restoreSignals = 0;
  QObject::connect(&bar, &QTitleBar::signalButtonMaxClicked, [&] { ++maxSignals; });
  QObject::connect(&bar, &QTitleBar::signalButtonRestoreClicked, [&] { ++restoreSignals; });
  Btn(&bar, "ButtonMax")->click();
  EXPECT_TRUE(Btn(&bar, "ButtonMax")->isHidden());
  EXPECT_FALSE(Btn(&bar, "ButtonRestore")->isHidden());
  Btn(&bar, "ButtonRestore")->click();
  EXPECT_FALSE(Btn(&bar, "ButtonMax")->isHidden());
  EXPECT_EQ(maxSignals, 1);
  EXPECT_EQ(restoreSignals, 1);
}

TEST(QTitleBar, SizesFollowTheStyleTitleHeight) {
  QWidget host;
  host.resize(400, 200);
  QTitleBar bar(&host);
  host.show();
  ProcessEvents();
  const int h = bar.titleHeight();
  const int metric = bar.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, nullptr);
  EXPECT_EQ(h, metric >= 8 ? metric : 24);
  EXPECT_EQ(bar.height(), h);
  EXPECT_EQ(bar.minimumHeight(), h);
  EXPECT_EQ(bar.maximumHeight(), h);
  EXPECT_EQ(bar.width(), host.width());
  for (const char* n : {"ButtonMin", "ButtonRestore", "ButtonMax", "ButtonClose"}) {
    EXPECT_EQ(Btn(&bar, n)->minimumSize(), QSize(h, h)) << n;
    EXPECT_EQ(Btn(&bar, n)->maximumSize(), QSize(h, h)) << n;
  }
  // The buttons sit at the right edge, Close last.
  EXPECT_EQ(Btn(&bar, "ButtonClose")->geometry().right(), bar.width() - 1);
  QLabel* icon = nullptr;
  for (QLabel* l : bar.findChildren<QLabel*>())
    if (l->objectName() != QLatin1String("TitleContent")) icon = l;
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->maximumSize(), QSize(h / 4 * 4, h / 4 * 4));
  EXPECT_EQ(icon->x(), 2);
  ASSERT_TRUE(bar.layout());
  EXPECT_EQ(bar.layout()->contentsMargins(), QMargins(2, 0, 0, 0));
  EXPECT_EQ(bar.layout()->spacing(), 0);
}

TEST(QTitleBar, DoubleClickOnlyWithMaximise) {
  QWidget host;
  QTitleBar bar(&host);
  host.show();
  int maxSignals = 0, restoreSignals = 0;
  QObject::connect(&bar, &QTitleBar::signalButtonMaxClicked, [&] { ++maxSignals; });
  QObject::connect(&bar, &QTitleBar::signalButtonRestoreClicked, [&] { ++restoreSignals; });
  auto doubleClick = [&bar] {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), bar.mapToGlobal(QPoint(5, 5)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &e);
  };
  for (int type : {0, 2}) {
    bar.setButtonType(ButtonType(type));
    doubleClick();
  }
  EXPECT_EQ(maxSignals + restoreSignals, 0);
  bar.setButtonType(MIN_MAX_BUTTON);
  doubleClick();
  EXPECT_EQ(maxSignals, 1);
  EXPECT_TRUE(Btn(&bar, "ButtonMax")->isHidden());
  doubleClick();
  EXPECT_EQ(restoreSignals, 1);
  EXPECT_FALSE(Btn(&bar, "ButtonMax")->isHidden());
}

TEST(QTitleBar, DragsUnlessMaximisedWithTheMaximiseSet) {
  QWidget host;
  host.setGeometry(50, 60, 300, 200);
  QTitleBar bar(&host);
  host.show();
  ProcessEvents();
  int signals_ = 0;
  QObject::connect(&bar, &QTitleBar::signalButtonMaxClicked, [&] { ++signals_; });
  QObject::connect(&bar, &QTitleBar::signalButtonRestoreClicked, [&] { ++signals_; });
  // With the Maximise button hidden, only set 1 counts the window as maximised.
  struct Case {
    int type;
    bool drags;
  } cases[] = {{0, true}, {2, true}, {5, true}, {1, false}};
  for (const Case& c : cases) {
    bar.setButtonType(MIN_MAX_BUTTON);
    Btn(&bar, "ButtonMax")->click();  // hides Maximise
    bar.setButtonType(ButtonType(c.type));
    Btn(&bar, "ButtonMax")->hide();
    host.move(50, 60);
    ProcessEvents();
    Drag(&bar, QPoint(30, 20));
    ProcessEvents();
    EXPECT_EQ(host.pos(), c.drags ? QPoint(80, 80) : QPoint(50, 60)) << c.type;
  }
  // An unknown set takes no double-click either.
  signals_ = 0;
  bar.setButtonType(ButtonType(5));
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), bar.mapToGlobal(QPoint(5, 5)),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&bar, &e);
  EXPECT_EQ(signals_, 0);
}

TEST(QTitleBar, WidthFollowsTheWindowAtTheNextRepaint) {
  QWidget host;
  host.resize(400, 200);
  QTitleBar bar(&host);
  host.show();
  ProcessEvents();
  bar.setTitleWidth(150);
  EXPECT_EQ(bar.width(), 150);
  bar.repaint();
  EXPECT_EQ(bar.width(), 400);
}

TEST(QTitleBar, TextIconAndRoll) {
  QWidget host;
  QTitleBar bar(&host);
  bar.setText(QStringLiteral("<b>abc</b>"));
  EXPECT_EQ(host.windowTitle(), QStringLiteral("<b>abc</b>"));
  auto* label = bar.findChild<QLabel*>(QStringLiteral("TitleContent"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);

  // A bare name is one of the compiled-in icons; a resource path is taken as it stands; a
  // picture that does not load keeps the old icon.
  QLabel* icon = nullptr;
  for (QLabel* l : bar.findChildren<QLabel*>())
    if (l != label) icon = l;
  ASSERT_TRUE(icon);
  EXPECT_TRUE(bar.setIcon(QStringLiteral("Download32.png")));
  EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(),
            QPixmap(QStringLiteral(":/res/Icon/Download32.png")).toImage());
  EXPECT_TRUE(bar.setIcon(QStringLiteral(":/res/GUI/Info96.png")));
  const qint64 shown = icon->pixmap(Qt::ReturnByValue).cacheKey();
  EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(),
            QPixmap(QStringLiteral(":/res/GUI/Info96.png")).toImage());
  EXPECT_FALSE(bar.setIcon(QStringLiteral("NoSuchIcon.png")));
  EXPECT_FALSE(bar.setIcon(QStringLiteral("Info96.png")));  // not among the icons
  EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).cacheKey(), shown);
  EXPECT_TRUE(bar.setIcon(QStringLiteral(":/res/SVG/Error.svg")));

  // Each bar rolls its own title: one character less per tick, then again in full.
  QTitleBar other(&host);
  bar.setText(QStringLiteral("abc"));
  other.setText(QStringLiteral("xyz"));
  bar.setTitleRoll();
  other.setTitleRoll();
  auto* otherLabel = other.findChild<QLabel*>(QStringLiteral("TitleContent"));
  // Each bar's texts as they change (the two timers need not tick in the same pass).
  QStringList seen, seenOther;
  const auto sample = [](QLabel* l, QStringList& into) {
    if (into.isEmpty() || l->text() != into.last()) into << l->text();
  };
  EXPECT_TRUE(jxtest::WaitUntil([&] {
    sample(label, seen);
    sample(otherLabel, seenOther);
    return seen.size() >= 5 && seenOther.size() >= 5;
  }));
  const auto check = [](const QStringList& got, const QStringList& expected) {
    // The first tick may come before or after the first sample.
    const int start = got.first() == expected.first() ? 0 : 1;
    for (int i = 0; i + start < expected.size() && i < got.size(); ++i)
      EXPECT_EQ(got[i], expected[i + start]);
  };
  check(seen, {"abc", "bc", "c", "", "abc"});
  check(seenOther, {"xyz", "yz", "z", "", "xyz"});
}

TEST(ZWDialog, FlagsAreAddedNotReplaced) {
  QWidget host;
  ZWDialog dlg(&host);
  EXPECT_TRUE(dlg.isWindow());
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.windowType(), Qt::Dialog);
  ASSERT_TRUE(dlg.m_pTitleBar);
  EXPECT_EQ(dlg.m_pTitleBar->pos(), QPoint(0, 0));
  EXPECT_EQ(dlg.m_pTitleBar->buttonType(), MIN_BUTTON);

  ZWMainWindow win(&host);
  EXPECT_TRUE(win.isWindow());
  EXPECT_TRUE(win.windowFlags() & Qt::FramelessWindowHint);
  ASSERT_TRUE(win.m_pTitleBar);
  EXPECT_EQ(win.m_pTitleBar->pos(), QPoint(0, 0));
}

TEST(ZWDialog, ThinBorderKeptAndPainted) {
  ZWDialog dlg;
  EXPECT_TRUE(
      jxplatform::WindowStyle(jxplatform::WindowHandle(&dlg), jxplatform::WindowStyleKind::Style) &
      0x00800000u);
  dlg.resize(200, 120);
  const QImage image = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor line = dlg.palette().color(QPalette::Mid);
  const QColor inside = dlg.palette().color(QPalette::Window);
  ASSERT_NE(line, inside);
  // At a fractional scale the line lands on one of the outermost device pixels.
  const int w = image.width(), h = image.height();
  auto lineNear = [&](QPoint p, QPoint step) {
    for (int i = 0; i < 3; ++i, p += step)
      if (image.pixel(p) == line.rgb()) return true;
    return false;
  };
  EXPECT_TRUE(lineNear(QPoint(0, h / 2), QPoint(1, 0)));
  EXPECT_TRUE(lineNear(QPoint(w - 1, h / 2), QPoint(-1, 0)));
  EXPECT_TRUE(lineNear(QPoint(w / 2, h - 1), QPoint(0, -1)));
  EXPECT_EQ(image.pixel(w / 2, h / 2), inside.rgb());
}

TEST(ZWDialog, CenterGeometry) {
  struct Case {
    QRect area;
    float wf, hf;
    QRect expected;
  } cases[] = {
      {QRect(0, 0, 1920, 1040), 0.8f, 0.9f, QRect(192, 34, 1536, 936)},
      {QRect(0, 0, 1920, 1040), 1.0f, 1.0f, QRect(36, 0, 1848, 1040)},
      // A task bar at the top: the work area's origin counts.
      {QRect(0, 40, 1920, 1040), 0.8f, 0.9f, QRect(192, 74, 1536, 936)},
      {QRect(1920, 0, 1280, 1000), 0.5f, 0.5f, QRect(1920 + 320, 166, 640, 500)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jxui::CenterRect(c.area, c.wf, c.hf), c.expected) << c.area.y();

  ZWDialog dlg;
  dlg.Center(0.8f, 0.9f);
  EXPECT_EQ(dlg.geometry(), jxui::CenterRect(WorkArea(), 0.8f, 0.9f));
}

TEST(ZWDialog, MaximiseRestoreAndMinimise) {
  ZWDialog dlg;
  dlg.setButtonType(MIN_MAX_BUTTON);
  dlg.setGeometry(100, 120, 300, 200);
  dlg.show();
  ProcessEvents();
  const QRect before = dlg.geometry();
  // Restore before any maximise leaves the window alone.
  dlg.onButtonRestoreClicked();
  EXPECT_EQ(dlg.geometry(), before);

  Btn(&dlg, "ButtonMax")->click();
  ProcessEvents();
  EXPECT_EQ(dlg.geometry(), WorkArea().adjusted(-3, -3, 3, 3));
  EXPECT_FALSE(dlg.isFullScreen());
  Btn(&dlg, "ButtonRestore")->click();
  ProcessEvents();
  EXPECT_EQ(dlg.geometry().size(), before.size());

  ZWDialog tool;
  tool.setWindowFlags(tool.windowFlags() | Qt::Tool);
  tool.show();
  ProcessEvents();
  Btn(&tool, "ButtonMin")->click();
  EXPECT_FALSE(tool.isVisible());
}

TEST(ZWDialog, ShowAndCloseWays) {
  struct Case {
    const char* how;
    bool accepted;
  } cases[] = {
      {"accept", true}, {"done 2", true}, {"reject", false}, {"escape", false}, {"close", false}};
  for (const Case& c : cases) {
    ZWDialog dlg;
    const std::string how = c.how;
    WhenModal([how](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      if (how == "accept") d->accept();
      if (how == "done 2") d->done(2);
      if (how == "reject") d->reject();
      if (how == "escape") PressEscape(w);
      if (how == "close") ClickTitleClose(w);
    });
    EXPECT_EQ(dlg.Show(), c.accepted) << c.how;
  }
}

TEST(ZWDialog, DoModalDisablesHost) {
  QWidget host;
  host.show();
  const HWND h = jxplatform::WindowHandle(&host);
  ASSERT_TRUE(h);
  for (int accept = 0; accept < 2; ++accept) {
    ZWDialog dlg;
    bool hostEnabledDuring = true;
    WhenModal([&, accept](QWidget* w) {
      hostEnabledDuring = host.isEnabled();
      auto* d = qobject_cast<QDialog*>(w);
      accept ? d->accept() : d->reject();
    });
    EXPECT_EQ(dlg.DoModal(h), accept);
    EXPECT_FALSE(hostEnabledDuring);
    EXPECT_TRUE(host.isEnabled());
    // The focus goes back to the host (the windowing system activates it a little later).
    EXPECT_TRUE(jxtest::WaitUntil([&host] { return QApplication::activeWindow() == &host; }));
    EXPECT_EQ(dlg.NativeParent(), h);
    ASSERT_TRUE(dlg.windowHandle());
    EXPECT_EQ(dlg.windowHandle()->transientParent(), host.windowHandle());
  }
  // A null parent is a plain exec.
  ZWDialog plain;
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
  EXPECT_EQ(plain.DoModal(nullptr), 1);
  EXPECT_TRUE(host.isEnabled());
}

TEST(ZWDialog, SetTitleFromAnotherThread) {
  ZWDialog dlg;
  std::thread worker([&dlg] { emit dlg.setTitle(QStringLiteral("from worker")); });
  worker.join();
  EXPECT_NE(dlg.windowTitle(), QStringLiteral("from worker"));  // queued, not yet run
  ProcessEvents();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("from worker"));
  EXPECT_EQ(dlg.m_pTitleBar->titleText(), QStringLiteral("from worker"));
}

TEST(ZWDialog, LayoutStaysBelowTitleBar) {
  ZWDialog dlg;
  auto* layout = new QVBoxLayout;
  auto* label = new QLabel(QStringLiteral("content"));
  layout->addWidget(label);
  dlg.setLayout(layout);
  dlg.resize(300, 200);
  dlg.show();
  ProcessEvents();
  const int h = dlg.m_pTitleBar->titleHeight();
  EXPECT_GE(label->y(), h);
  EXPECT_EQ(layout->contentsMargins(), QMargins(h / 2, h / 2 + h, h / 2, h / 2));
  EXPECT_EQ(dlg.m_pTitleBar->width(), dlg.width());

  // The main window lays out its central widget the same way, the bar staying on top.
  ZWMainWindow win;
  win.setCentralWidget(new QWidget);
  auto* winLayout = new QVBoxLayout;
  auto* winLabel = new QLabel(QStringLiteral("content"));
  winLayout->addWidget(winLabel);
  win.setLayout(winLayout);
  win.resize(300, 200);
  win.show();
  ProcessEvents();
  EXPECT_EQ(winLayout->contentsMargins(), QMargins(h / 2, h / 2 + h, h / 2, h / 2));
  EXPECT_GE(winLabel->mapTo(&win, QPoint(0, 0)).y(), h);
  QWidget* onTop = win.childAt(win.width() / 2, h / 2);
  EXPECT_TRUE(onTop == win.m_pTitleBar || win.m_pTitleBar->isAncestorOf(onTop));
}

// Qt's messages of one category while it lives.
class CategoryMessages {
 public:
  explicit CategoryMessages(const char* category) {
    Category() = category;
    Texts().clear();
    m_previous = qInstallMessageHandler(&CategoryMessages::Handle);
  }
  ~CategoryMessages() { qInstallMessageHandler(m_previous); }
  static QStringList& Texts() {
    static QStringList texts;
    return texts;
  }

 private:
  static QByteArray& Category() {
    static QByteArray name;
    return name;
  }
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && context.category && Category() == context.category) Texts() << text;
  }
  QtMessageHandler m_previous;
};

TEST(ZWMainWindow, SetLayoutWithoutCentralWidgetWarns) {
  ZWMainWindow win;
  auto* layout = new QVBoxLayout;
  QPointer<QLabel> label = new QLabel(QStringLiteral("content"));
  layout->addWidget(label);
  {
    CategoryMessages warnings("jxcore.core");
    win.setLayout(layout);
    ASSERT_EQ(warnings.Texts().size(), 1);
    EXPECT_TRUE(warnings.Texts()[0].startsWith(QStringLiteral("ZWMainWindow::setLayout")))
        << warnings.Texts()[0].toStdString();
    // Nothing else changes: the layout stays the caller's.
    EXPECT_EQ(layout->parent(), nullptr);
    EXPECT_EQ(win.centralWidget(), nullptr);
    win.setLayout(nullptr);  // nothing to install: no warning
    EXPECT_EQ(warnings.Texts().size(), 1);
    // With a central widget the layout goes in quietly.
    win.setCentralWidget(new QWidget);
    win.setLayout(layout);
    EXPECT_EQ(warnings.Texts().size(), 1);
  }
  EXPECT_EQ(layout->parentWidget(), win.centralWidget());
  EXPECT_EQ(label->parentWidget(), win.centralWidget());
}

TEST(ZWDialog, Expand) {
  ZWDialog dlg;
  dlg.resize(400, 300);
  auto* marker = new QWidget(&dlg);
  marker->setGeometry(10, 100, 50, 20);
  dlg.HideExpand();  // without a marker: nothing
  EXPECT_EQ(dlg.height(), 300);
  dlg.SetExpandButton(marker);
  dlg.ToggleExpand();  // full height: collapses to marker bottom + height
  EXPECT_EQ(dlg.height(), 20 + 119);
  EXPECT_FALSE(dlg.IsExpanded());
  dlg.ToggleExpand();
  EXPECT_EQ(dlg.height(), 300);
  EXPECT_TRUE(dlg.IsExpanded());
}

TEST(ZWMainWindow, HidingDoesNotEndExec) {
  ZWMainWindow w;
  w.setCentralWidget(new QWidget);
  bool stillRunningAfterHide = false;
  WhenModal([&](QWidget* m) {
    m->hide();
    QTimer::singleShot(100, [&, m] {
      stillRunningAfterHide = true;
      m->close();
    });
  });
  w.m_bResult = true;  // cleared by the show
  EXPECT_FALSE(w.exec(false));
  EXPECT_TRUE(stillRunningAfterHide);
}

TEST(ZWMainWindow, ExecOfAShownWindowIsModal) {
  ZWMainWindow w;
  w.setCentralWidget(new QWidget);
  w.show();
  ProcessEvents();
  bool modal = false;
  WhenModal([&](QWidget* m) {
    modal = m == &w;
    m->close();
  });
  QTimer::singleShot(3000, &w, [&w] { w.close(); });  // ends the run if it never turns modal
  EXPECT_FALSE(w.exec(false));
  EXPECT_TRUE(modal);
}

TEST(ZWMainWindow, ExecResultAndClose) {
  struct Win : ZWMainWindow {
    bool setResult = false;
    void closeEvent(QCloseEvent* e) override {
      if (setResult) m_bResult = true;
      ZWMainWindow::closeEvent(e);
    }
  };
  for (int set = 0; set < 2; ++set) {
    Win w;
    w.setCentralWidget(new QWidget);
    w.setResult = set;
    EXPECT_EQ(w.m_pTitleBar->buttonType(), MIN_MAX_BUTTON);
    WhenModal([](QWidget* m) { ClickTitleClose(m); });
    EXPECT_EQ(w.exec(true), bool(set));
    EXPECT_EQ(w.geometry(), jxui::CenterRect(WorkArea(), 0.8f, 0.9f));
  }
}

TEST(ZWMainWindow, MaximiseStopsDrag) {
  ZWMainWindow w;
  w.setCentralWidget(new QWidget);
  w.setGeometry(50, 60, 400, 300);
  w.show();
  ProcessEvents();
  Drag(w.TitleBar(), QPoint(30, 20));
  ProcessEvents();
  EXPECT_EQ(w.pos(), QPoint(80, 80));
  w.setGeometry(50, 60, 400, 300);
  ProcessEvents();
  Btn(&w, "ButtonMax")->click();
  ProcessEvents();
  EXPECT_EQ(w.geometry(), WorkArea().adjusted(-3, -3, 3, 3));
  EXPECT_FALSE(Btn(&w, "ButtonRestore")->isHidden());
  const QPoint maxPos = w.pos();
  Drag(w.TitleBar(), QPoint(30, 20));  // a maximised window stays put
  ProcessEvents();
  EXPECT_EQ(w.pos(), maxPos);
  Btn(&w, "ButtonRestore")->click();
  ProcessEvents();
  EXPECT_EQ(w.geometry(), QRect(50, 60, 400, 300));
}

// Centring and filling the work area, from a normal window and from one that is maximised
// or full screen in the windowing system's sense (a host may have shown it that way).
TEST(ZWMainWindow, CentreAndFillTheWorkArea) {
  const QRect area = WorkArea();
  struct Case {
    const char* how;
    std::function<void(ZWMainWindow&)> run;
    QRect expected;
  } cases[] = {
      {"centre", [](ZWMainWindow& w) { w.ShowCenter(0.5f, 0.5f); },
       jxui::CenterRect(area, 0.5f, 0.5f)},
      {"fill", [](ZWMainWindow& w) { w.ShowMaxAvailable(); }, area},
      {"fill any widget", [](ZWMainWindow& w) { ShowMaxAvailable(&w); }, area},
  };
  const std::function<void(ZWMainWindow&)> shows[] = {
      [](ZWMainWindow& w) { w.showNormal(); },
      [](ZWMainWindow& w) { w.showMaximized(); },
      [](ZWMainWindow& w) { w.showFullScreen(); },
  };
  for (const Case& c : cases) {
    for (int s = 0; s < 3; ++s) {
      ZWMainWindow w;
      w.setCentralWidget(new QWidget);
      w.setGeometry(100, 110, 300, 200);
      shows[s](w);
      ProcessEvents();
      c.run(w);
      ProcessEvents();
      EXPECT_TRUE(w.isVisible()) << c.how << s;
      EXPECT_EQ(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowNoState)
          << c.how << s;
      EXPECT_EQ(w.geometry(), c.expected) << c.how << s;
    }
  }
}

// Last in this program (its own suite): it applies skins to the whole application.
TEST(QTitleBarSkin, BarBuiltBeforeTheFirstSkinTakesItWhenShown) {
  ASSERT_TRUE(gQtSkin.GetStyleSheet().isEmpty()) << "no skin applied yet in this program";
  ZWMainWindow early;  // a host's main window made before LoadSetting
  early.setCentralWidget(new QWidget);
  EXPECT_FALSE(early.TitleBar()->styleSheet().contains(QStringLiteral("ButtonClose")));
  ZWMainWindow coloured;  // one whose host picked the bar's colour before the first skin
  coloured.setCentralWidget(new QWidget);
  coloured.TitleBar()->setBackgroundColor(10, 200, 30);
  gQtSkin.ChangeSkin(0);
  early.show();
  coloured.resize(300, 200);
  coloured.show();
  ProcessEvents();
  EXPECT_TRUE(early.TitleBar()->styleSheet().contains(QStringLiteral("ButtonClose")));
  EXPECT_TRUE(coloured.TitleBar()->styleSheet().contains(QStringLiteral("ButtonClose")));
  const QImage bar = coloured.TitleBar()->grab().toImage();
  EXPECT_EQ(bar.pixelColor(bar.width() / 2, bar.height() / 2), QColor(10, 200, 30));
  const QString sheet = early.TitleBar()->styleSheet();

  // Bars that had a skin keep it through later changes.
  gQtSkin.ChangeSkin(1);
  early.hide();
  early.show();
  ProcessEvents();
  EXPECT_EQ(early.TitleBar()->styleSheet(), sheet);
  ZWDialog later;
  EXPECT_NE(later.m_pTitleBar->styleSheet(), sheet);
}

// A locked message list shows its title-bar Close as disabled, under either title-bar sheet.
TEST(QTitleBarSkin, DisabledCloseLooksDisabled) {
  for (int skin : {0, 1}) {
    gQtSkin.ChangeSkin(skin);
    QDlgMsgList list;
    list.resize(320, 200);
    list.Show(QStringLiteral("Import"));
    ProcessEvents();
    QPushButton* close = Btn(&list, "ButtonClose");
    ASSERT_NE(close, nullptr);
    const QImage enabled = close->grab().toImage().convertToFormat(QImage::Format_RGB32);
    list.EnableClose(false);  // queued
    ProcessEvents();
    ASSERT_FALSE(close->isEnabled());
    const QImage disabled = close->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The corner of the button is its background: grey as every disabled button of the library.
    EXPECT_EQ(disabled.pixelColor(2, 2), QColor(150, 150, 150)) << "skin " << skin;
    EXPECT_NE(disabled, enabled) << "skin " << skin;
    list.EnableClose(true);
    ProcessEvents();
    EXPECT_EQ(close->grab().toImage().convertToFormat(QImage::Format_RGB32), enabled)
        << "skin " << skin;
  }
}
