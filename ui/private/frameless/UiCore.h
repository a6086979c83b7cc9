#pragma once
// What the frameless windows and dialogs take from the application core: translated words,
// the skin's title-bar look, the application's icon, name and folders.
#include <QColor>
#include <QString>

#include "Translate.h"

namespace jxui {

// The core's one translation helper (the English text in the user-interface language).
using jxcore::Tr;

// The skin's window colour and title-bar style sheet, as they are right now.
QColor SkinWindowColor();
QString SkinTitleBarStyleSheet();

// The core's application icon path and translated application name.
QString AppIconPath();
QString AppNameTr();

// Whether the user-interface language is one of the Chinese ones.
bool LanguageIsChinese();

// The host program's folder, without a trailing separator.
QString ModuleFolder();

// The application's last opened folder, and storing a new one (saved in the settings).
QString LastOpenFolder();
void SetLastOpenFolder(const QString& folder);

}  // namespace jxui
