#pragma once
// The frameless dialog: a QDialog that draws its own QTitleBar along its top edge,
// runs modally over a host's native window, centres on the work area, fills the work
// area when maximised and can collapse its lower part.
#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include "PlatformTypes.h"
#include "QTitleBar.h"
#include "jxcore_export.h"

class QLayout;

class JXCORE_EXPORT ZWDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ZWDialog(QWidget* parent = nullptr);
  ~ZWDialog() override;

  // What the title bar's Close does; closes the dialog (a close rejects it).
  virtual void OnClose();
  virtual bool setIcon(const QString& name);

  // Modal run over a host window, which is disabled meanwhile and is the dialog's
  // transient parent. Returns the exec() result.
  int DoModal(HWND parent);
  // Modal run without a native parent; true when accepted.
  bool Show();
  // Sizes and places the dialog on the primary screen's work area.
  void Center(float widthFactor, float heightFactor);
  // Shows the dialog over the whole work area of the primary screen.
  void ShowMaxAvailable();
  // Installs the content layout below the title bar (hides QWidget::setLayout).
  void setLayout(QLayout* layout);
  void setButtonType(ButtonType type);

  void SetExpandButton(QWidget* marker);
  void ShowExpand();
  void HideExpand();
  void ToggleExpand();
  bool IsExpanded() const { return m_bExpanded; }

  HWND NativeParent() const { return m_hParent; }
  QTitleBar* TitleBar() const { return m_pTitleBar; }

 Q_SIGNALS:
  void setTitle(QString text);

 public Q_SLOTS:
  void onSetTitle(QString text);
  void onButtonMinClicked();
  void onButtonRestoreClicked();
  void onButtonMaxClicked();
  void onButtonCloseClicked();

 protected:
  void initTitleBar();
  // Moves fixed-position form widgets down so that none lies under the title bar.
  void KeepFormBelowTitleBar();
  void paintEvent(QPaintEvent* event) override;

 public:
  QTitleBar* m_pTitleBar = nullptr;

 protected:
  bool m_bExpanded = false;
  HWND m_hParent;
  QSize m_FullSize;
  QWidget* m_pExpandMarker = nullptr;
  bool m_bBorder = false;
};

// Shows any widget over the whole work area of the primary screen (a normal window the
// size of the work area, so it stays resizable under a window manager).
JXCORE_EXPORT void ShowMaxAvailable(QWidget* widget);
