#pragma once
// One action of an action group: a flat tool button with the action's icon and text.
#include <QToolButton>

#include <JXCore/jxcore_export.h>

class QAction;

namespace QSint {

class JXCORE_EXPORT ActionLabel : public QToolButton {
  Q_OBJECT

 public:
  explicit ActionLabel(QWidget* parent = nullptr);
  explicit ActionLabel(QAction* action, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  void init();
};

}  // namespace QSint
