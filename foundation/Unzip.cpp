#include "Unzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/unzip.h>

#include "CodePage.h"
#include "QFileLayer.h"
#include "ReplaceFile.h"

namespace {

// The entry's path below the target, or false for a name that would leave it.
bool SafeEntryPath(QString name, QString* relative, bool* isFolder) {
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) return false;
  if (name.size() >= 2 && name.at(1) == QLatin1Char(':')) return false;  // a drive letter
  *isFolder = name.endsWith(QLatin1Char('/'));
  QStringList kept;
  for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String("..")) return false;
    if (part == QLatin1String(".")) continue;
    kept << part;
  }
  *relative = kept.join(QLatin1Char('/'));
  return true;
}

bool Inside(const QString& root, const QString& path) {
  return QDir::cleanPath(path).startsWith(root + QLatin1Char('/'));
}

bool ExtractEntry(QuaZip& zip, const QString& target, uint64_t maxBytes, uint64_t* total) {
  QuaZipFile in(&zip);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QFile out(target);
  // A fresh file in the staging folder; permissions stay the default ones.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  char buf[65536];
  for (;;) {
    const qint64 n = in.read(buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) break;
    *total += static_cast<uint64_t>(n);
    if (*total > maxBytes) return false;
    if (out.write(buf, n) != n) return false;
  }
  in.close();  // checks the CRC
  if (in.getZipError() != UNZ_OK) return false;
  return out.flush() && (out.close(), out.error() == QFileDevice::NoError);
}

// Can staged (a folder) be merged into dest without replacing a folder by a file, a file by a
// folder, or writing through a link?
bool CanMerge(const QString& staged, const QString& dest) {
  const QFileInfoList entries = QDir(staged).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    const QFileInfo d(dest + QLatin1Char('/') + e.fileName());
    if (d.isSymLink()) return false;
    if (!d.exists()) continue;
    if (e.isDir() != d.isDir()) return false;
    if (e.isDir() && !CanMerge(e.filePath(), d.filePath())) return false;
  }
  return true;
}

bool Merge(const QString& staged, const QString& dest) {
  const QFileInfoList entries = QDir(staged).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    const QString d = dest + QLatin1Char('/') + e.fileName();
    if (e.isDir() && QFileInfo(d).isDir()) {
      if (!Merge(e.filePath(), d)) return false;
      continue;
    }
    // An existing file is replaced in one step.
    if (!jxplatform::ReplaceFile(e.filePath(), d)) return false;
  }
  return true;
}

}  // namespace

bool UnzipToFolderLimited(const wchar_t* zipPath, const wchar_t* folder, uint64_t maxBytes,
                          uint64_t maxEntries) {
  const QString archive = WidePathToQString(zipPath);
  const QString target = WidePathToQString(folder);
  if (archive.isEmpty() || target.isEmpty()) return false;

  QuaZip zip(archive);
  zip.setFileNameCodec(jxplatform::AnsiCodec());  // names without the UTF-8 flag
  if (!zip.open(QuaZip::mdUnzip)) return false;

  const QString dest = QDir::cleanPath(QDir(target).absolutePath());
  const QFileInfo destInfo(dest);
  if (destInfo.exists() && !destInfo.isDir()) return false;
  const QString parent = destInfo.absolutePath();
  if (!QDir().mkpath(parent)) return false;
  // Staging beside the target keeps the final moves on one file system; when the parent is
  // not writable, an existing target holds the staging folder itself.
  std::unique_ptr<QTemporaryDir> staging = std::make_unique<QTemporaryDir>(
      parent + QStringLiteral("/.") + destInfo.fileName() + QStringLiteral(".unzip-XXXXXX"));
  if (!staging->isValid() && destInfo.isDir())
    staging = std::make_unique<QTemporaryDir>(dest + QStringLiteral("/.unzip-XXXXXX"));
  if (!staging->isValid()) return false;
  const QString root = QDir::cleanPath(staging->path());
  // The staging folder may become the target itself: give it a folder's usual rights.
  QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);

  uint64_t total = 0;
  uint64_t entries = 0;
  int unpacked = 0;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    if (++entries > maxEntries) return false;  // counted as read: the stored count may lie
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return false;
    QString relative;
    bool isFolder = false;
    if (!SafeEntryPath(info.name, &relative, &isFolder)) return false;
    if (info.isSymbolicLink()) return false;
    if (relative.isEmpty()) continue;  // "./" and the like
    const QString path = root + QLatin1Char('/') + relative;
    if (!Inside(root, path)) return false;
    if (isFolder) {
      if (!QDir().mkpath(path)) return false;
    } else {
      if (info.uncompressedSize > maxBytes - std::min(total, maxBytes)) return false;
      if (!QDir().mkpath(QFileInfo(path).absolutePath()) || QFileInfo(path).isDir()) return false;
      if (!ExtractEntry(zip, path, maxBytes, &total)) return false;
    }
    ++unpacked;
  }
  if (zip.getZipError() != UNZ_OK || unpacked == 0) return false;
  zip.close();

  if (!QFileInfo::exists(dest) && !QFileInfo(dest).isSymLink()) {
    // A move that never replaces: a folder that appeared meanwhile is merged into below.
    if (QDir().rename(root, dest)) {
      staging->setAutoRemove(false);
      return true;
    }
    if (!QDir().mkpath(dest)) return false;
  }
  return CanMerge(root, dest) && Merge(root, dest);
}

bool UnzipToFolder(const wchar_t* zipPath, const wchar_t* folder) {
  return UnzipToFolderLimited(zipPath, folder, kUnzipMaxBytes);
}
