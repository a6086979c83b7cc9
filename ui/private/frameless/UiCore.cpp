#include "UiCore.h"

#include "AppFolders.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "CQtSkin.h"

namespace jxui {

QColor SkinWindowColor() {
  // Before the first skin change the colour is invalid: use the default (dark) skin's.
  return gQtSkin.m_WindowColor.isValid() ? gQtSkin.m_WindowColor : QColor(45, 45, 48);
}

QString SkinTitleBarStyleSheet() { return gQtSkin.GetStyleSheet(); }

QString AppIconPath() { return gJXCore.m_qAppIcon; }

QString AppNameTr() { return gJXCore.m_qAppNameTr; }

bool LanguageIsChinese() { return gMultiLanguage.CmpLanguage(L"Chinese", false); }

QString ModuleFolder() { return QString::fromWCharArray(gJXCore.m_ModuleFolder.c_str()); }

QString LastOpenFolder() { return GetLastOpenFolder(); }

void SetLastOpenFolder(const QString& folder) { ::SetLastOpenFolder(folder); }

}  // namespace jxui
