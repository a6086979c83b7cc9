#pragma once
// Window messages of the version check, as posted QEvents: from any thread, the event reaches
// the window named by a handle on the GUI thread, or nobody when that window is gone.
#include <QEvent>

#include "NativeWindow.h"

namespace jxupdate {

// Hands the message to the relay, which lives on the application's thread. There the handle is
// looked up again; when it still names a window of this process, an event of the type is
// posted to it, else the message is dropped. Nothing happens without an application object.
void PostWindowMessage(HWND window, QEvent::Type type);

}  // namespace jxupdate
