#include "ShellThumbnails.h"
#include "ShellThumbnailsDetail.h"

#include <QFileInfo>
#include <QImageReader>

#include "QFileLayer.h"
#include "ThumbnailCache.h"

namespace {

constexpr int kThumbWidth = 128;
constexpr int kThumbHeight = 96;

QImage ScaledPicture(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kThumbWidth || size.height() > kThumbHeight))
    reader.setScaledSize(size.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio));
  return reader.read();
}

}  // namespace

bool GetShellThumbHBitmap(const wchar_t* path, QImage& image, uint32_t* width, uint32_t* height) {
  const QFileInfo file(WidePathToQString(path));
  if (!file.isFile()) return false;
  QImage thumb = jxplatform::CachedThumbnail(file.absoluteFilePath());
  if (thumb.isNull()) thumb = ScaledPicture(file.absoluteFilePath());
  if (thumb.isNull()) return false;
  if (thumb.width() > kThumbWidth || thumb.height() > kThumbHeight)
    thumb = thumb.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  image = thumb;
  if (width) *width = kThumbWidth;
  if (height) *height = kThumbHeight;
  return true;
}

bool GetFileShellThumbQPixmap(const wchar_t* path, QPixmap& pixmap) {
  QImage image;
  if (!GetShellThumbHBitmap(path, image, nullptr, nullptr)) return false;
  // Like the bitmap it stands in for: no alpha channel.
  QPixmap converted = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
  if (converted.isNull()) return false;
  pixmap = converted;
  return true;
}

QPixmap* GetFileShellThumbQPixmap(const wchar_t* path) {
  QPixmap pixmap;
  if (!GetFileShellThumbQPixmap(path, pixmap)) return nullptr;
  return new QPixmap(pixmap);
}
