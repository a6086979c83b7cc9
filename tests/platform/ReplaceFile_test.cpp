// The contract of ReplaceFile: one-step replacement, never through a link, the system's
// reason on failure.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "ReplaceFile.h"

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const char* name) const { return dir_.path() + "/" + name; }
  QTemporaryDir dir_;
};

TEST_F(ReplaceFileTest, ReplacesAnExistingTargetOrCreatesIt) {
  ASSERT_TRUE(Write(Path("new"), "new content"));
  ASSERT_TRUE(Write(Path("target"), "old"));
  QString error = "untouched";
  ASSERT_TRUE(jxplatform::ReplaceFile(Path("new"), Path("target"), &error));
  EXPECT_EQ(Read(Path("target")), QByteArray("new content"));
  EXPECT_FALSE(QFileInfo::exists(Path("new")));
  EXPECT_EQ(error, QString("untouched"));

  ASSERT_TRUE(Write(Path("new"), "fresh"));
  ASSERT_TRUE(jxplatform::ReplaceFile(Path("new"), Path("missing")));
  EXPECT_EQ(Read(Path("missing")), QByteArray("fresh"));
}

TEST_F(ReplaceFileTest, ReaderNeverSeesAPartOrNoFile) {
  // Two contents of the same size take turns; a reader beside them must always find one of
  // them whole.
  const QByteArray a(256 * 1024, 'a'), b(256 * 1024, 'b');
  ASSERT_TRUE(Write(Path("target"), a));
  std::atomic<bool> done{false};
  std::atomic<int> bad{0}, reads{0};
  std::thread reader([&] {
    while (!done) {
      const QByteArray got = Read(Path("target"));
      if (got != a && got != b) ++bad;
      ++reads;
    }
  });
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(Write(Path("next"), i % 2 ? a : b));
    ASSERT_TRUE(jxplatform::ReplaceFile(Path("next"), Path("target")));
  }
  // Let the reader look at least a few times, however slowly it runs.
  while (reads < 5) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(bad, 0);
}

TEST_F(ReplaceFileTest, NeverWritesThroughALink) {
  ASSERT_TRUE(Write(Path("victim"), "keep me"));
  ASSERT_TRUE(QFile::link(Path("victim"), Path("link")));
  ASSERT_TRUE(QFile::link(Path("nowhere"), Path("dangling")));
  ASSERT_TRUE(Write(Path("new1"), "one"));
  ASSERT_TRUE(Write(Path("new2"), "two"));

  ASSERT_TRUE(jxplatform::ReplaceFile(Path("new1"), Path("link")));
  EXPECT_FALSE(QFileInfo(Path("link")).isSymLink());
  EXPECT_EQ(Read(Path("link")), QByteArray("one"));
  EXPECT_EQ(Read(Path("victim")), QByteArray("keep me"));

  ASSERT_TRUE(jxplatform::ReplaceFile(Path("new2"), Path("dangling")));
  EXPECT_FALSE(QFileInfo(Path("dangling")).isSymLink());
  EXPECT_EQ(Read(Path("dangling")), QByteArray("two"));
  EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
}

TEST_F(ReplaceFileTest, FailureGivesTheSystemsReasonAndChangesNothing) {
  ASSERT_TRUE(Write(Path("target"), "old"));
  ASSERT_TRUE(Write(Path("source"), "new"));
  ASSERT_TRUE(QDir(dir_.path()).mkpath("folder/inside"));
  struct Case {
    QString source, target;
    const char* reason;  // the system's own words
  };
  const Case cases[] = {
      {Path("absent"), Path("target"), "No such file or directory"},
      {Path("source"), Path("no-folder/target"), "No such file or directory"},
      {Path("source"), Path("folder"), "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    QString error;
    EXPECT_FALSE(jxplatform::ReplaceFile(c.source, c.target, &error));
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    EXPECT_EQ(Read(Path("target")), QByteArray("old"));
    EXPECT_EQ(Read(Path("source")), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(Path("folder/inside")).isDir());
  }
  EXPECT_FALSE(jxplatform::ReplaceFile(Path("absent"), Path("target")));  // no error text asked
}

}  // namespace
