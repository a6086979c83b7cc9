#include "QTabPage.h"

void QTabPage::LoadSetting() {}

void QTabPage::SaveSetting() {}

void QTabPage::OnDefault() {
  LoadSetting();
  SaveSetting();
  m_bModified = false;
  emit Signal_EnableApplyButton(false);
}

void QTabPage::SetModified() {
  m_bModified = true;
  emit Signal_EnableApplyButton(true);
}
