#pragma once
// The base of settings pages: a page loads and saves its settings, restores its defaults and
// tells its dialog when the Apply button should be enabled.
#include <QWidget>

#include "jxcore_export.h"

class JXCORE_EXPORT QTabPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // Both do nothing here; pages fill them.
  virtual void LoadSetting();
  virtual void SaveSetting();
  // Loads, then saves, then reports the page unmodified.
  virtual void OnDefault();
  // Reports the page modified (Apply enabled).
  virtual void SetModified();

  bool IsModified() const { return m_bModified; }

 Q_SIGNALS:
  void Signal_EnableApplyButton(bool enable);

 protected:
  bool m_bModified = false;
};
