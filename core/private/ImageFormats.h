#pragma once
// The formats Qt's image reader supports, found without loading the image plug-ins.
#include <QStringList>

namespace jxcore {

// What QImageReader::supportedImageFormats() answers (sorted, each once): Qt's built-in formats
// and the keys that every image plug-in Qt would load declares in its metadata, read with
// QPluginLoader::metaData(), which does not load the plug-in. Asking QImageReader loads every
// plug-in and the libraries it needs, which costs the start-up of a host more than the rest of
// loading this library. A plug-in that declares a format it cannot read would be listed here
// and not by Qt; the plug-ins Qt ships read every format they declare.
QStringList SupportedImageFormats();

}  // namespace jxcore
