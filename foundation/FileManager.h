#pragma once
// Showing a file in the desktop's file manager.
#include "jxcore_export.h"

// Opens the file manager on the file's folder with the file selected. A folder is opened
// itself; a file that does not exist opens the folder that would hold it. True on success.
JXCORE_EXPORT bool OpenFolderAndSelectFile(const wchar_t* path);
