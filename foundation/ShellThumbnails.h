#pragma once
// Thumbnails of files as the desktop shows them.
#include <QPixmap>

#include "jxcore_export.h"

// The file's thumbnail (at most 128 x 96, aspect kept): the desktop's thumbnail cache when it
// holds a current one, else the picture itself scaled. The caller owns the new pixmap; null
// when there is no thumbnail.
JXCORE_EXPORT QPixmap* GetFileShellThumbQPixmap(const wchar_t* path);
// The same into pixmap; true on success, the pixmap unchanged otherwise.
JXCORE_EXPORT bool GetFileShellThumbQPixmap(const wchar_t* path, QPixmap& pixmap);
