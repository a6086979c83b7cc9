#pragma once
// The frameless main window: a QMainWindow with its own QTitleBar (Minimise, Maximise,
// Close) that can also run application-modal with a result set by the subclass.
#include <QMainWindow>
#include <QString>

#include "QTitleBar.h"
#include "jxcore_export.h"

class QLayout;

class JXCORE_EXPORT ZWMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit ZWMainWindow(QWidget* parent = nullptr);
  ~ZWMainWindow() override;

  virtual bool setIcon(const QString& name);

  // Shows the window application-modal and waits for its close; returns m_bResult.
  bool exec(bool center);
  // Sizes, places and shows the window on the work area of the screen it lies on.
  void ShowCenter(float widthFactor, float heightFactor);
  void ShowMaxAvailable();
  // Installs the layout on the central widget, below the title bar.
  void setLayout(QLayout* layout);

  QTitleBar* TitleBar() const { return m_pTitleBar; }

 Q_SIGNALS:
  void CloseWindow();

 public Q_SLOTS:
  void onButtonMinClicked();
  void onButtonRestoreClicked();
  void onButtonMaxClicked();
  void onButtonCloseClicked();

 protected:
  void initTitleBar();
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  QScreen* currentScreen() const;

 public:
  QTitleBar* m_pTitleBar = nullptr;
  bool m_bResult = false;

 protected:
  bool m_bBorder = false;
};
