#pragma once
// The desktop shell: opening files and folders, and showing a file in the file manager.
#include <QString>

#include "jxcore_export.h"

namespace jxplatform {

// Opens a file or folder with the desktop's default application; false when nothing could
// be started (or there is no QGuiApplication).
JXCORE_EXPORT bool ShellOpenPath(const QString& path);

// Asks the file manager to show the file selected (org.freedesktop.FileManager1.ShowItems on
// the session bus). False when there is no session bus or no file manager answers in time.
JXCORE_EXPORT bool ShowItemInFileManager(const QString& path, int timeoutMs = 5000);

}  // namespace jxplatform
