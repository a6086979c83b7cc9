#pragma once
// A vertical panel of action groups that behaves as an accordion (one open group at a time)
// and keeps the total height its groups need, for the host to size the panel by.
#include <QFrame>
#include <QPixmap>
#include <QString>

#include <JXCore/jxcore_export.h>

namespace QSint {

class ActionGroup;
class ActionPanelScheme;

class JXCORE_EXPORT ActionPanel : public QFrame {
  Q_OBJECT

 public:
  explicit ActionPanel(QWidget* parent = nullptr);

  virtual void setScheme(ActionPanelScheme* scheme);

  // Adds a widget (a group made elsewhere, for example) above the stretch, if there is one.
  void addWidget(QWidget* widget);
  void addStretch(int stretch = 0);
  void removeStretch();

  ActionGroup* createGroup();
  ActionGroup* createGroup(const QString& title, bool expandable = true);
  ActionGroup* createGroup(const QPixmap& icon, const QString& title, bool expandable = true);

  QSize minimumSizeHint() const override;

  int m_TotalHeight;  // the height the groups need: open ones in full, closed ones' headers

 Q_SIGNALS:
  void sigUpdataSize();
  void sigHideAll();

 public Q_SLOTS:
  // Recomputes the total height.
  void UpdataSize();
  // Closes every open group at once.
  void UpdataHideAll();

 protected:
  ActionGroup* adopt(ActionGroup* group);
  friend class ActionGroup;  // a group made on a panel takes the panel's scheme

  ActionPanelScheme* myScheme;
  QWidget* mySpacer;
};

}  // namespace QSint
