#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "KnownFolders.h"

TEST(KnownFolders, KnownFoldersComeFromTheUserFolders) {
  EXPECT_EQ(QString::fromWCharArray(GetKnownFolder(FOLDERID_Downloads).c_str()),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)));
  EXPECT_EQ(QString::fromWCharArray(GetKnownFolder(FOLDERID_Documents).c_str()),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
  EXPECT_EQ(QString::fromWCharArray(GetKnownFolder(FOLDERID_RoamingAppData).c_str()),
            QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")));
  const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_TRUE(GetKnownFolder(unknown).IsEmpty());
}
