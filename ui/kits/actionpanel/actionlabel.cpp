#include "actionlabel.h"

#include <QAction>

namespace QSint {

ActionLabel::ActionLabel(QWidget* parent) : QToolButton(parent) { init(); }

ActionLabel::ActionLabel(QAction* action, QWidget* parent) : QToolButton(parent) {
  init();
  setDefaultAction(action);
}

void ActionLabel::init() {
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize ActionLabel::sizeHint() const {
  const QSize s = QToolButton::sizeHint();
  return QSize(s.width() + 8, s.height() + 4);
}

QSize ActionLabel::minimumSizeHint() const { return sizeHint(); }

}  // namespace QSint
