#pragma once
// Enter and Escape pressed on a button inside an editor belong to the view that holds the
// editor (they end the edit), not to the button.
#include <QEvent>
#include <QKeyEvent>

namespace jxkit {

inline bool SwallowViewKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Escape && key != Qt::Key_Enter && key != Qt::Key_Return) return false;
  event->ignore();
  return true;
}

}  // namespace jxkit
