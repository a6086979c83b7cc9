#pragma once
// The header of an action group: icon, title and (for an expandable group) a fold arrow. A
// left click or Space/Return on it emits activated().
#include <QFrame>
#include <QIcon>

#include <JXCore/jxcore_export.h>

class QLabel;

namespace QSint {

class ActionPanelScheme;

class JXCORE_EXPORT TaskHeader : public QFrame {
  Q_OBJECT

 public:
  TaskHeader(const QIcon& icon, const QString& title, bool expandable, QWidget* parent = nullptr);

  void setScheme(ActionPanelScheme* scheme);
  bool isExpandable() const { return m_expandable; }
  void setExpandable(bool expandable);
  QString title() const;
  void setTitle(const QString& title);
  void setIcon(const QIcon& icon);
  // Which arrow the header shows: folded (the group's body hidden) or not.
  void setFold(bool folded);
  bool isFolded() const { return m_folded; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void activated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect arrowRect() const;

  ActionPanelScheme* m_scheme;
  QLabel* m_iconLabel;
  QLabel* m_titleLabel;
  bool m_expandable;
  bool m_folded = false;
  bool m_over = false;
};

}  // namespace QSint
