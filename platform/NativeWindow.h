#pragma once
// A host's native window handle and the few things the library does with one.
// On this platform the handle carries the WId of a top-level window. A window of a Qt
// host in the same process is found again with QWidget::find and can be disabled,
// enabled and activated; a window of another process can only be a transient parent.
#include <cstdint>

#include "PlatformTypes.h"

class QWidget;

namespace jxplatform {

// The handle of the widget's window; creates the native window when it has none yet.
// Null for a null widget.
HWND WindowHandle(QWidget* widget);

// The Qt widget of this process that owns the handle, or null (null or foreign handle).
QWidget* FindWindowWidget(HWND window);

// Enables or disables the window; false when the handle names no window of this process.
bool EnableNativeWindow(HWND window, bool enable);

// Makes `parent` the transient parent of the widget's window (stacking and placement
// follow it). A foreign window is wrapped where the windowing system allows it.
void SetTransientParent(QWidget* widget, HWND parent);

// The active window of this process (null when none is active; a hidden window never is).
HWND ActiveNativeWindow();

// Raises and activates a window of this process; false for a foreign or null handle.
bool ActivateNativeWindow(HWND window);

// The style bits a window would carry on the system the library's interface comes from. They
// have no effect here; each window keeps a record of them, on its widget when it is a window
// of this process (so the record goes with the window), else in a table keyed by the handle.
enum class WindowStyleKind { Style, ExStyle };

// new = (old & ~remove) | add; false when that changes nothing or the handle is null.
bool ModifyWindowStyle(HWND window, WindowStyleKind kind, uint32_t remove, uint32_t add);
// The recorded bits (0 for a window never changed).
uint32_t WindowStyle(HWND window, WindowStyleKind kind);

// Hands a drag that began with a mouse press on the window to the windowing system, which is
// what moves a frameless window under a window manager. False where the system cannot take
// it: the caller then moves the window itself as the mouse moves.
bool StartSystemMove(QWidget* window);

}  // namespace jxplatform
