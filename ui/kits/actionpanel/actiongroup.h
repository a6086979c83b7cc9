#pragma once
// A group of an action panel: a header that folds and unfolds the group's body with a short
// animation. In an ActionPanel the groups form an accordion: a click on any header closes every
// open group at once and unfolds the clicked one.
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <JXCore/jxcore_export.h>

class QAction;
class QBoxLayout;
class QFrame;
class QTimer;

namespace QSint {

class ActionLabel;
class ActionPanelScheme;
class TaskHeader;

class JXCORE_EXPORT ActionGroup : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool expandable READ isExpandable WRITE setExpandable)
  Q_PROPERTY(bool header READ hasHeader WRITE setHeader)
  Q_PROPERTY(QString headerText READ headerText WRITE setHeaderText)

 public:
  // A group without a header.
  explicit ActionGroup(QWidget* parent = nullptr);
  ActionGroup(const QString& title, bool expandable = true, QWidget* parent = nullptr);
  ActionGroup(const QPixmap& icon, const QString& title, bool expandable = true,
              QWidget* parent = nullptr);

  ActionLabel* addAction(QAction* action, bool addToLayout = true, bool addStretch = true);
  ActionLabel* addActionLabel(ActionLabel* label, bool addToLayout = true, bool addStretch = true);
  // The widget's height (as a layout gives it: its size hint within its limits) is added to
  // the group's full height.
  bool addWidget(QWidget* widget, bool addToLayout = true, bool addStretch = true);

  QBoxLayout* groupLayout();
  void setScheme(ActionPanelScheme* scheme);

  bool isExpandable() const;
  bool hasHeader() const;
  QString headerText() const;
  QSize minimumSizeHint() const override;

  // Shows only the header, at once, and clears the expanded flag.
  void OnlyShowHeader();

  // The header's height (0 without a header).
  int headerHeight() const;
  // Whether a fold or unfold animation is running.
  bool isAnimating() const { return m_foldStep > 0; }

  double m_fullHeight;  // the whole group's height when open: header plus added widgets
  bool m_bExpanded;     // toggled by every click on the header, cleared by OnlyShowHeader

 Q_SIGNALS:
  void sigHeight();
  void sigHide();

 public Q_SLOTS:
  // A click on the header (ignored while an animation runs).
  void showHide();
  void setExpandable(bool expandable = true);
  void setHeader(bool enable = true);
  void setHeaderText(const QString& title);

 protected Q_SLOTS:
  void processHide();
  void processShow();

 protected:
  void init(bool header);
  void paintEvent(QPaintEvent* event) override;

  double m_foldStep;
  double m_foldDelta;
  double m_tempHeight;
  int m_foldDirection;

  TaskHeader* myHeader;
  QFrame* myGroup;   // the body
  QWidget* myDummy;  // stands in for the body while it folds or unfolds
  ActionPanelScheme* myScheme;

 private:
  void place(QWidget* widget, bool addStretch);  // into the group layout, in a row with a stretch
  void startAnimation(int direction);
  void animationStep();
  void endFold();
  void endUnfold();

  QTimer* m_foldTimer;
};

}  // namespace QSint
