#pragma once
// What the frameless windows and dialogs take from the application core (translated
// words, the skin's title-bar look, the application's icon, name and folders), and what
// the frameless windows share among themselves.
#include <QColor>
#include <QString>

class QLayout;
class QTitleBar;
class QWidget;

namespace jxui {

// The English text translated into the user-interface language (unchanged when the
// table has no entry).
QString Tr(const char* english);
QString Tr(const QString& english);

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

// Adds the thin native border style to the widget's window; true when the window now
// carries it (the frameless windows then paint their 1-pixel border line).
bool AddBorderStyle(QWidget* window);
// Paints that 1-pixel border line along the window's edge.
void PaintBorder(QWidget* window);

// What the frameless windows do for their title bar's Minimise, Restore and Maximise:
// a tool window hides instead of minimising; Maximise saves the geometry in the bar and
// fills the primary screen's work area grown by 3 pixels; Restore goes back to the saved
// geometry (nothing happens before the first Maximise).
void MinimiseWindow(QWidget* window);
void RestoreWindow(QWidget* window, QTitleBar* bar);
void MaximiseWindow(QWidget* window, QTitleBar* bar);

// Gives a window's content layout margins of half a title-bar height, with the bar's height
// added at the top, and raises the bar above the laid-out widgets.
void PlaceLayoutBelowTitleBar(QLayout* layout, QTitleBar* bar);

}  // namespace jxui
