// What a port of the file-system queries must do: the running program's path, folder listings
// in a fixed order that never follow links, single entries described the same way, volume
// sizes, and removing only empty folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileSystem.h"

namespace {

void WriteFile(const QString& path, int bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(bytes, 'x'));
}

}  // namespace

TEST(FileSystem, TheRunningProgram) {
  EXPECT_EQ(jxplatform::ExecutableFilePath(),
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(FileSystem, ListingsAreSortedAndDescribeLinksAsLinks) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFile(root + "/b.txt", 5);
  WriteFile(root + "/B.txt", 7);
  WriteFile(root + "/.hidden", 1);
  WriteFile(root + "/\u4e2d.txt", 3);
  QDir(root).mkdir("a folder");
  WriteFile(root + "/a folder/inside.txt", 9);
  ASSERT_EQ(symlink("a folder", QFile::encodeName(root + "/link").constData()), 0);
  ASSERT_EQ(symlink("/nonexistent", QFile::encodeName(root + "/dangling").constData()), 0);
  WriteFile(root + "/locked.txt", 2);
  QFile::setPermissions(root + "/locked.txt", QFileDevice::ReadOwner);

  std::vector<jxplatform::FolderEntry> entries;
  ASSERT_TRUE(jxplatform::ListFolder(root, entries));
  QStringList names;
  for (const auto& e : entries) names << e.name;
  // UTF-16 code-unit order: upper case before lower case, "." and " " first.
  EXPECT_EQ(names, (QStringList{".hidden", "B.txt", "a folder", "b.txt", "dangling", "link",
                                "locked.txt", "\u4e2d.txt"}));
  const auto find = [&entries](const QString& name) {
    for (const auto& e : entries)
      if (e.name == name) return e;
    ADD_FAILURE() << name.toStdString();
    return jxplatform::FolderEntry();
  };
  EXPECT_TRUE(find(".hidden").isHidden);
  EXPECT_FALSE(find("b.txt").isHidden);
  EXPECT_EQ(find("B.txt").size, 7u);
  EXPECT_TRUE(find("a folder").isFolder);
  EXPECT_EQ(find("a folder").size, 0u);
  EXPECT_TRUE(find("link").isLink);
  EXPECT_EQ(find("link").size, 0u);
  EXPECT_TRUE(find("dangling").isLink);  // listed although its target is missing
  if (geteuid() != 0) EXPECT_TRUE(find("locked.txt").isReadOnly);
  EXPECT_FALSE(find("b.txt").isReadOnly);

  // Trailing separators change nothing; a file or a missing path is no folder to list.
  std::vector<jxplatform::FolderEntry> again;
  ASSERT_TRUE(jxplatform::ListFolder(root + "/", again));
  EXPECT_EQ(again.size(), entries.size());
  EXPECT_FALSE(jxplatform::ListFolder(root + "/b.txt", again));
  EXPECT_FALSE(jxplatform::ListFolder(root + "/gone", again));
  EXPECT_FALSE(jxplatform::ListFolder(QString(), again));
}

TEST(FileSystem, OneEntryWithoutFollowingTheLastLink) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteFile(root + "/file.bin", 11);
  ASSERT_EQ(symlink("file.bin", QFile::encodeName(root + "/alias").constData()), 0);
  jxplatform::FolderEntry e;
  ASSERT_TRUE(jxplatform::StatNoFollow(root + "/file.bin", e));
  EXPECT_EQ(e.name, "file.bin");
  EXPECT_EQ(e.size, 11u);
  EXPECT_FALSE(e.isLink);
  ASSERT_TRUE(jxplatform::StatNoFollow(root + "/alias", e));
  EXPECT_TRUE(e.isLink);
  EXPECT_EQ(e.size, 0u);
  ASSERT_TRUE(jxplatform::StatNoFollow(root, e));
  EXPECT_TRUE(e.isFolder);
  EXPECT_FALSE(jxplatform::StatNoFollow(root + "/gone", e));
  EXPECT_FALSE(jxplatform::StatNoFollow(QString(), e));
}

TEST(FileSystem, VolumesAndEmptyFolders) {
  QTemporaryDir dir;
  uint64_t total = 0, available = 0;
  ASSERT_TRUE(jxplatform::VolumeSpace(dir.path(), &total, &available));
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  EXPECT_TRUE(jxplatform::VolumeSpace(dir.path(), nullptr, nullptr));
  EXPECT_FALSE(jxplatform::VolumeSpace(dir.path() + "/gone", &total, &available));

  const QString full = dir.filePath("full");
  QDir().mkpath(full);
  WriteFile(full + "/f", 1);
  EXPECT_FALSE(jxplatform::RemoveEmptyFolder(full));
  EXPECT_TRUE(QFileInfo::exists(full + "/f"));
  ASSERT_EQ(symlink("full", QFile::encodeName(dir.filePath("to-full")).constData()), 0);
  QDir().mkpath(dir.filePath("empty"));
  ASSERT_EQ(symlink("empty", QFile::encodeName(dir.filePath("to-empty")).constData()), 0);
  EXPECT_FALSE(jxplatform::RemoveEmptyFolder(dir.filePath("to-empty")));  // never a link
  EXPECT_TRUE(QFileInfo(dir.filePath("empty")).isDir());
  EXPECT_TRUE(jxplatform::RemoveEmptyFolder(dir.filePath("empty")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("empty")));
  EXPECT_FALSE(jxplatform::RemoveEmptyFolder(QString()));
}
