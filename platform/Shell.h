#pragma once
// The desktop shell: starting programs, opening files and folders, and showing a file in the
// file manager. Every program the library starts goes through here.
#include <QString>

namespace jxplatform {

// Opens a file or folder with the desktop's default application; false when nothing could
// be started (or there is no QGuiApplication).
bool ShellOpenPath(const QString& path);

// Asks the file manager to show the file selected (org.freedesktop.FileManager1.ShowItems on
// the session bus). False when there is no session bus or no file manager answers in time.
bool ShowItemInFileManager(const QString& path, int timeoutMs = 5000);

// Starts an executable file with the parameters split like a command line (quotes group, no
// shell reads them), or opens anything else (a document, a folder) with the desktop's opener,
// which gets the absolute path as its only argument (so a name starting with "-" is never an
// option). The program runs in the working folder (empty: the current one). With wait the call
// returns when the program has ended, its output going to this process's. Returns whether the
// start succeeded.
bool ShellStart(const QString& file, const QString& parameters, const QString& workFolder,
                bool wait);

}  // namespace jxplatform
