#include "actiongroup.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "actionlabel.h"
#include "actionpanel.h"
#include "actionpanelscheme.h"
#include "taskheader.h"

namespace QSint {

namespace {

// The height a layout gives the widget: its size hint within its limits, or its present
// height when it has no hint.
int LaidOutHeight(const QWidget* widget) {
  const int hint = widget->sizeHint().height();
  const int h = hint >= 0 ? hint : widget->height();
  return qBound(widget->minimumHeight(), h, widget->maximumHeight());
}

QFrame* MakeBody(QWidget* parent) {
  auto* body = new QFrame(parent);
  body->setObjectName(QStringLiteral("body"));
  body->setProperty("class", QVariant(QStringLiteral("content")));
  body->setBackgroundRole(QPalette::Base);
  body->setAutoFillBackground(true);
  // No margins: the group's full height is its header plus the widgets it holds.
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return body;
}

}  // namespace

ActionGroup::ActionGroup(QWidget* parent) : QWidget(parent) {
  myHeader = new TaskHeader(QIcon(), QString(), false, this);
  init(false);
}

ActionGroup::ActionGroup(const QString& title, bool expandable, QWidget* parent) : QWidget(parent) {
  myHeader = new TaskHeader(QIcon(), title, expandable, this);
  init(true);
}

ActionGroup::ActionGroup(const QPixmap& icon, const QString& title, bool expandable,
                         QWidget* parent)
    : QWidget(parent) {
  myHeader = new TaskHeader(QIcon(icon), title, expandable, this);
  init(true);
}

void ActionGroup::init(bool header) {
  m_foldStep = 0;
  m_foldDelta = 0;
  m_tempHeight = 0;
  m_foldDirection = 1;
  m_bExpanded = true;
  auto* panel = qobject_cast<ActionPanel*>(parentWidget());
  myScheme = panel && panel->myScheme ? panel->myScheme : ActionPanelScheme::defaultScheme();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(myHeader);
  myGroup = MakeBody(this);
  layout->addWidget(myGroup);
  myDummy = new QWidget(this);
  myDummy->setBackgroundRole(QPalette::Base);
  myDummy->setAutoFillBackground(true);
  layout->addWidget(myDummy);
  myDummy->hide();

  m_foldTimer = new QTimer(this);
  m_foldTimer->setSingleShot(true);
  connect(m_foldTimer, &QTimer::timeout, this, &ActionGroup::animationStep);
  connect(myHeader, &TaskHeader::activated, this, &ActionGroup::showHide);

  myHeader->setScheme(myScheme);
  myHeader->setVisible(header);
  m_fullHeight = headerHeight();
  if (panel) {
    connect(this, &ActionGroup::sigHeight, panel, &ActionPanel::sigUpdataSize);
    connect(this, &ActionGroup::sigHide, panel, &ActionPanel::sigHideAll);
  }
}

ActionLabel* ActionGroup::addAction(QAction* action, bool addToLayout, bool addStretch) {
  if (!action) return nullptr;
  return addActionLabel(new ActionLabel(action, this), addToLayout, addStretch);
}

ActionLabel* ActionGroup::addActionLabel(ActionLabel* label, bool addToLayout, bool addStretch) {
  if (!label) return nullptr;
  if (addToLayout) place(label, addStretch);
  return label;
}

bool ActionGroup::addWidget(QWidget* widget, bool addToLayout, bool addStretch) {
  if (!widget) return false;
  m_fullHeight += LaidOutHeight(widget);
  if (addToLayout) place(widget, addStretch);
  return true;
}

void ActionGroup::place(QWidget* widget, bool addStretch) {
  if (!addStretch) {
    groupLayout()->addWidget(widget);
    return;
  }
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(widget);
  row->addStretch();
  groupLayout()->addLayout(row);
}

QBoxLayout* ActionGroup::groupLayout() { return static_cast<QBoxLayout*>(myGroup->layout()); }

void ActionGroup::setScheme(ActionPanelScheme* scheme) {
  if (!scheme) return;
  const int before = headerHeight();
  myScheme = scheme;
  myHeader->setScheme(scheme);
  // The full height keeps counting the header as it now is.
  m_fullHeight += headerHeight() - before;
  update();
}

bool ActionGroup::isExpandable() const { return myHeader->isExpandable(); }
bool ActionGroup::hasHeader() const { return !myHeader->isHidden(); }
QString ActionGroup::headerText() const { return myHeader->title(); }

void ActionGroup::setExpandable(bool expandable) { myHeader->setExpandable(expandable); }

void ActionGroup::setHeader(bool enable) {
  if (enable == hasHeader()) return;
  const int before = headerHeight();
  myHeader->setVisible(enable);
  m_fullHeight += headerHeight() - before;
}

void ActionGroup::setHeaderText(const QString& title) { myHeader->setTitle(title); }

int ActionGroup::headerHeight() const { return hasHeader() ? myHeader->height() : 0; }

QSize ActionGroup::minimumSizeHint() const { return QSize(100, headerHeight()); }

void ActionGroup::showHide() {
  if (isAnimating()) return;
  emit sigHide();
  m_bExpanded = !m_bExpanded;
  emit sigHeight();
  if (!isExpandable()) {
    // A header without a fold arrow cannot reopen its group by animation: after another
    // group's click closed it, its own click shows it again at once.
    if (m_bExpanded && myGroup->isHidden()) endUnfold();
    return;
  }
  startAnimation(myGroup->isHidden() ? 1 : -1);
}

void ActionGroup::OnlyShowHeader() {
  m_bExpanded = false;
  m_foldDirection = 1;  // a fold or unfold under way ends in endFold
  m_tempHeight = 0;
  const int steps = myScheme->groupFoldSteps;
  m_foldDelta = steps > 0 ? (m_fullHeight - headerHeight()) / steps : 0;
  endFold();
}

// Folding (direction -1) or unfolding (1) runs the scheme's steps, one per delay; the
// placeholder stands in for the body and changes its height by a step each time.
void ActionGroup::startAnimation(int direction) {
  const int steps = myScheme->groupFoldSteps;
  if (steps <= 0) {  // no steps: at once, and no division by them
    direction < 0 ? endFold() : endUnfold();
    return;
  }
  const double body = qMax(0.0, m_fullHeight - headerHeight());
  m_foldStep = steps;
  m_foldDirection = direction;
  m_tempHeight = direction < 0 ? body : 0;
  m_foldDelta = body / steps;
  myGroup->hide();
  myDummy->setFixedHeight(int(m_tempHeight));
  myDummy->show();
  setFixedHeight(headerHeight() + int(m_tempHeight));
  m_foldTimer->start(myScheme->groupFoldDelay);
}

void ActionGroup::animationStep() {
  if (--m_foldStep <= 0) {
    m_foldDirection < 0 ? endFold() : endUnfold();
    return;
  }
  m_tempHeight = qMax(0.0, m_tempHeight + m_foldDirection * m_foldDelta);
  myDummy->setFixedHeight(int(m_tempHeight));
  setFixedHeight(headerHeight() + int(m_tempHeight));
  m_foldTimer->start(myScheme->groupFoldDelay);
}

void ActionGroup::processHide() { animationStep(); }

void ActionGroup::processShow() { animationStep(); }

void ActionGroup::endFold() {
  m_foldTimer->stop();
  m_foldStep = 0;
  myGroup->hide();
  myDummy->setFixedHeight(0);
  myDummy->hide();
  myHeader->setFold(true);
  setFixedHeight(headerHeight());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ActionGroup::endUnfold() {
  m_foldTimer->stop();
  m_foldStep = 0;
  myDummy->hide();
  myGroup->show();
  myHeader->setFold(false);
  setFixedHeight(int(m_fullHeight));
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
}

void ActionGroup::paintEvent(QPaintEvent*) {
  // A thin frame around the body, in the palette's colour.
  if (myGroup->isHidden() && myDummy->isHidden()) return;
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  const int top = hasHeader() ? myHeader->geometry().bottom() : 0;
  p.drawRect(QRect(0, top, width() - 1, height() - top - 1));
}

}  // namespace QSint
