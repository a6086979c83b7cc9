#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "ShellThumbnails.h"
#include "ShellThumbnailsDetail.h"
#include "ThumbnailCacheEntry.h"

namespace {

void WritePicture(const QString& path, QColor color, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(path, "png"));
}

}  // namespace

TEST(ShellThumbnails, ThumbnailsPreferACurrentCacheEntry) {
  QTemporaryDir dir;
  const QString file = dir.filePath("photo 1.png");
  WritePicture(file, Qt::blue, QSize(400, 300));

  // No cache entry: the picture itself, scaled into 128 x 96.
  QPixmap pixmap;
  ASSERT_TRUE(GetFileShellThumbQPixmap(file.toStdWString().c_str(), pixmap));
  EXPECT_EQ(pixmap.size(), QSize(128, 96));
  EXPECT_EQ(QColor(pixmap.toImage().pixel(60, 40)), QColor(Qt::blue));

  // A cache entry named by the MD5 of the file's URI, made for the file's current time.
  const qint64 mtime = QFileInfo(file).lastModified().toSecsSinceEpoch();
  jxtest::WriteThumbnailCacheEntry(file, "normal", Qt::red, mtime);
  QPixmap* cached = GetFileShellThumbQPixmap(file.toStdWString().c_str());
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->size(), QSize(96, 96));
  EXPECT_EQ(QColor(cached->toImage().pixel(40, 40)), QColor(Qt::red));
  delete cached;

  // A stale entry (the file changed since) is not used.
  jxtest::WriteThumbnailCacheEntry(file, "normal", Qt::red, mtime - 100);
  ASSERT_TRUE(GetFileShellThumbQPixmap(file.toStdWString().c_str(), pixmap));
  EXPECT_EQ(QColor(pixmap.toImage().pixel(60, 40)), QColor(Qt::blue));

  // Not a picture, or no file: no thumbnail, and the pixmap stays as it was.
  const QString text = dir.filePath("notes.txt");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("hello");
  f.close();
  QPixmap kept(5, 5);
  EXPECT_FALSE(GetFileShellThumbQPixmap(text.toStdWString().c_str(), kept));
  EXPECT_FALSE(GetFileShellThumbQPixmap(L"/no/such/file.png", kept));
  EXPECT_EQ(kept.size(), QSize(5, 5));
  EXPECT_EQ(GetFileShellThumbQPixmap(L"/no/such/file.png"), nullptr);
  uint32_t w = 0, h = 0;
  QImage image;
  EXPECT_TRUE(GetShellThumbHBitmap(file.toStdWString().c_str(), image, &w, &h));
  EXPECT_EQ(w, 128u);
  EXPECT_EQ(h, 96u);
}
