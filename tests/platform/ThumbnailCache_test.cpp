// What a port of the thumbnail cache must do: find a desktop's current entry for a file and
// never hand out one made for another file or another version of it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ThumbnailCache.h"
#include "ThumbnailCacheEntry.h"

namespace {

class ThumbnailCache : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails").removeRecursively();
    m_file = m_dir.filePath("holiday photo.jpg");
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not looked at");
    f.close();
    m_mtime = QFileInfo(m_file).lastModified().toSecsSinceEpoch();
  }
  QColor Pixel(const QImage& image) const { return QColor(image.pixel(5, 5)); }

  QTemporaryDir m_dir;
  QString m_file;
  qint64 m_mtime = 0;
};

}  // namespace

TEST_F(ThumbnailCache, CurrentEntriesAreFoundInTheirSizeOrder) {
  EXPECT_TRUE(jxplatform::CachedThumbnail(m_file).isNull());  // nothing cached yet
  jxtest::WriteThumbnailCacheEntry(m_file, "large", Qt::green, m_mtime);
  EXPECT_EQ(Pixel(jxplatform::CachedThumbnail(m_file)), QColor(Qt::green));
  jxtest::WriteThumbnailCacheEntry(m_file, "normal", Qt::red, m_mtime);
  EXPECT_EQ(Pixel(jxplatform::CachedThumbnail(m_file)), QColor(Qt::red));
  // A relative path names the same file.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
  EXPECT_EQ(Pixel(jxplatform::CachedThumbnail("holiday photo.jpg")), QColor(Qt::red));
  QDir::setCurrent(previous);
}

TEST_F(ThumbnailCache, StaleOrForeignEntriesAreSkipped) {
  // Made before the file last changed: out of date, so the next size is tried.
  jxtest::WriteThumbnailCacheEntry(m_file, "normal", Qt::red, m_mtime - 60);
  EXPECT_TRUE(jxplatform::CachedThumbnail(m_file).isNull());
  jxtest::WriteThumbnailCacheEntry(m_file, "x-large", Qt::blue, m_mtime);
  EXPECT_EQ(Pixel(jxplatform::CachedThumbnail(m_file)), QColor(Qt::blue));
  // An entry under this file's name that says it shows another file.
  jxtest::WriteThumbnailCacheEntry(m_file, "x-large", Qt::blue, m_mtime, "file:///elsewhere.jpg");
  EXPECT_TRUE(jxplatform::CachedThumbnail(m_file).isNull());
  // No file, no thumbnail, whatever the cache holds.
  EXPECT_TRUE(jxplatform::CachedThumbnail(m_dir.filePath("gone.jpg")).isNull());
  EXPECT_TRUE(jxplatform::CachedThumbnail(m_dir.path()).isNull());
}
