#include "PictureLoaders.h"

#include <QFile>
#include <QFileInfo>
#include <QSize>

#include "TextFormat.h"

namespace {
QString Name(const char* name) {
  QString n = QString::fromUtf8(name ? name : "");
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return n;
}
}  // namespace

bool JXCore_LoadQIcon(QIcon& icon, const char* name) {
  // Qt would add a missing file as an entry that draws nothing, and the icon would no longer
  // count as null.
  const QString file = Name(name);
  if (QFileInfo::exists(file)) icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
  return !icon.isNull();
}

bool JXCore_LoadQImage(QImage& image, const char* name) { return image.load(Name(name)); }

bool JXCore_LoadQPixmap(QPixmap& pixmap, const char* name) {
  return pixmap.load(Name(name), nullptr, Qt::AutoColor);
}

QPixmap& JXCore_LoadQPixmapRes(QPixmap& pixmap, const char* name) {
  JXCore_LoadQPixmap(pixmap, name);
  return pixmap;
}

bool JXCore_LoadQPixmapSVG(QPixmap& pixmap, const char* name, int32_t width, int32_t height) {
  const QIcon icon(Name(name));
  pixmap = icon.pixmap(QSize(width, height), QIcon::Normal, QIcon::Off);
  return true;
}

bool LoadColorSVG(QPixmap& pixmap, const QString& fileName, const QString& colorText,
                  const QColor& newColor) {
  QString path = fileName;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(file.readAll());
  file.close();
  if (!colorText.isEmpty()) text.replace(colorText, rgb2HexStr(newColor), Qt::CaseSensitive);
  // Back to UTF-8, the encoding it came in: text outside Latin-1 stays intact.
  return pixmap.loadFromData(text.toUtf8());
}
