#include "actionpanel.h"

#include <QVariant>
#include <QVBoxLayout>

#include "actiongroup.h"
#include "actionpanelscheme.h"

namespace QSint {

ActionPanel::ActionPanel(QWidget* parent)
    : QFrame(parent), m_TotalHeight(0), myScheme(nullptr), mySpacer(nullptr) {
  setProperty("class", QVariant(QStringLiteral("panel")));
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setScheme(ActionPanelScheme::defaultScheme());
}

void ActionPanel::setScheme(ActionPanelScheme* scheme) {
  if (!scheme) return;
  myScheme = scheme;
  setStyleSheet(scheme->actionStyle);
  for (QObject* child : children()) {
    if (auto* group = qobject_cast<ActionGroup*>(child)) group->setScheme(scheme);
  }
  update();
}

void ActionPanel::addWidget(QWidget* widget) {
  if (!widget) return;
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  const int spacer = mySpacer ? layout->indexOf(mySpacer) : -1;
  if (spacer >= 0)
    layout->insertWidget(spacer, widget);
  else
    layout->addWidget(widget);
}

void ActionPanel::addStretch(int stretch) {
  if (mySpacer) return;
  mySpacer = new QWidget(this);
  mySpacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  static_cast<QVBoxLayout*>(layout())->addWidget(mySpacer, stretch);
}

void ActionPanel::removeStretch() {
  delete mySpacer;
  mySpacer = nullptr;
}

ActionGroup* ActionPanel::createGroup() { return adopt(new ActionGroup(this)); }

ActionGroup* ActionPanel::createGroup(const QString& title, bool expandable) {
  return adopt(new ActionGroup(title, expandable, this));
}

ActionGroup* ActionPanel::createGroup(const QPixmap& icon, const QString& title, bool expandable) {
  return adopt(new ActionGroup(icon, title, expandable, this));
}

ActionGroup* ActionPanel::adopt(ActionGroup* group) {
  m_TotalHeight += group->headerHeight();
  // Once per panel is enough: the result of either slot does not depend on how often it runs.
  connect(this, &ActionPanel::sigUpdataSize, this, &ActionPanel::UpdataSize, Qt::UniqueConnection);
  connect(this, &ActionPanel::sigHideAll, this, &ActionPanel::UpdataHideAll, Qt::UniqueConnection);
  addWidget(group);
  return group;
}

QSize ActionPanel::minimumSizeHint() const { return QFrame::minimumSizeHint(); }

void ActionPanel::UpdataSize() {
  double total = 0;
  for (QObject* child : children()) {
    auto* group = qobject_cast<ActionGroup*>(child);
    if (!group) continue;
    total = int(total + (group->m_bExpanded ? group->m_fullHeight : group->headerHeight()));
  }
  m_TotalHeight = int(total);
}

void ActionPanel::UpdataHideAll() {
  for (QObject* child : children()) {
    auto* group = qobject_cast<ActionGroup*>(child);
    if (group && group->m_bExpanded) group->OnlyShowHeader();
  }
}

}  // namespace QSint
