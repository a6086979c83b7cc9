#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

#include "ShellHelpers.h"
#include "TestSupport.h"
#include "ThumbnailCacheEntry.h"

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

namespace {

void WritePicture(const QString& path, QColor color, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(path, "png"));
}

}  // namespace

TEST(ShellHelpers, KnownFoldersComeFromTheUserFolders) {
  EXPECT_EQ(QString::fromWCharArray(GetKnownFolder(FOLDERID_Downloads).c_str()),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)));
  EXPECT_EQ(QString::fromWCharArray(GetKnownFolder(FOLDERID_Documents).c_str()),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
  EXPECT_EQ(QString::fromWCharArray(GetKnownFolder(FOLDERID_RoamingAppData).c_str()),
            QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")));
  const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_TRUE(GetKnownFolder(unknown).IsEmpty());
}

TEST(ShellHelpers, ThumbnailsPreferACurrentCacheEntry) {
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

TEST(ShellHelpers, WindowStylesAreKeptPerWindow) {
  QWidget a, b;
  const HWND ha(a.winId()), hb(b.winId());
  ASSERT_TRUE(ha);
  EXPECT_TRUE(JXModifyStyle(ha, 0, 0x00800000, 0));
  EXPECT_FALSE(JXModifyStyle(ha, 0, 0x00800000, 0x20));  // already set: nothing changes
  EXPECT_EQ(JXGetStyle(ha), 0x00800000u);
  EXPECT_EQ(JXGetStyle(hb), 0u);
  EXPECT_TRUE(JXModifyStyle(hb, 0, 0x10, 0));
  EXPECT_TRUE(JXModifyStyle(ha, 0x00800000, 0x1, 0));
  EXPECT_EQ(JXGetStyle(ha), 0x1u);
  EXPECT_EQ(JXGetStyle(hb), 0x10u);
  EXPECT_EQ(JXGetStyleEx(ha), 0u);  // the extended style is a record of its own
  EXPECT_TRUE(JXModifyStyleEx(ha, 0, 0x8, 0));
  EXPECT_FALSE(JXModifyStyleEx(ha, 0x4, 0, 0));
  EXPECT_EQ(JXGetStyleEx(ha), 0x8u);
  const HWND foreign(static_cast<WId>(0x7fff1234));
  EXPECT_TRUE(JXModifyStyle(foreign, 0, 0x2, 0));
  EXPECT_FALSE(JXModifyStyle(foreign, 0, 0x2, 0));
  EXPECT_FALSE(JXModifyStyle(HWND(), 0, 0x2, 0));
}

TEST(ShellHelpers, FoldersOpenAndMissingFilesOpenTheirFolder) {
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
TEST(ShellHelpers, ShowItemsReachesTheFileManager) {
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
               {"--gtest_filter=ShellHelpers.ShowItemsReachesTheFileManager"});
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
                                     "--gtest_filter=ShellHelpers.ShowItemsReachesTheFileManager"});
  ASSERT_TRUE(session.waitForFinished(60000));
  const QByteArray log = session.readAll();
  EXPECT_EQ(session.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(log.contains("[  PASSED  ] 1 test")) << log.toStdString();
}

#include "ShellHelpers_test.moc"
