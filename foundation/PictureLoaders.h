#pragma once
// One-call loaders of icons, images and pixmaps from files or compiled-in resources
// (":/res/..."). Names are UTF-8 text; a null name counts as empty. Nothing is cached.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>

#include "jxcore_export.h"

// Adds the file to the icon; true when the icon is not null afterwards.
JXCORE_EXPORT bool JXCore_LoadQIcon(QIcon& icon, const char* name);
JXCORE_EXPORT bool JXCore_LoadQImage(QImage& image, const char* name);
JXCORE_EXPORT bool JXCore_LoadQPixmap(QPixmap& pixmap, const char* name);
// Loads as JXCore_LoadQPixmap and returns the pixmap, whatever the outcome.
JXCORE_EXPORT QPixmap& JXCore_LoadQPixmapRes(QPixmap& pixmap, const char* name);
// The picture rendered through an icon at width x height; always true (a missing file gives a
// null pixmap).
JXCORE_EXPORT bool JXCore_LoadQPixmapSVG(QPixmap& pixmap, const char* name, int32_t width,
                                         int32_t height);
// Loads a one-colour SVG picture with every occurrence of colorText (case-sensitive) replaced
// by newColor as "#rrggbb". False when the file cannot be read (the pixmap is then unchanged).
JXCORE_EXPORT bool LoadColorSVG(QPixmap& pixmap, const QString& fileName, const QString& colorText,
                                const QColor& newColor);
