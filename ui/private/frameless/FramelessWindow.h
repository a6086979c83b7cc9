#pragma once
// What the frameless windows (ZWDialog, ZWMainWindow) share: becoming frameless with the thin
// native border, the title bar and its wiring, the style sheet, the border painting and the
// geometry of minimise, restore and maximise.
#include <QObject>
#include <QRect>
#include <QString>

#include "QTitleBar.h"
#include "UiCore.h"

class QLayout;
class QScreen;
class QWidget;

namespace jxui {

// Adds the frameless hint (and `extra`) to the window's own flags, creates its native window
// and gives it the thin border style. True when the window carries the border, which
// PaintBorder then draws.
bool MakeFrameless(QWidget* window, Qt::WindowFlags extra = {});

// Gives the window the style sheet of every frameless window (disabled push buttons show grey)
// and keeps it and everything inside on the current skin: a window's own style sheet holds its
// children on the palette they had when it was applied, so a change of the application's
// palette applies the sheet again.
void ApplyFramelessStyleSheet(QWidget* window);

// The window's title bar at its top-left corner, with the given buttons and the application's
// icon. Its buttons call the window's onButtonMinClicked, onButtonRestoreClicked,
// onButtonMaxClicked and onButtonCloseClicked; Close with closeType.
template <class Window>
QTitleBar* AddTitleBar(Window* window, ButtonType buttons,
                       Qt::ConnectionType closeType = Qt::AutoConnection);

// Paints the 1-pixel border line along the window's edge.
void PaintBorder(QWidget* window);

// What the title bar's Minimise, Restore and Maximise do: a tool window hides instead of
// minimising; Maximise saves the geometry in the bar and covers the primary screen's work
// area grown by 3 pixels; Restore goes back to the saved geometry (nothing happens before the
// first Maximise).
void MinimiseWindow(QWidget* window);
void RestoreWindow(QWidget* window, QTitleBar* bar);
void MaximiseWindow(QWidget* window, QTitleBar* bar);

// The one rule by which a frameless window fills a screen: it covers the screen's work area,
// grown by `grow` pixels on every side, as a normal window (so that it stays resizable under a
// window manager). Nothing happens without a screen.
void CoverWorkArea(QWidget* window, QScreen* screen, int grow = 0);

// The geometry that centres a window on a work area (ZWDialog::Center, ZWMainWindow::ShowCenter):
// the factors' share of the area, never wider than 16:9 of its height, centred horizontally, a
// third of the free height above, counted from the area's origin.
QRect CenterRect(const QRect& area, float widthFactor, float heightFactor);

// Gives a window's content layout margins of half a title-bar height, with the bar's height
// added at the top, and raises the bar above the laid-out widgets.
void PlaceLayoutBelowTitleBar(QLayout* layout, QTitleBar* bar);

template <class Window>
QTitleBar* AddTitleBar(Window* window, ButtonType buttons, Qt::ConnectionType closeType) {
  auto* bar = new QTitleBar(window);
  bar->move(0, 0);
  bar->setButtonType(buttons);
  bar->setIcon(AppIconPath());
  QObject::connect(bar, &QTitleBar::signalButtonMinClicked, window, &Window::onButtonMinClicked);
  QObject::connect(bar, &QTitleBar::signalButtonRestoreClicked, window,
                   &Window::onButtonRestoreClicked);
  QObject::connect(bar, &QTitleBar::signalButtonMaxClicked, window, &Window::onButtonMaxClicked);
  QObject::connect(bar, &QTitleBar::signalButtonCloseClicked, window, &Window::onButtonCloseClicked,
                   closeType);
  return bar;
}

}  // namespace jxui
