#pragma once
// The desktop's logical resolution before any QGuiApplication exists.

namespace jxplatform {

// Horizontal dots per inch of the desktop: $QT_FONT_DPI when it holds a positive number, else
// the X server's Xft.dpi resource or its screen's physical size when $DISPLAY is set, else 96.
// Never creates a QGuiApplication; safe to call while the library loads.
int ProbeLogicalDpi();

}  // namespace jxplatform
