#include "ThumbnailCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

namespace jxplatform {

QImage CachedThumbnail(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile()) return QImage();
  const QByteArray uri = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded();
  const QString name =
      QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
      QStringLiteral(".png");
  const QString cache =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/thumbnails/";
  const QString mtime = QString::number(file.lastModified().toSecsSinceEpoch());
  for (const char* size : {"normal", "large", "x-large", "xx-large"}) {
    // The keys hold "::", which QImageReader::text() cannot look up: read the image first.
    QImageReader reader(cache + QLatin1String(size) + QLatin1Char('/') + name, "png");
    if (!reader.canRead()) continue;
    QImage image = reader.read();
    if (image.isNull() || image.text(QStringLiteral("Thumb::MTime")) != mtime) continue;
    const QString thumbUri = image.text(QStringLiteral("Thumb::URI"));
    if (!thumbUri.isEmpty() && thumbUri != QString::fromUtf8(uri)) continue;
    return image;
  }
  return QImage();
}

}  // namespace jxplatform
