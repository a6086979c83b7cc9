#pragma once
// A label that reports clicks and double-clicks, accepts dropped files (once the host turns
// drops on with setAcceptDrops) and can carry a close button in its top-right corner while it
// shows a picture.
#include <QLabel>
#include <QPixmap>
#include <QString>

#include "jxcore_export.h"

class QPushButton;

class JXCORE_EXPORT QDClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit QDClickLabel(QWidget* parent = nullptr);

  // Click handling: clicked() on a release and the pointing hand while the mouse is over.
  void EnableClicked(bool enable);
  // Creates the close button, shown only while the label holds a picture. The host connects it.
  void EnableCloseBT();
  // Shows or hides the close button for what the label holds now.
  void UpdateState();
  void setPixmapKeepAspect(const QPixmap& pixmap);
  QPushButton* CloseButton() const { return m_pCloseBT; }

  void mouseDoubleClickEvent(QMouseEvent* event) override;

 Q_SIGNALS:
  void SignalLabelClick();  // a double-click, whether click handling is on or not
  void clicked();
  void SignalDropFile(QString path);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool HoldsPixmap() const;

  QPushButton* m_pCloseBT = nullptr;  // a child of the label once created
  bool m_bClickEnabled = false;
  int m_nCloseSize = 24;
};
