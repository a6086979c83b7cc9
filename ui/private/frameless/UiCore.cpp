#include "UiCore.h"

#include <string>

#include "AppFolders.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "CQtSkin.h"

namespace jxui {

QString Tr(const char* english) { return Tr(QString::fromUtf8(english)); }

QString Tr(const QString& english) {
  const std::wstring w = english.toStdWString();
  const wchar_t* t = gMultiLanguage.TranslateString(w.c_str());
  return t ? QString::fromWCharArray(t) : english;
}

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
