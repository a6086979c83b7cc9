#pragma once
// Thumbnails of files as the desktop shows them.
#include <QImage>
#include <QPixmap>
#include <cstdint>

#include "jxcore_export.h"

// The file's thumbnail (at most 128 x 96, aspect kept): the desktop's thumbnail cache when it
// holds a current one, else the picture itself scaled. The caller owns the new pixmap; null
// when there is no thumbnail.
JXCORE_EXPORT QPixmap* GetFileShellThumbQPixmap(const wchar_t* path);
// The same into pixmap; true on success, the pixmap unchanged otherwise.
JXCORE_EXPORT bool GetFileShellThumbQPixmap(const wchar_t* path, QPixmap& pixmap);
// The library's own: the thumbnail as an image (the bitmap of the pixmap overloads); width and
// height receive the requested size (128 and 96).
bool GetShellThumbHBitmap(const wchar_t* path, QImage& image, uint32_t* width, uint32_t* height);
