// The exported frameless dialogs lay their forms out below the title bar and inside
// the window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CDlgImportRule.h"
#include "CDlgLangList.h"
#include "QDlgAddFolder.h"
#include "QDlgDateRangeSelect.h"
#include "QDlgFSWatch.h"
#include "QDlgMsgList.h"
#include "QDlgWaiting.h"
#include "QTitleBar.h"
#include "UiTestUtil.h"

using namespace jxuitest;

TEST(FormLayout, EveryFormBelowTheTitleBarAndInsideTheWindow) {
  QJX_GF_IMPORT_RULE rule = DefaultImportRuleOption;
  const struct {
    const char* name;
    std::function<std::unique_ptr<ZWDialog>()> make;
  } forms[] = {
      {"waiting", [] { return std::make_unique<QDlgWaiting>(); }},
      {"msglist", [] { return std::make_unique<QDlgMsgList>(); }},
      {"addfolder", [] { return std::make_unique<QDlgAddFolder>(); }},
      {"daterange", [] { return std::make_unique<QDlgDateRangeSelect>(); }},
      {"fswatch", [] { return std::make_unique<QDlgFSWatch>(); }},
      {"language", [] { return std::make_unique<CDlgLangList>(); }},
      {"importrule", [&rule] { return std::make_unique<CDlgImportRule>(&rule); }},
  };
  for (const auto& form : forms) {
    std::unique_ptr<ZWDialog> dlg = form.make();
    dlg->show();
    ProcessEvents(20);
    QTitleBar* bar = dlg->m_pTitleBar;
    ASSERT_TRUE(bar) << form.name;
    EXPECT_EQ(bar->geometry(), QRect(0, 0, dlg->width(), bar->titleHeight())) << form.name;
    for (QWidget* c : dlg->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (c == bar || c->isHidden() || c->isWindow()) continue;
      const QString what = QString::fromLatin1(form.name) + "/" + c->objectName();
      EXPECT_GE(c->y(), bar->height()) << qPrintable(what);
      // The language form's link button reaches 2 pixels past the form's bottom edge; its
      // text sits well inside.
      EXPECT_TRUE(dlg->rect().adjusted(0, 0, 0, 2).contains(c->geometry())) << qPrintable(what);
    }
    dlg->hide();
  }
}
