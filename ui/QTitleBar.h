#pragma once
// The caption the frameless windows draw themselves: icon, title (optionally rolling)
// and the Minimise, Restore, Maximise and Close buttons on the skin's window colour.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "jxcore_export.h"

class QLabel;
class QPushButton;

// Which of the first three buttons a frameless window shows (Close always shows).
enum ButtonType : int {
  MIN_BUTTON = 0,         // Minimise and Close
  MIN_MAX_BUTTON = 1,     // Minimise, Maximise and Close (Restore while maximised)
  ONLY_CLOSE_BUTTON = 2,  // Close only
};

class JXCORE_EXPORT QTitleBar : public QWidget {
  Q_OBJECT

 public:
  explicit QTitleBar(QWidget* parent = nullptr);
  ~QTitleBar() override;

  // Title label, rolling text and, with a parent, the parent's window title.
  void setText(const QString& text);
  // Starts the rolling title (one character less every 200 ms, then again in full).
  void setTitleRoll();
  // A name starting with ":" is a resource path, anything else an icon under :/res/Icon/.
  bool setIcon(const QString& name);
  void setButtonType(ButtonType type);
  ButtonType buttonType() const { return m_buttonType; }
  void setBackgroundColor(int r, int g, int b);
  void setTitleWidth(int width);
  void saveRestoreInfo(const QPoint& pos, const QSize& size);
  void getRestoreInfo(QPoint& pos, QSize& size) const;

  int titleHeight() const { return m_height; }
  QString titleText() const { return m_rollText; }

 Q_SIGNALS:
  void signalButtonMinClicked();
  void signalButtonRestoreClicked();
  void signalButtonMaxClicked();
  void signalButtonCloseClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void onButtonMinClicked();
  void onButtonRestoreClicked();
  void onButtonMaxClicked();
  void onButtonCloseClicked();
  void onRollTitle();

 private:
  void initControl();
  void initConnections();
  void LoadCSS();

  QLabel* m_pIcon = nullptr;
  QLabel* m_pTitleContent = nullptr;
  QPushButton* m_pButtonMin = nullptr;
  QPushButton* m_pButtonRestore = nullptr;
  QPushButton* m_pButtonMax = nullptr;
  QPushButton* m_pButtonClose = nullptr;
  int m_height = 0;
  QColor m_colorBackground;
  int m_iconSize = 0;
  QPoint m_restorePos;
  QSize m_restoreSize;
  bool m_isPressed = false;
  QPoint m_startMovePos;
  QTimer m_titleRollTimer;
  QString m_rollText;
  ButtonType m_buttonType = MIN_MAX_BUTTON;
  int m_rollPos = 0;            // each bar rolls its own title
  bool m_bSkinPending = false;  // built before any skin was applied
  bool m_bColorChosen = false;  // the owner set the colour: the first skin leaves it
};
