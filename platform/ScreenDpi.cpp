#include "ScreenDpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace jxplatform {
namespace {

int PositiveNumber(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || !(value > 0) || value > 10000) return 0;
  return static_cast<int>(std::lround(value));
}

int ProbeX11(const char* display) {
  Display* dpy = XOpenDisplay(display);
  if (!dpy) return 0;
  int dpi = 0;
  if (const char* resources = XResourceManagerString(dpy)) {
    XrmInitialize();
    if (XrmDatabase db = XrmGetStringDatabase(resources)) {
      char* type = nullptr;
      XrmValue value;
      if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = PositiveNumber(value.addr);
      XrmDestroyDatabase(db);
    }
  }
  if (dpi <= 0) {
    const int screen = DefaultScreen(dpy);
    const int mm = DisplayWidthMM(dpy, screen);
    if (mm > 0) dpi = static_cast<int>(std::lround(DisplayWidth(dpy, screen) * 25.4 / mm));
  }
  XCloseDisplay(dpy);
  return dpi;
}

}  // namespace

int ProbeLogicalDpi() {
  if (int dpi = PositiveNumber(std::getenv("QT_FONT_DPI")); dpi > 0) return dpi;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    if (int dpi = ProbeX11(display); dpi > 0) return dpi;
  }
  return 96;
}

}  // namespace jxplatform
