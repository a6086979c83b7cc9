// What a port of the shell seam must do: start programs with an argument list, hand documents
// and folders to the desktop's opener, open paths through the desktop services and say when no
// file manager answers.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <memory>

#include "Shell.h"
#include "TestSupport.h"

namespace {

// Records what is handed to the desktop services.
class OpenRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

void WriteFile(const QString& path, const QByteArray& data, bool executable = false) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  f.close();
  if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in for the desktop's opener, first on PATH, that writes its arguments (one a line)
// and its working folder to a log.
class FakeOpener {
 public:
  FakeOpener() {
    m_log = m_dir.filePath("opener.log");
    WriteFile(m_dir.filePath("xdg-open"),
              "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                  m_log.toLocal8Bit() + ".part' && mv '" + m_log.toLocal8Bit() + ".part' '" +
                  m_log.toLocal8Bit() + "'\n",
              true);
    m_path = std::make_unique<jxtest::ScopedEnv>(
        "PATH", (m_dir.path().toLocal8Bit() + ":" + qgetenv("PATH")).constData());
  }
  const QString& log() const { return m_log; }

 private:
  QTemporaryDir m_dir;
  QString m_log;
  std::unique_ptr<jxtest::ScopedEnv> m_path;
};

}  // namespace

TEST(Shell, ProgramsGetTheirParametersAsAnArgumentList) {
  if (!jxtest::HaveProgram("touch")) GTEST_SKIP() << "touch is not installed";
  QTemporaryDir dir;
  const QString touch = QStandardPaths::findExecutable("touch");
  // Quotes group, and nothing reads ";" as a command separator; relative names land in the
  // working folder.
  EXPECT_TRUE(jxplatform::ShellStart(touch, "\"made here.txt\" ;rm", dir.path(), true));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{";rm", "made here.txt"}));

  // An executable file that the system cannot run does not start.
  const QString broken = dir.filePath("broken");
  WriteFile(broken,
            QByteArray("\x7f"
                       "ELF garbage",
                       12),
            true);
  EXPECT_FALSE(jxplatform::ShellStart(broken, QString(), dir.path(), true));
  EXPECT_FALSE(jxplatform::ShellStart(QString(), QString(), dir.path(), true));
}

TEST(Shell, DocumentsAndFoldersGoToTheOpenerByAbsolutePath) {
  FakeOpener opener;
  QTemporaryDir dir;
  const QString document = dir.filePath("-rf notes.txt");
  WriteFile(document, "text");
  // Relative to the current folder: the opener still gets the absolute path, never an option.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  EXPECT_TRUE(jxplatform::ShellStart("-rf notes.txt", "--ignored", dir.path(), true));
  QDir::setCurrent(previous);
  EXPECT_EQ(ReadFile(opener.log()), dir.path().toUtf8() + "\n" + document.toUtf8() + "\n");

  // A folder, and a file that the opener may still know what to do with.
  QFile::remove(opener.log());
  EXPECT_TRUE(jxplatform::ShellStart(dir.path(), QString(), QString(), true));
  EXPECT_EQ(ReadFile(opener.log()), previous.toUtf8() + "\n" + dir.path().toUtf8() + "\n");

  // Without waiting the opener runs on its own.
  QFile::remove(opener.log());
  EXPECT_TRUE(jxplatform::ShellStart(document, QString(), dir.path(), false));
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(opener.log()) && t.elapsed() < 30000) QThread::msleep(20);
  EXPECT_EQ(ReadFile(opener.log()), dir.path().toUtf8() + "\n" + document.toUtf8() + "\n");
}

TEST(Shell, PathsOpenThroughTheDesktopServices) {
  OpenRecorder recorder;
  QDesktopServices::setUrlHandler("file", &recorder, "open");
  QTemporaryDir dir;
  EXPECT_TRUE(jxplatform::ShellOpenPath(dir.path()));
  EXPECT_FALSE(jxplatform::ShellOpenPath(QString()));
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(recorder.opened, (QList<QUrl>{QUrl::fromLocalFile(dir.path())}));
}

TEST(Shell, NoSessionBusMeansNoFileManager) {
  jxtest::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/jxtest-bus");
  QTemporaryDir dir;
  EXPECT_FALSE(jxplatform::ShowItemInFileManager(dir.path(), 2000));
  EXPECT_FALSE(jxplatform::ShowItemInFileManager(QString(), 2000));
}

#include "Shell_test.moc"
