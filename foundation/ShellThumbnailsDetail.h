#pragma once
// Internal: the thumbnail behind the pixmap overloads of ShellThumbnails.h. Not exported, never
// installed.
#include <QImage>
#include <cstdint>

// The thumbnail as an image (the bitmap of the pixmap overloads); width and
// height receive the requested size (128 and 96).
bool GetShellThumbHBitmap(const wchar_t* path, QImage& image, uint32_t* width, uint32_t* height);
