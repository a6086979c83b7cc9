#pragma once
// The desktop's thumbnail cache, as the freedesktop thumbnail specification lays it out:
// $XDG_CACHE_HOME/thumbnails/<size>/<MD5 of the file's URI>.png, each entry a PNG that names
// the file's URI and modification time in its text chunks.
#include <QImage>
#include <QString>

namespace jxplatform {

// The cached thumbnail of an existing file when one is current (made for the file's present
// modification time and, when the entry names one, for its URI), trying the sizes "normal",
// "large", "x-large" and "xx-large" in turn; a null image otherwise.
QImage CachedThumbnail(const QString& path);

}  // namespace jxplatform
