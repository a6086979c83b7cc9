#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>

#include "FileManager.h"
#include "TestSupport.h"

// Records what the library asks the desktop to open.
class OpenRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

// Stands in for the desktop's file manager on a private session bus.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public slots:
  Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId) {
    std::printf("SHOWITEMS %s|%s\n", uris.join(',').toUtf8().constData(),
                startupId.toUtf8().constData());
    std::fflush(stdout);
    QTimer::singleShot(100, qApp, &QCoreApplication::quit);
  }
};

TEST(FileManager, FoldersOpenAndMissingFilesOpenTheirFolder) {
  // No session bus: showing a file falls back to opening its folder.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/jxtest-bus");
  OpenRecorder recorder;
  QDesktopServices::setUrlHandler("file", &recorder, "open");
  QTemporaryDir dir;
  const QString sub = dir.filePath("sub");
  QDir().mkpath(sub);
  const QString file = sub + "/a.txt";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  EXPECT_TRUE(OpenFolderAndSelectFile(sub.toStdWString().c_str()));
  EXPECT_TRUE(OpenFolderAndSelectFile((sub + "\\gone.txt").toStdWString().c_str()));
  EXPECT_TRUE(OpenFolderAndSelectFile((sub + "//gone.txt").toStdWString().c_str()));
  EXPECT_TRUE(OpenFolderAndSelectFile(file.toStdWString().c_str()));
  EXPECT_FALSE(OpenFolderAndSelectFile(L"gone-without-folder.txt"));
  EXPECT_FALSE(OpenFolderAndSelectFile(nullptr));
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(recorder.opened.size(), 4);
  for (const QUrl& url : recorder.opened) EXPECT_EQ(url, QUrl::fromLocalFile(sub));
}

// The file manager is asked over D-Bus: observed on a private session bus with a stand-in.
TEST(FileManager, ShowItemsReachesTheFileManager) {
  const QByteArray mode = qgetenv("JXTEST_DBUS_MODE");
  if (mode == "fake") {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    FakeFileManager fake;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &fake,
                                   QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));
    std::printf("READY\n");
    std::fflush(stdout);
    QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
    qApp->exec();
    return;
  }
  if (mode == "inner") {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("JXTEST_DBUS_MODE", "fake");
    QProcess fake;
    fake.setProcessEnvironment(env);
    fake.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=FileManager.ShowItemsReachesTheFileManager"});
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (!out.contains("READY") && t.elapsed() < 20000 && fake.state() != QProcess::NotRunning) {
      fake.waitForReadyRead(200);
      out += fake.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("READY")) << out.toStdString();

    OpenRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QTemporaryDir dir;
    const QString file = dir.filePath("中文 file.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(OpenFolderAndSelectFile(file.toStdWString().c_str()));
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(recorder.opened.isEmpty());  // no fallback was needed
    ASSERT_TRUE(fake.waitForFinished(20000));
    out += fake.readAllStandardOutput();
    const QString expected =
        "SHOWITEMS " + QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded()) + "|";
    EXPECT_TRUE(QString::fromUtf8(out).contains(expected)) << out.toStdString();
    return;
  }
  if (!jxtest::HaveProgram("dbus-run-session") || !jxtest::HaveProgram("dbus-daemon"))
    GTEST_SKIP() << "dbus-run-session is not installed (package dbus): D-Bus call not observed";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("JXTEST_DBUS_MODE", "inner");
  QProcess session;
  session.setProcessEnvironment(env);
  session.setProcessChannelMode(QProcess::MergedChannels);
  session.start("dbus-run-session", {"--", QCoreApplication::applicationFilePath(),
                                     "--gtest_filter=FileManager.ShowItemsReachesTheFileManager"});
  ASSERT_TRUE(session.waitForFinished(60000));
  const QByteArray log = session.readAll();
  EXPECT_EQ(session.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(log.contains("[  PASSED  ] 1 test")) << log.toStdString();
}

#include "FileManager_test.moc"
