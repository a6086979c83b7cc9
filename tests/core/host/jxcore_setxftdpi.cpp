// Sets the X server's resource database to "Xft.dpi: <value>" (what a desktop's settings
// daemon does), so the core tests can check that the DPI probe prefers it to the screen size.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jxcore_setxftdpi <dpi>\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 1;
  const std::string resources = std::string("Xft.dpi:\t") + argv[1] + "\n";
  XChangeProperty(dpy, DefaultRootWindow(dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.c_str()),
                  static_cast<int>(resources.size()));
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return 0;
}
