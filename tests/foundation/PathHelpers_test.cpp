#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <string>
#include <vector>

#include "PathHelpers.h"
#include "FileTestUtil.h"
#include "TestSupport.h"

namespace {

using jxtest::FileSizeLimit;
using jxtest::W;

// A fresh folder below the temporary folder for one test.
QString Fresh(const QString& name) {
  const QString p = QDir::tempPath() + "/" + name;
  QDir(p).removeRecursively();
  QDir().mkpath(p);
  return p;
}

void Touch(const QString& path, const QByteArray& data = "x") {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

TEST(PathHelpers, GetPathFileNameTakesTheLastOfEitherSeparator) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
  } cases[] = {
      {L"C:\\dir\\file.txt", L"file.txt"},
      {L"/a/b/c", L"c"},
      {L"a\\b/c", L"c"},
      {L"a/b\\c", L"c"},
      {L"plain", L"plain"},
      {L"dir/", L""},
      {L"\\", L""},
  };
  for (const Case& c : cases) EXPECT_STREQ(GetPathFileName(c.path), c.name) << c.path;
  EXPECT_EQ(GetPathFileName(nullptr), nullptr);
  EXPECT_EQ(GetPathFileName(L""), nullptr);
  const wchar_t* p = L"x/y";
  EXPECT_EQ(GetPathFileName(p), p + 2);  // a pointer into the same text
}

TEST(PathHelpers, ModuleAndTempPaths) {
  const QString exe = QFileInfo("/proc/self/exe").symLinkTarget();
  const QString folder = QFileInfo(exe).path();
  wchar_t buf[JX_MAX_PATH];
  EXPECT_EQ(GetModulePath(buf, false), static_cast<uint32_t>(folder.size()));
  EXPECT_EQ(std::wstring(buf), W(folder));
  EXPECT_EQ(GetModulePath(buf, true), static_cast<uint32_t>(folder.size() + 1));
  EXPECT_EQ(std::wstring(buf), W(folder + "/"));
  CModulePathStr module;
  EXPECT_EQ(std::wstring(module.c_str()), W(folder + "/"));

  CTempPathStr temp;
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  EXPECT_EQ(std::wstring(temp.c_str()), W(data + "/Temp/"));
  EXPECT_TRUE(QFileInfo(data + "/Temp").isDir());
  TString<wchar_t, 8> again;
  GetTempPathStr(again);
  EXPECT_EQ(std::wstring(again.c_str()), std::wstring(temp.c_str()));
}

TEST(PathHelpers, CreateFoldersWithEitherSeparator) {
  const QString root = Fresh("create");
  QString nested = root + "\\a\\b/c\\";
  EXPECT_TRUE(CreateFolder(W(nested).c_str()));
  EXPECT_TRUE(QFileInfo(root + "/a/b/c").isDir());
  EXPECT_FALSE(QFileInfo(root + "\\a").exists());         // no names with backslashes
  EXPECT_TRUE(CreateFolderPath(W(root + "/a").c_str()));  // existing: true at once
  EXPECT_TRUE(CreateFolderPath(W(root + "\\x\\y").c_str()));
  EXPECT_TRUE(IsFolder(W(root + "/x/y").c_str()));
  // A network path never creates its server level (there are no network paths here).
  EXPECT_FALSE(CreateFolderPath(L"\\\\jxserver-none\\share\\dir"));
  EXPECT_FALSE(QFileInfo("/jxserver-none").exists());
  EXPECT_FALSE(CreateFolder(nullptr));
  EXPECT_FALSE(CreateFolderPath(L""));
  // Below a regular file nothing can be created.
  Touch(root + "/file");
  EXPECT_FALSE(CreateFolderPath(W(root + "/file/sub").c_str()));
}

TEST(PathHelpers, DeleteFolderTreeRemovesOnlyWhatIsInside) {
  const QString root = Fresh("delete");
  const QString outside = root + "/outside";
  Touch(outside + "/precious.txt");
  const QString tree = root + "/parent/tree";
  Touch(tree + "/a.txt");
  Touch(tree + "/sub/b.txt");
  Touch(tree + "/sub/deeper/c.txt");
  ASSERT_TRUE(QFile::link(outside, tree + "/sub/link-to-outside"));
  ASSERT_TRUE(QFile::link(outside + "/precious.txt", tree + "/file-link"));
  ASSERT_TRUE(QFile::link(tree, tree + "/sub/loop"));  // a link back up: no endless walk

  EXPECT_TRUE(DeleteFolderTree(W(tree).c_str(), true));
  EXPECT_TRUE(QFileInfo(tree).isDir());
  EXPECT_TRUE(QDir(tree).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
  EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));  // links were not followed

  Touch(tree + "/again.txt");
  QString back = tree;
  back.replace('/', '\\');
  EXPECT_TRUE(DeleteFolderTree(W(back).c_str(), false));
  EXPECT_FALSE(QFileInfo(tree).exists());
  EXPECT_TRUE(QFileInfo(root + "/parent").isDir());  // the emptied parent stays

  // The path itself a link to a folder: the link goes, the folder it names stays whole.
  ASSERT_TRUE(QFile::link(outside, root + "/top-link"));
  EXPECT_FALSE(DeleteFolderTree(W(root + "/top-link").c_str(), true));
  EXPECT_TRUE(DeleteFolderTree(W(root + "/top-link").c_str(), false));
  EXPECT_FALSE(QFileInfo(root + "/top-link").isSymLink());
  EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
  EXPECT_FALSE(DeleteFolderTree(nullptr, false));
}

struct Seen {
  std::vector<std::pair<QString, int64_t>> calls;
  QString stopAt;
  QString skip;
};

int32_t Record(const wchar_t* path, int64_t size, void* context) {
  auto* seen = static_cast<Seen*>(context);
  const QString p = QString::fromWCharArray(path);
  seen->calls.emplace_back(p, size);
  if (!seen->stopAt.isEmpty() && p.endsWith(seen->stopAt)) return 1;
  if (!seen->skip.isEmpty() && p.endsWith(seen->skip)) return 2;
  return 0;
}

TEST(PathHelpers, EnumFolderFilesCountsMatchesAndNeverFollowsLinks) {
  const QString root = Fresh("enum");
  Touch(root + "/b.txt", "12345");
  Touch(root + "/A.TXT");
  Touch(root + "/c.jpg");
  Touch(root + "/sub/d.txt");
  Touch(root + "/sub/deep/e.txt");
  const QString outside = Fresh("enum-outside");
  Touch(outside + "/x.txt");
  ASSERT_TRUE(QFile::link(outside, root + "/sub/link-out"));
  ASSERT_TRUE(QFile::link(root, root + "/sub/loop"));
  ASSERT_TRUE(QFile::link(root + "/b.txt", root + "/sub/link-file"));

  {  // one file: the callback once
    Seen s;
    EXPECT_EQ(
        EnumFolderFiles(W(root + "/b.txt").c_str(), Record, &s, false, nullptr, false, nullptr), 1);
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(s.calls[0].second, 5);
  }
  {  // a pattern, not recursive, in name order, case-insensitive
    Seen s;
    EXPECT_EQ(
        EnumFolderFiles(W(root + "\\*.txt").c_str(), Record, &s, false, nullptr, false, nullptr),
        2);
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_EQ(s.calls[0].first, root + "/A.TXT");
    EXPECT_EQ(s.calls[1].first, root + "/b.txt");
  }
  {  // recursive with folders reported; a link to a folder is a folder that is never entered,
     // a link to a file is a file of the target's size
    Seen s;
    s.skip = "/deep";
    const int32_t n = EnumFolderFiles(W(root).c_str(), Record, &s, true, nullptr, true, nullptr);
    QStringList paths;
    for (auto& c : s.calls) paths << c.first.mid(root.size());
    EXPECT_EQ(paths, (QStringList{"/A.TXT", "/b.txt", "/c.jpg", "/sub", "/sub/d.txt", "/sub/deep",
                                  "/sub/link-file", "/sub/link-out", "/sub/loop"}));
    EXPECT_EQ(n, 5);  // the files whose callback returned 0
    for (auto& c : s.calls) {
      const QString name = c.first.mid(root.size());
      if (name == "/sub" || name == "/sub/link-out" || name == "/sub/loop")
        EXPECT_EQ(c.second, -1) << qPrintable(name);
      if (name == "/sub/link-file") EXPECT_EQ(c.second, 5);
    }
  }
  {  // folders not reported: the linked ones are not reported either, and still not entered
    Seen s;
    EXPECT_EQ(EnumFolderFiles(W(root + "/sub").c_str(), Record, &s, true, nullptr, false, nullptr),
              3);
    QStringList paths;
    for (auto& c : s.calls) paths << c.first.mid(root.size());
    EXPECT_EQ(paths, (QStringList{"/sub/d.txt", "/sub/deep/e.txt", "/sub/link-file"}));
  }
  {  // a stop in a nested folder ends the outer scans too
    Seen s;
    s.stopAt = "/sub/d.txt";
    int32_t stop = 0;
    EnumFolderFiles(W(root + "/*.txt;*.jpg;").c_str(), Record, &s, true, &stop, false, nullptr);
    EXPECT_EQ(stop, 1);
    EXPECT_TRUE(s.calls.back().first.endsWith("/sub/d.txt"));
  }
  {  // a raised cancel byte stops before the first entry
    Seen s;
    volatile uint8_t cancel = 1;
    int32_t stop = 0;
    EXPECT_EQ(EnumFolderFiles(W(root).c_str(), Record, &s, true, &stop, false, &cancel), 0);
    EXPECT_EQ(stop, 1);
    EXPECT_TRUE(s.calls.empty());
  }
  {  // the named path itself a link to a folder: its files are scanned, not the link as a file
    Seen s;
    EXPECT_EQ(EnumFolderFiles(W(root + "/sub/link-out").c_str(), Record, &s, true, nullptr, false,
                              nullptr),
              1);
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(s.calls[0].first, root + "/sub/link-out/x.txt");
  }
  EXPECT_EQ(EnumFolderFiles(W(root).c_str(), nullptr, nullptr, true, nullptr, false, nullptr), 6);
  EXPECT_EQ(EnumFolderFiles(L"", Record, nullptr, true, nullptr, false, nullptr), 0);
  EXPECT_EQ(
      EnumFolderFiles(W(root + "/none").c_str(), Record, nullptr, true, nullptr, false, nullptr),
      0);
}

TEST(PathHelpers, GetFolderFirstFileAndListings) {
  const QString root = Fresh("first");
  Touch(root + "/c.zip");
  Touch(root + "/b.ZIP");
  Touch(root + "/a.exe");
  Touch(root + "/.hidden.zip");
  TString<wchar_t, 8> s(W(root + "\\*.zip").c_str());
  EXPECT_TRUE(GetFolderFirstFile(s));
  EXPECT_EQ(std::wstring(s.c_str()), W(root + "/.hidden.zip"));  // names starting "." count
  QFile::remove(root + "/.hidden.zip");
  s = W(root + "\\\\*.zip").c_str();
  EXPECT_TRUE(GetFolderFirstFile(s));
  EXPECT_EQ(std::wstring(s.c_str()), W(root + "/b.ZIP"));
  TString<wchar_t, 8> none(W(root + "/*.msi").c_str());
  EXPECT_FALSE(GetFolderFirstFile(none));
  EXPECT_EQ(std::wstring(none.c_str()), W(root + "/*.msi"));

  QDir().mkpath(root + "/folder");
  ASSERT_TRUE(QFile::link(root + "/folder", root + "/folder-link"));
  FOLDER_FIND_RECORD rec;
  ASSERT_TRUE(FolderFindFirst(W(root).c_str(), rec));
  QStringList names;
  std::vector<uint32_t> attribs;
  std::vector<uint64_t> sizes;
  do {
    names << QString::fromWCharArray(rec.szName);
    attribs.push_back(rec.nAttrib);
    sizes.push_back(rec.nSize);
  } while (FolderFindNext(rec));
  EXPECT_TRUE(FolderFindClose(rec));
  EXPECT_EQ(names, (QStringList{"a.exe", "b.ZIP", "c.zip", "folder", "folder-link"}));
  EXPECT_EQ(attribs[3] & FFA_FOLDER, FFA_FOLDER);
  // A link to a folder is listed as the folder it names.
  EXPECT_EQ(attribs[4], attribs[3]);
  EXPECT_EQ(sizes[4], sizes[3]);
  EXPECT_FALSE(FolderFindFirst(W(root + "/*.none").c_str(), rec));
  EXPECT_FALSE(FolderFindFirst(L"", rec));
}

TEST(PathHelpers, AttributesSizesAndTimes) {
  const QString root = Fresh("attrib");
  Touch(root + "/file.bin", QByteArray(1234, 'z'));
  Touch(root + "/.hidden");
  QDir().mkpath(root + "/dir");
  ASSERT_TRUE(QFile::link(root + "/dir", root + "/dirlink"));
  EXPECT_EQ(GetFileAttrib(W(root + "/dir").c_str()), FILE_ATTR_FOLDER);
  EXPECT_EQ(GetFileAttrib(W(root + "/dirlink").c_str()), 80u);
  EXPECT_EQ(GetFileAttrib(W(root + "/.hidden").c_str()), FILE_ATTR_HIDDEN);
  EXPECT_EQ(GetFileAttrib(nullptr), 0u);
  EXPECT_TRUE(IsFileExist(W(root + "\\file.bin").c_str()));
  EXPECT_FALSE(IsFileExist(W(root + "/nope").c_str()));
  EXPECT_TRUE(IsFolder(W(root + "/dir").c_str()));
  EXPECT_FALSE(IsFolder(W(root + "/file.bin").c_str()));

  EXPECT_EQ(GetPathSize(W(root + "/file.bin").c_str()), 1234);
  EXPECT_EQ(GetPathSize(W(root + "/nope").c_str()), 0);
  EXPECT_GT(GetPathSize(L"C:"), 1234);  // a drive: the capacity of the home volume
  EXPECT_EQ(GetPathSize(L"D:\\"), GetPathSize(L"C:"));
  EXPECT_EQ(GetMaxFreeSpaceDrive(), L'C');

  const QString file = root + "/file.bin";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      f.setFileTime(QDateTime::currentDateTime().addDays(-5), QFileDevice::FileModificationTime));
  f.close();
  EXPECT_TRUE(IsFileOlderThanDays(file, 5));
  EXPECT_TRUE(IsFileOlderThanDays(QString(file).replace('/', '\\'), 5));
  EXPECT_FALSE(IsFileOlderThanDays(file, 6));
  EXPECT_TRUE(IsFileOlderThanDays(root + "/nope", 1000));
  EXPECT_TRUE(IsFileModifiedBefore(file, QDateTime::currentDateTime().addDays(-4)));
  EXPECT_FALSE(IsFileModifiedBefore(file, QDateTime::currentDateTime().addDays(-6)));
  EXPECT_TRUE(IsFileModifiedBefore(root + "/nope", QDateTime::currentDateTime()));

  EXPECT_TRUE(RemoveFile(W(file).c_str()));
  EXPECT_FALSE(RemoveFile(W(file).c_str()));
  EXPECT_FALSE(RemoveFile(L""));
}

TEST(PathHelpers, QFileLayerModesAndWholeFiles) {
  const QString root = Fresh("qfile");
  const std::wstring path = W(root + "\\data.bin");
  QFile* f = nullptr;
  EXPECT_FALSE(OpenQFile(path.c_str(), &f, QFILE_MODE_READ));  // missing
  EXPECT_EQ(f, nullptr);
  ASSERT_TRUE(CreateQFile(path.c_str(), &f, QFILE_MODE_READ));
  EXPECT_EQ(WriteQFile(f, "hello", 5), 5);
  EXPECT_EQ(WriteQFileAt(f, "J", 1, 0), 1);
  EXPECT_TRUE(FlushQFile(f));
  EXPECT_EQ(GetQFileSize(f), 5);
  char buf[8] = {};
  EXPECT_EQ(ReadQFileAt(f, buf, 8, 1), 4);
  EXPECT_STREQ(buf, "ello");
  EXPECT_TRUE(ResizeQFile(f, 2));
  EXPECT_TRUE(CloseQFile(f));
  EXPECT_TRUE(CloseQFile(nullptr));
  EXPECT_EQ(QFile(root + "/data.bin").size(), 2);
  // Write and must-not-exist: refused for an existing file.
  EXPECT_FALSE(OpenQFile(path.c_str(), &f, QFILE_MODE_WRITE | QFILE_MODE_NEW_ONLY));
  ASSERT_TRUE(OpenQFile(W(root + "/new.bin").c_str(), &f, QFILE_MODE_WRITE | QFILE_MODE_NEW_ONLY));
  EXPECT_TRUE(f->isWritable());
  CloseQFile(f);
  EXPECT_FALSE(OpenQFile(nullptr, &f, QFILE_MODE_READ));

  ASSERT_TRUE(WriteWholeFile(path.c_str(), "whole text", 10));
  char whole[16] = {};
  EXPECT_EQ(ReadWholeFile(path.c_str(), whole, 0), 10);
  EXPECT_STREQ(whole, "whole text");
  char part[4] = {};
  EXPECT_EQ(ReadWholeFile(path.c_str(), part, 3), 3);
  EXPECT_EQ(ReadWholeFile(W(root + "/none").c_str(), part, 3), 0);
  // A write that cannot complete reports false and leaves the old content.
  EXPECT_FALSE(WriteWholeFile(W(root).c_str(), "x", 1));
  EXPECT_FALSE(WriteWholeFile(W(root + "/data.bin/below").c_str(), "x", 1));
  EXPECT_FALSE(WriteWholeFile(L"", "x", 1));
  EXPECT_EQ(QFile(root + "/data.bin").size(), 10);
  EXPECT_TRUE(WriteWholeFile(path.c_str(), nullptr, 0));
  EXPECT_EQ(QFile(root + "/data.bin").size(), 0);
}

TEST(PathHelpers, ShellOpenAndWaitRunsWithAnArgumentList) {
  if (!jxtest::HaveProgram("touch")) GTEST_SKIP() << "touch is not installed";
  const QString root = Fresh("shell");
  const QString touch = QStandardPaths::findExecutable("touch");
  // The parameters are split like a command line, never given to a shell.
  EXPECT_TRUE(ShellOpenAndWait(W(touch).c_str(), L"\"made here.txt\" ;rm", W(root).c_str(), true,
                               false, false));
  EXPECT_TRUE(QFile::exists(root + "/made here.txt"));
  EXPECT_TRUE(QFile::exists(root + "/;rm"));
  EXPECT_FALSE(ShellOpenAndWait(L"", nullptr, nullptr, true, false, false));
}

TEST(PathHelpers, ShortWritesFailAndKeepTheOldContent) {
  const QString root = Fresh("short");
  const std::wstring path = W(root + "/whole.bin");
  ASSERT_TRUE(WriteWholeFile(path.c_str(), "old content", 11));
  const QByteArray big(5000, 'b');
  {
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(WriteWholeFile(path.c_str(), big.constData(), big.size()));
    QFile* f = nullptr;
    ASSERT_TRUE(CreateQFile(W(root + "/direct.bin").c_str(), &f, QFILE_MODE_READ));
    EXPECT_LT(WriteQFileAt(f, big.constData(), big.size(), 0), big.size());
    CloseQFile(f);
  }
  char back[16] = {};
  EXPECT_EQ(ReadWholeFile(path.c_str(), back, 0), 11);
  EXPECT_STREQ(back, "old content");
  EXPECT_EQ(QDir(root).entryList(QDir::Files), (QStringList{"direct.bin", "whole.bin"}));
}

}  // namespace
