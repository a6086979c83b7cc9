#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "TestSupport.h"
#include "Unzip.h"

namespace {

// Builds the archives with Python's zipfile; each name below is one archive.
const char* kMakeArchives = R"PY(
import os, stat, sys, zipfile
d = sys.argv[1]
outside = sys.argv[2]

def mk(name, entries):
    with zipfile.ZipFile(os.path.join(d, name), 'w', zipfile.ZIP_DEFLATED) as z:
        for e in entries:
            if isinstance(e, zipfile.ZipInfo):
                z.writestr(e, e.comment or b'')
            else:
                z.writestr(e[0], e[1])

mk('good.zip', [('a.txt', 'new a'), ('sub/b.txt', 'new b'), ('sub/deeper/', ''),
                ('win\\style\\c.txt', 'new c')])
mk('dotdot.zip', [('ok.txt', 'x'), ('../x.txt', 'evil')])
mk('abs.zip', [('ok.txt', 'x'), (outside + '/abs.txt', 'evil')])
mk('backslash.zip', [('ok.txt', 'x'), ('a\\..\\..\\b.txt', 'evil')])
mk('drive.zip', [('ok.txt', 'x'), ('C:/evil.txt', 'evil')])
mk('newline.zip', [('ok.txt', 'x'), ('a\nb.txt', 'line end')])
mk('tab.zip', [('ok.txt', 'x'), ('sub/a\tb.txt', 'tab')])
link = zipfile.ZipInfo('link')
link.create_system = 3
link.external_attr = (stat.S_IFLNK | 0o777) << 16
with zipfile.ZipFile(os.path.join(d, 'symlink.zip'), 'w') as z:
    z.writestr('ok.txt', 'x')
    z.writestr(link, outside)
    z.writestr('link/through.txt', 'evil')
setuid = zipfile.ZipInfo('tool.sh')
setuid.create_system = 3
setuid.external_attr = (stat.S_IFREG | 0o4777) << 16
with zipfile.ZipFile(os.path.join(d, 'modes.zip'), 'w') as z:
    z.writestr(setuid, '#!/bin/sh\n')
big = os.urandom(300000)
mk('big.zip', [('a.txt', 'new a'), ('big.bin', big)])
with open(os.path.join(d, 'big.zip'), 'rb') as f:
    data = f.read()
with open(os.path.join(d, 'truncated.zip'), 'wb') as f:
    f.write(data[:len(data) // 2])
# A name in the ANSI code page without the UTF-8 flag, and one with it.
orig = zipfile.ZipInfo._encodeFilenameFlags
zipfile.ZipInfo._encodeFilenameFlags = lambda self: (self.filename.encode('gbk'), self.flag_bits)
with zipfile.ZipFile(os.path.join(d, 'gbk.zip'), 'w') as z:
    z.writestr('\u4e2d\u6587/\u6587\u4ef6.txt', 'gbk')
zipfile.ZipInfo._encodeFilenameFlags = orig
with zipfile.ZipFile(os.path.join(d, 'utf8.zip'), 'w') as z:
    z.writestr('\u65e5\u672c.txt', 'utf8')
with zipfile.ZipFile(os.path.join(d, 'empty.zip'), 'w') as z:
    pass
)PY";

std::wstring W(const QString& s) { return s.toStdWString(); }

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Every path below root, relative, sorted.
QStringList Tree(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  out.sort();
  return out;
}

class Unzip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid());
    m_archives = m_tmp.filePath("archives");
    m_work = m_tmp.filePath("work");
    m_outside = m_tmp.filePath("outside");
    QDir().mkpath(m_archives);
    QDir().mkpath(m_work);
    QDir().mkpath(m_outside);
    if (!jxtest::HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(jxtest::RunProgram("python3", {"-c", kMakeArchives, m_archives, m_outside}), 0);
    m_dest = m_work + "/dest";
    Write(m_dest + "/a.txt", "old a");
    Write(m_dest + "/keep.txt", "keep");
  }

  QString Archive(const char* name) const { return m_archives + "/" + name; }
  bool Unpack(const char* name, const QString& dest) const {
    return UnzipToFolder(W(Archive(name)).c_str(), W(dest).c_str());
  }

  QTemporaryDir m_tmp;
  QString m_archives, m_work, m_outside, m_dest;
};

}  // namespace

TEST_F(Unzip, GoodArchiveMergesIntoTheFolder) {
  Write(m_dest + "/sub/keep.txt", "keep too");
  ASSERT_TRUE(QFile::link("keep.txt", m_dest + "/keep-link"));
  ASSERT_TRUE(Unpack("good.zip", m_dest));
  EXPECT_EQ(Read(m_dest + "/a.txt"), "new a");
  EXPECT_EQ(Read(m_dest + "/keep.txt"), "keep");
  EXPECT_EQ(Read(m_dest + "/sub/keep.txt"), "keep too");
  EXPECT_EQ(QFileInfo(m_dest + "/keep-link").symLinkTarget(), m_dest + "/keep.txt");
  EXPECT_EQ(Read(m_dest + "/sub/b.txt"), "new b");
  EXPECT_EQ(Read(m_dest + "/win/style/c.txt"), "new c");  // "\" separates
  EXPECT_TRUE(QFileInfo(m_dest + "/sub/deeper").isDir());
  EXPECT_EQ(Tree(m_work).filter(".unzip-").size(), 0);  // no staging folder left behind
  EXPECT_EQ(Tree(m_outside), QStringList());
}

// What the completion writes arrives with the archive's entries: at its call the target still
// holds the earlier copy; a refused archive never calls it.
TEST_F(Unzip, CompletionArrivesWithTheNewCopy) {
  for (const QString& dest : {m_dest, m_work + "/fresh"}) {
    SCOPED_TRACE(dest.toStdString());
    QByteArray targetAtCall;
    ASSERT_TRUE(UnzipToFolderThen(W(Archive("good.zip")).c_str(), W(dest).c_str(),
                                  [&](const QString& staged) {
                                    targetAtCall = Read(dest + "/a.txt");
                                    Write(staged + "/Mod.ini", "Version=2");
                                  }));
    EXPECT_EQ(targetAtCall, dest == m_dest ? "old a" : "<missing>");
    EXPECT_EQ(Read(dest + "/Mod.ini"), "Version=2");
    EXPECT_EQ(Read(dest + "/a.txt"), "new a");
  }
  bool called = false;
  EXPECT_FALSE(UnzipToFolderThen(W(Archive("dotdot.zip")).c_str(), W(m_dest).c_str(),
                                 [&](const QString&) { called = true; }));
  EXPECT_FALSE(called);
}

TEST_F(Unzip, NewFolderIsCreatedWithUsualRights) {
  const QString fresh = m_work + "/fresh/inner";
  ASSERT_TRUE(Unpack("good.zip", fresh));
  EXPECT_EQ(Read(fresh + "/sub/b.txt"), "new b");
  EXPECT_TRUE(QFileInfo(fresh).permission(QFileDevice::ReadOther));
  EXPECT_EQ(
      QDir(m_work + "/fresh").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList{"inner"});
}

TEST_F(Unzip, HostileOrBrokenArchivesChangeNothing) {
  const QStringList before = Tree(m_work);
  for (const char* name : {"dotdot.zip", "abs.zip", "backslash.zip", "drive.zip", "newline.zip",
                           "tab.zip", "symlink.zip", "truncated.zip", "empty.zip", "missing.zip"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Unpack(name, m_dest));
    EXPECT_EQ(Tree(m_work), before);  // nothing added, not even ok.txt or a staging folder
    EXPECT_EQ(Read(m_dest + "/a.txt"), "old a");
    EXPECT_EQ(Tree(m_outside), QStringList());
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath("x.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_work + "/b.txt"));
  }
  // A missing archive does not create the target.
  EXPECT_FALSE(Unpack("missing.zip", m_work + "/never"));
  EXPECT_FALSE(QFileInfo::exists(m_work + "/never"));
}

TEST_F(Unzip, NoWriteThroughAnExistingLink) {
  ASSERT_TRUE(QFile::link(m_outside, m_dest + "/sub"));
  EXPECT_FALSE(Unpack("good.zip", m_dest));
  EXPECT_EQ(Tree(m_outside), QStringList());
  EXPECT_EQ(Read(m_dest + "/a.txt"), "old a");
}

TEST_F(Unzip, TargetThatIsALinkIsRefused) {
  const QString linked = m_work + "/linked";
  ASSERT_TRUE(QFile::link(m_outside, linked));
  EXPECT_FALSE(Unpack("good.zip", linked));
  EXPECT_TRUE(QFileInfo(linked).isSymLink());
  EXPECT_EQ(Tree(m_outside), QStringList());
  // A link to a file is no place either.
  ASSERT_TRUE(QFile::link(m_dest + "/a.txt", m_work + "/file-link"));
  EXPECT_FALSE(Unpack("good.zip", m_work + "/file-link"));
  EXPECT_EQ(Read(m_dest + "/a.txt"), "old a");
}

TEST_F(Unzip, StoredPermissionsAreIgnored) {
  ASSERT_TRUE(Unpack("modes.zip", m_dest));
  const QFileInfo tool(m_dest + "/tool.sh");
  ASSERT_TRUE(tool.exists());
  EXPECT_FALSE(tool.permission(QFileDevice::ExeOwner));
  EXPECT_FALSE(tool.permission(QFileDevice::WriteOther));
}

TEST_F(Unzip, TotalSizeIsCapped) {
  EXPECT_FALSE(UnzipToFolderLimited(W(Archive("big.zip")).c_str(), W(m_dest).c_str(), 100000));
  EXPECT_EQ(Read(m_dest + "/a.txt"), "old a");
  EXPECT_TRUE(UnzipToFolderLimited(W(Archive("big.zip")).c_str(), W(m_dest).c_str(), 400000));
  EXPECT_EQ(QFileInfo(m_dest + "/big.bin").size(), 300000);
}

// 65,000 empty files cost no bytes: the number of entries has its own cap.
TEST_F(Unzip, EntryCountIsCapped) {
  EXPECT_FALSE(
      UnzipToFolderLimited(W(Archive("good.zip")).c_str(), W(m_dest).c_str(), kUnzipMaxBytes, 3));
  EXPECT_EQ(Read(m_dest + "/a.txt"), "old a");
  EXPECT_TRUE(
      UnzipToFolderLimited(W(Archive("good.zip")).c_str(), W(m_dest).c_str(), kUnzipMaxBytes, 4));
  EXPECT_EQ(Read(m_dest + "/a.txt"), "new a");

  const QString many = Archive("many.zip");
  ASSERT_EQ(jxtest::RunProgram("python3", {"-c",
                                           "import sys, zipfile\n"
                                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                           "    for i in range(65000): z.writestr('f%d' % i, '')\n",
                                           many}),
            0);
  const QStringList before = Tree(m_work);
  EXPECT_FALSE(UnzipToFolder(W(many).c_str(), W(m_dest).c_str()));
  EXPECT_EQ(Tree(m_work), before);
}

TEST_F(Unzip, EntryNamesUseTheAnsiCodePageUnlessFlaggedUtf8) {
  ASSERT_TRUE(Unpack("utf8.zip", m_dest));
  EXPECT_EQ(Read(m_dest + QString::fromUtf8("/日本.txt")), "utf8");

  // The GBK name needs the process to run with code page 936: check it in a child.
  if (qEnvironmentVariableIsSet("JXTEST_UNZIP_CHILD")) return;
  QByteArray out;
  EXPECT_EQ(jxtest::RunSelf("UnzipGbk.*",
                            {"JXCORE_ACP=936", "JXTEST_UNZIP_GBK=" + m_archives + "/gbk.zip",
                             "JXTEST_UNZIP_DEST=" + m_work + "/gbk", "JXTEST_UNZIP_CHILD=1"},
                            &out),
            0)
      << out.toStdString();
  EXPECT_EQ(Read(m_work + QString::fromUtf8("/gbk/中文/文件.txt")), "gbk");
}

TEST(UnzipGbk, DISABLED_ChildUnpacksWithCodePage936) {
  ASSERT_TRUE(qEnvironmentVariableIsSet("JXTEST_UNZIP_CHILD")) << "runs as a child only";
  EXPECT_TRUE(UnzipToFolder(qEnvironmentVariable("JXTEST_UNZIP_GBK").toStdWString().c_str(),
                            qEnvironmentVariable("JXTEST_UNZIP_DEST").toStdWString().c_str()));
}

// An update killed on the way: 12 folders of 1,000 files each, "old" in the target and "new" in
// the archive. The child is killed once as soon as the target shows a new file, once while it
// is still unpacking; the target must hold one whole copy each time, and the next unpack
// removes what the killed runs left beside it.
TEST_F(Unzip, KilledUpdateLeavesOneWholeCopy) {
  const QString archive = Archive("update.zip");
  const QString dest = m_work + "/module";
  // Writes the archive (new texts) or the target (old texts) of 12 x 1,000 files.
  auto make = [&](const char* what, const QString& path) {
    ASSERT_EQ(
        jxtest::RunProgram("python3", {"-c",
                                       "import os, sys, zipfile\n"
                                       "what, path = sys.argv[1], sys.argv[2]\n"
                                       "z = zipfile.ZipFile(path, 'w') if what == 'new' else None\n"
                                       "for d in range(12):\n"
                                       "  for f in range(1000):\n"
                                       "    n = 'd%02d/f%04d' % (d, f)\n"
                                       "    if z: z.writestr(n, 'new ' + n); continue\n"
                                       "    p = os.path.join(path, n)\n"
                                       "    os.makedirs(os.path.dirname(p), exist_ok=True)\n"
                                       "    open(p, 'w').write('old ' + n)\n"
                                       "if z: z.close()\n",
                                       what, path}),
        0);
  };
  make("new", archive);
  make("old", dest);
  // How many files hold the old and the new text.
  auto count = [&](int* oldFiles, int* newFiles) {
    *oldFiles = *newFiles = 0;
    QDirIterator it(dest, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QByteArray text = Read(it.next());
      if (text.startsWith("old ")) ++*oldFiles;
      if (text.startsWith("new ")) ++*newFiles;
    }
  };
  const QString prefix = ".module.unzip-";
  auto leftovers = [&] {
    return QDir(m_work).entryList({prefix + "*"}, QDir::AllEntries | QDir::Hidden);
  };
  // Starts a child that unpacks the archive, and kills it once when() holds.
  auto killWhen = [&](const std::function<bool()>& when) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("JXTEST_UNZIP_KILL_ZIP", archive);
    env.insert("JXTEST_UNZIP_KILL_DEST", dest);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=UnzipKill.*", "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(child.waitForStarted(30000));
    QElapsedTimer clock;
    clock.start();
    while (!child.waitForFinished(0) && clock.elapsed() < 120000) {
      if (!when()) continue;
      ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
      break;
    }
    child.waitForFinished(30000);
  };

  int oldFiles = 0, newFiles = 0;
  killWhen([&] { return Read(dest + "/d00/f0000").startsWith("new "); });
  count(&oldFiles, &newFiles);
  EXPECT_TRUE((oldFiles == 12000 && newFiles == 0) || (oldFiles == 0 && newFiles == 12000))
      << oldFiles << " old and " << newFiles << " new files";

  // Back to the old copy, then a kill while the child still unpacks.
  ASSERT_TRUE(QDir(dest).removeRecursively());
  make("old", dest);
  killWhen([&] {
    const QStringList staging = leftovers();
    return !staging.isEmpty() && QFileInfo::exists(m_work + "/" + staging.first() + "/d00/f0500");
  });
  count(&oldFiles, &newFiles);
  EXPECT_EQ(oldFiles, 12000);
  EXPECT_FALSE(leftovers().isEmpty()) << "the kill came too late to leave a staging folder";

  // The next unpack clears what the killed runs left.
  ASSERT_TRUE(UnzipToFolder(W(archive).c_str(), W(dest).c_str()));
  count(&oldFiles, &newFiles);
  EXPECT_EQ(newFiles, 12000);
  EXPECT_EQ(leftovers(), QStringList());
}

// Run only as the child of KilledUpdateLeavesOneWholeCopy.
TEST(UnzipKill, DISABLED_ChildUnpacks) {
  UnzipToFolder(qEnvironmentVariable("JXTEST_UNZIP_KILL_ZIP").toStdWString().c_str(),
                qEnvironmentVariable("JXTEST_UNZIP_KILL_DEST").toStdWString().c_str());
}
