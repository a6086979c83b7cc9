#pragma once
// Writes entries of the desktop's thumbnail cache as a desktop does, for the thumbnail tests.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

namespace jxtest {

// One PNG tEXt chunk.
inline QByteArray PngTextChunk(const QByteArray& key, const QByteArray& value) {
  const QByteArray body = "tEXt" + key + '\0' + value;
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : body) {
    crc ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  QByteArray chunk;
  const auto be32 = [&chunk](uint32_t v) {
    for (int i = 3; i >= 0; --i) chunk.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  be32(static_cast<uint32_t>(body.size() - 4));
  chunk += body;
  be32(crc);
  return chunk;
}

// The cache entry of file in the size folder ("normal", "large", ...) of $XDG_CACHE_HOME: a
// square of colour made for the modification time mtime, naming uri (the file's own when empty).
inline void WriteThumbnailCacheEntry(const QString& file, const char* size, QColor color,
                                     qint64 mtime, QByteArray uri = QByteArray()) {
  const QByteArray fileUri = QUrl::fromLocalFile(file).toEncoded();
  if (uri.isEmpty()) uri = fileUri;
  const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails/" + size;
  QDir().mkpath(folder);
  QImage thumb(128, 128, QImage::Format_RGB32);
  thumb.fill(color);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(thumb.save(&buffer, "png"));
  // Qt's writer cannot write keys with "::" in them: add the tEXt chunks after IHDR.
  const QByteArray chunks =
      PngTextChunk("Thumb::URI", uri) + PngTextChunk("Thumb::MTime", QByteArray::number(mtime));
  png.insert(8 + 25, chunks);  // signature, then IHDR (4 + 4 + 13 + 4 bytes)
  QFile out(folder + "/" + QCryptographicHash::hash(fileUri, QCryptographicHash::Md5).toHex() +
            ".png");
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(png);
}

}  // namespace jxtest
