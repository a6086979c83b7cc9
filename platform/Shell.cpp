#include "Shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace jxplatform {

bool ShellOpenPath(const QString& path) {
  if (path.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool ShowItemInFileManager(const QString& path, int timeoutMs) {
  if (path.isEmpty()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  const QString uri =
      QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
  call << QStringList{uri} << QString();
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool ShellStart(const QString& file, const QString& parameters, const QString& workFolder,
                bool wait) {
  if (file.isEmpty()) return false;
  QString program = file;
  QStringList args;
  const QFileInfo info(file);
  if (info.isFile() && info.isExecutable()) {
    if (!parameters.isEmpty()) args = QProcess::splitCommand(parameters);
  } else {
    program = QStringLiteral("xdg-open");
    args << info.absoluteFilePath();
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  if (!workFolder.isEmpty()) process.setWorkingDirectory(workFolder);
  if (!wait) return process.startDetached();
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted(-1)) return false;
  process.waitForFinished(-1);
  return true;
}

}  // namespace jxplatform
