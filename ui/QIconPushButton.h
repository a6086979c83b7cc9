#pragma once
// A push button laid out as an icon followed by its text, each in a label of its own, so that
// the icon keeps its size beside a text of any font.
#include <QIcon>
#include <QPushButton>
#include <QString>

#include "jxcore_export.h"

class QHBoxLayout;
class QLabel;

class JXCORE_EXPORT QIconPushButton : public QPushButton {
  Q_OBJECT

 public:
  QIconPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
  explicit QIconPushButton(const QString& text, QWidget* parent = nullptr);
  explicit QIconPushButton(QWidget* parent = nullptr);

  // These hide QPushButton's own: the labels show the icon and the text.
  // The icon is a square of nine tenths of the button's current height.
  void setIcon(const QIcon& icon);
  // An empty text hides the text label.
  void setText(const QString& text);
  void setFont(const QFont& font);
  // Bold text; a factor above 1 also enlarges it.
  void setBoldText(float factor);
  // Fixes the width at the icon's plus the text's.
  void FitWidthToText();

  QLabel* IconLabel() const { return m_pIcon; }
  QLabel* TextLabel() const { return m_pText; }

 Q_SIGNALS:
  void mouseEnter();
  void mouseLeave();

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Construct();

  QHBoxLayout* m_pLayout = nullptr;
  QLabel* m_pIcon = nullptr;
  QLabel* m_pText = nullptr;
};
