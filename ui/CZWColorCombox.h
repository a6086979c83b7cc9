#pragma once
// A tool button with a drop-down colour board: "Automatic", 48 fixed colours in 6 rows of 8 and
// "Other" for the colour dialog. The button's face shows the current colour as a bar, and every
// choice is reported with sigColorChanged. One of the picture tools (text and frame colours);
// it needs only the core, so it sits beside the other widgets.
#include <QColor>
#include <QIcon>
#include <QString>
#include <QToolButton>

#include "jxcore_export.h"

class QMenu;

class JXCORE_EXPORT CZWColorCombox : public QToolButton {
  Q_OBJECT

 public:
  explicit CZWColorCombox(QWidget* parent = nullptr);

  // Sets the current colour; no repaint and no signal (the next paint shows it).
  void SetColor(const QColor& color);
  QColor Color() const { return m_CurColor; }
  // The button's icon: the picture at imagePath above a bar of the colour.
  void setButtonIcon(const QString& imagePath, const QColor& color);

  // A 24 x 24 square of the colour.
  static QIcon createColorIcon(const QColor& color);
  // A 16 x 16 picture with a 4-pixel bar of the colour below it.
  static QIcon createColorToolButtonIcon(const QString& imagePath, const QColor& color);
  // A colour board owned by the button: "Automatic" and the swatches call colorSlot, "Other"
  // calls otherSlot, both slots of the button given as SLOT(...). The constructor gives the
  // button's own menu the board of OnColorChanged() and OnShowColorBoard().
  QMenu* createColorMenu(const char* colorSlot, const char* otherSlot);

 Q_SIGNALS:
  void sigColorChanged(QColor color);

 public Q_SLOTS:
  // A board entry (the sender) was chosen.
  void OnColorChanged();
  // "Other": the colour dialog.
  void OnShowColorBoard();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_CurColor;
};
