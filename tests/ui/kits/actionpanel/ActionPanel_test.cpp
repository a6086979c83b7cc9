// The action panel as an accordion: one open group at a time, the total height it needs, the
// fold animation and its limits, and its pictures under a light and the dark skin.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "CQtSkin.h"
#include "actiongroup.h"
#include "actionlabel.h"
#include "actionpanel.h"
#include "actionpanelscheme.h"
#include "taskheader.h"

using QSint::ActionGroup;
using QSint::ActionPanel;
using QSint::ActionPanelScheme;

namespace {

QWidget* Fixed(int height) {
  auto* w = new QWidget;
  w->setFixedHeight(height);
  return w;
}

void ClickHeader(ActionGroup* group) {
  auto* header = group->findChild<QSint::TaskHeader*>();
  ASSERT_NE(header, nullptr);
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(10, header->height() / 2));
}

// Waits (bounded, generously for a loaded machine) until no group animates.
bool WaitStill(const QList<ActionGroup*>& groups, int timeoutMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    bool moving = false;
    for (ActionGroup* g : groups) moving = moving || g->isAnimating();
    if (!moving) return true;
    QTest::qWait(5);
  }
  return false;
}

bool BodyShown(ActionGroup* g) { return !g->findChild<QFrame*>("body")->isHidden(); }

// A scheme of a 24-pixel header and a short animation.
class Accordion : public ::testing::Test {
 protected:
  void SetUp() override {
    scheme.headerSize = 24;
    scheme.groupFoldSteps = 4;
    scheme.groupFoldDelay = 5;
    panel.setScheme(&scheme);
    for (int i = 0; i < 3; ++i) {
      ActionGroup* g = panel.createGroup(QStringLiteral("Group %1").arg(i));
      g->addWidget(Fixed(40 + 10 * i));
      groups << g;
    }
    panel.addStretch();
    panel.resize(240, 400);
    panel.show();
  }
  ActionPanelScheme scheme;
  ActionPanel panel;
  QList<ActionGroup*> groups;
};

}  // namespace

TEST_F(Accordion, FullHeightIsHeaderPlusWidgets) {
  EXPECT_EQ(groups[0]->headerHeight(), 24);
  EXPECT_EQ(groups[0]->m_fullHeight, 64.0);  // a 40-pixel widget under a 24-pixel header
  EXPECT_EQ(groups[2]->m_fullHeight, 84.0);
  // Made groups count their headers at once; all three start open.
  EXPECT_EQ(panel.m_TotalHeight, 3 * 24);
  for (ActionGroup* g : groups) EXPECT_TRUE(g->m_bExpanded);
  panel.UpdataSize();
  EXPECT_EQ(panel.m_TotalHeight, 64 + 74 + 84);
}

TEST_F(Accordion, ClickingTheSecondClosesTheOthersAndOpensIt) {
  QSignalSpy hides(groups[1], &ActionGroup::sigHide);
  ClickHeader(groups[1]);
  // At once: every group shows only its header; the clicked one starts to unfold.
  EXPECT_FALSE(groups[0]->m_bExpanded);
  EXPECT_FALSE(groups[2]->m_bExpanded);
  EXPECT_EQ(groups[0]->height(), 24);
  EXPECT_FALSE(BodyShown(groups[0]));
  EXPECT_FALSE(BodyShown(groups[2]));
  EXPECT_TRUE(groups[1]->m_bExpanded);
  EXPECT_TRUE(groups[1]->isAnimating());
  EXPECT_EQ(panel.m_TotalHeight, 24 + 74 + 24);
  EXPECT_EQ(hides.count(), 1);
  ASSERT_TRUE(WaitStill(groups));
  EXPECT_TRUE(BodyShown(groups[1]));
  QApplication::processEvents();
  EXPECT_EQ(groups[1]->height(), 74);
  EXPECT_EQ(panel.m_TotalHeight, 24 + 74 + 24);
}

TEST_F(Accordion, TheOnlyOpenGroupStaysOpen) {
  ClickHeader(groups[0]);
  ASSERT_TRUE(WaitStill(groups));
  ClickHeader(groups[0]);
  ASSERT_TRUE(WaitStill(groups));
  EXPECT_TRUE(groups[0]->m_bExpanded);
  EXPECT_TRUE(BodyShown(groups[0]));
  EXPECT_EQ(panel.m_TotalHeight, 64 + 24 + 24);
}

TEST_F(Accordion, ClickDuringAnAnimationIsIgnored) {
  scheme.groupFoldDelay = 200;
  ClickHeader(groups[2]);
  ASSERT_TRUE(groups[2]->isAnimating());
  QSignalSpy hides(groups[2], &ActionGroup::sigHide);
  QSignalSpy heights(groups[2], &ActionGroup::sigHeight);
  ClickHeader(groups[2]);
  EXPECT_EQ(hides.count(), 0);
  EXPECT_EQ(heights.count(), 0);
  EXPECT_TRUE(groups[2]->m_bExpanded);
}

// Another group's click ends a running animation for good: the group does not go on growing.
// The other group's unfold, on the same step delay, runs all its steps meanwhile.
TEST_F(Accordion, ClosingStopsARunningAnimation) {
  scheme.groupFoldDelay = 30;
  ClickHeader(groups[0]);
  ASSERT_TRUE(groups[0]->isAnimating());
  panel.UpdataHideAll();
  EXPECT_FALSE(groups[0]->isAnimating());
  ClickHeader(groups[1]);
  ASSERT_TRUE(groups[1]->isAnimating());
  ASSERT_TRUE(WaitStill(groups));
  EXPECT_TRUE(BodyShown(groups[1]));
  EXPECT_EQ(groups[0]->height(), 24);
  EXPECT_FALSE(BodyShown(groups[0]));
}

TEST_F(Accordion, NoFoldStepsOpensAtOnce) {
  scheme.groupFoldSteps = 0;
  ClickHeader(groups[1]);
  EXPECT_FALSE(groups[1]->isAnimating());
  EXPECT_TRUE(BodyShown(groups[1]));
  EXPECT_EQ(groups[1]->height(), 74);
  panel.UpdataHideAll();  // the fold delta of zero steps is no division
  EXPECT_EQ(groups[1]->height(), 24);
}

TEST(AccordionHeaders, NotExpandableGroup) {
  ActionPanelScheme scheme;
  scheme.headerSize = 24;
  scheme.groupFoldSteps = 3;
  scheme.groupFoldDelay = 5;
  ActionPanel panel;
  panel.setScheme(&scheme);
  ActionGroup* fixed = panel.createGroup(QStringLiteral("Fixed"), false);
  fixed->addWidget(Fixed(30));
  ActionGroup* other = panel.createGroup(QStringLiteral("Other"));
  other->addWidget(Fixed(20));
  panel.show();

  // Its click toggles the flag and emits both signals, without animating.
  QSignalSpy hides(fixed, &ActionGroup::sigHide);
  QSignalSpy heights(fixed, &ActionGroup::sigHeight);
  ClickHeader(fixed);
  EXPECT_EQ(hides.count(), 1);
  EXPECT_EQ(heights.count(), 1);
  EXPECT_FALSE(fixed->isAnimating());
  EXPECT_TRUE(fixed->m_bExpanded);  // closed with the others, then toggled open

  // Closed by another group's click, its own click brings it back.
  ClickHeader(other);
  ASSERT_TRUE(WaitStill({fixed, other}));
  EXPECT_FALSE(fixed->m_bExpanded);
  EXPECT_FALSE(BodyShown(fixed));
  ClickHeader(fixed);
  EXPECT_TRUE(fixed->m_bExpanded);
  EXPECT_TRUE(BodyShown(fixed));
  EXPECT_EQ(fixed->height(), 54);
  EXPECT_EQ(panel.m_TotalHeight, 54 + 24);
}

TEST(AccordionOutsideAPanel, FoldsAndUnfoldsOnItsOwn) {
  ActionPanelScheme scheme;
  scheme.headerSize = 20;
  scheme.groupFoldSteps = 2;
  scheme.groupFoldDelay = 5;
  QWidget host;
  ActionGroup group(QStringLiteral("Alone"), true, &host);
  group.setScheme(&scheme);
  group.addWidget(Fixed(30));
  EXPECT_EQ(group.m_fullHeight, 50.0);
  host.show();
  ClickHeader(&group);  // nothing closes it first: it folds
  ASSERT_TRUE(WaitStill({&group}));
  EXPECT_FALSE(group.m_bExpanded);
  EXPECT_FALSE(BodyShown(&group));
  EXPECT_EQ(group.height(), 20);
  ClickHeader(&group);
  ASSERT_TRUE(WaitStill({&group}));
  EXPECT_TRUE(BodyShown(&group));
  EXPECT_EQ(group.height(), 50);
}

TEST(ActionLabels, TriggerTheirAction) {
  ActionPanel panel;
  ActionGroup* g = panel.createGroup(QPixmap(), QStringLiteral("Tasks"));
  QAction open(QStringLiteral("Open"), &panel);
  QSignalSpy triggered(&open, &QAction::triggered);
  QSint::ActionLabel* label = g->addAction(&open);
  ASSERT_NE(label, nullptr);
  panel.show();
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(triggered.count(), 1);
  EXPECT_EQ(label->text(), QStringLiteral("Open"));
  EXPECT_EQ(g->headerText(), QStringLiteral("Tasks"));
  EXPECT_EQ(panel.createGroup()->headerHeight(), 0);  // a group without a header
}

// The panel drawn under a light and the dark skin: header and body take the skin's colours.
TEST(ActionPanelPictures, FollowTheSkin) {
  const int saved = gQtSkin.GetCurSkin();
  ActionPanel panel;
  ActionGroup* g = panel.createGroup(QStringLiteral("Tasks"));
  auto* label = new QLabel(QStringLiteral("x"));
  label->setFixedHeight(60);
  g->addWidget(label);
  panel.addStretch();
  panel.resize(200, 200);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QColor header[2], body[2];
  const int skins[2] = {0, 1};
  for (int k = 0; k < 2; ++k) {
    gQtSkin.ChangeSkin(skins[k]);
    QApplication::processEvents();
    const QImage picture = panel.grab().toImage();
    auto* h = g->findChild<QSint::TaskHeader*>();
    auto* b = g->findChild<QFrame*>("body");
    header[k] = picture.pixelColor(h->mapTo(&panel, QPoint(h->width() / 2, h->height() - 3)));
    body[k] = picture.pixelColor(b->mapTo(&panel, QPoint(b->width() - 10, b->height() - 10)));
    const QPalette pal = QApplication::palette();
    EXPECT_LE(qAbs(header[k].lightness() - pal.color(QPalette::Button).lightness()), 12) << k;
    EXPECT_LE(qAbs(body[k].lightness() - pal.color(QPalette::Base).lightness()), 4) << k;
  }
  EXPECT_GT(header[0].lightness() - header[1].lightness(), 80);
  EXPECT_GT(body[0].lightness() - body[1].lightness(), 80);
  gQtSkin.ChangeSkin(saved < 0 ? 1 : saved);
}
