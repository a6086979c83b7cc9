#include "Unzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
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
  for (const QChar c : name)  // a line end or a tab would make a name no list can hold
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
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

// Completes staged (the archive's entries) with what the earlier copy in dest has beside them,
// so that the staged folder becomes the whole new copy. Refuses (false) where an entry would
// replace a folder by a file, a file by a folder, or meet an existing link.
bool AddEarlierEntries(const QString& dest, const QString& staged) {
  const QFileInfoList entries = QDir(dest).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    const QString s = staged + QLatin1Char('/') + e.fileName();
    const QFileInfo si(s);
    if (si.exists()) {
      if (e.isSymLink() || e.isDir() != si.isDir()) return false;
      if (e.isDir() && !AddEarlierEntries(e.filePath(), s)) return false;
      continue;
    }
    std::error_code ec;
    if (e.isSymLink()) {  // kept as the link it is, never followed
      const std::filesystem::path to =
          std::filesystem::read_symlink(QFile::encodeName(e.filePath()).constData(), ec);
      if (ec) return false;
      std::filesystem::create_symlink(to, QFile::encodeName(s).constData(), ec);
      if (ec) return false;
    } else if (e.isDir()) {
      if (!QDir().mkdir(s) || !AddEarlierEntries(e.filePath(), s)) return false;
    } else if (!QFile::copy(e.filePath(), s)) {
      return false;
    }
  }
  return true;
}

// What interrupted unpacks into one target leave beside it: its staging folders, and the
// earlier copy when the process ended between the two moves of a swap without exchange.
void RemoveLeftovers(const QString& parent, const QString& prefix, const QString& dest) {
  const QString backup = parent + QLatin1Char('/') + prefix + QStringLiteral("backup");
  if (!QFileInfo::exists(dest) && !QFileInfo(dest).isSymLink() && QFileInfo(backup).isDir() &&
      !QFileInfo(backup).isSymLink())
    QDir().rename(backup, dest);
  const QFileInfoList entries = QDir(parent).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    const QString name = e.fileName();
    if (!name.startsWith(prefix) || name.size() != prefix.size() + 6) continue;
    if (e.isDir() && !e.isSymLink())
      QDir(e.filePath()).removeRecursively();  // links inside go as links
    else
      QFile::remove(e.filePath());
  }
}

}  // namespace

namespace {

bool Unzip(const wchar_t* zipPath, const wchar_t* folder, uint64_t maxBytes, uint64_t maxEntries,
           const std::function<void(const QString&)>& complete) {
  const QString archive = WidePathToQString(zipPath);
  const QString target = WidePathToQString(folder);
  if (archive.isEmpty() || target.isEmpty()) return false;

  QuaZip zip(archive);
  zip.setFileNameCodec(jxplatform::AnsiCodec());  // names without the UTF-8 flag
  if (!zip.open(QuaZip::mdUnzip)) return false;

  const QString dest = QDir::cleanPath(QDir(target).absolutePath());
  const QFileInfo destInfo(dest);
  // A target that is a link would put the files wherever it points.
  if (destInfo.isSymLink() || (destInfo.exists() && !destInfo.isDir())) return false;
  const QString parent = destInfo.absolutePath();
  if (!QDir().mkpath(parent)) return false;
  const QString prefix = QStringLiteral(".") + destInfo.fileName() + QStringLiteral(".unzip-");
  RemoveLeftovers(parent, prefix, dest);
  // The new copy is built whole beside the target (one file system), then takes its place.
  QTemporaryDir staging(parent + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
  if (!staging.isValid()) return false;
  const QString root = QDir::cleanPath(staging.path());
  // The staging folder becomes the target itself: give it a folder's usual rights.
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

  const QFileInfo now(dest);
  if (!now.exists() && !now.isSymLink()) {
    if (complete) complete(root);
    // A move that never replaces: a target that appeared meanwhile fails it.
    if (!QDir().rename(root, dest)) return false;
    staging.setAutoRemove(false);
    return true;
  }
  if (now.isSymLink() || !now.isDir() || !AddEarlierEntries(dest, root)) return false;
  if (complete) complete(root);
  // The swap: the target holds the earlier copy whole until the new one is whole. Afterwards
  // the staging folder holds the earlier copy and goes with it.
  if (jxplatform::ExchangePaths(root, dest)) return true;
  // A file system that cannot swap: two moves, the earlier copy kept aside between them (the
  // next unpack into this target puts it back when a process ended in between).
  const QString backup = parent + QLatin1Char('/') + prefix + QStringLiteral("backup");
  if (!QDir().rename(dest, backup)) return false;
  if (!QDir().rename(root, dest)) {
    QDir().rename(backup, dest);
    return false;
  }
  staging.setAutoRemove(false);
  QDir(backup).removeRecursively();
  return true;
}

}  // namespace

bool UnzipToFolderLimited(const wchar_t* zipPath, const wchar_t* folder, uint64_t maxBytes,
                          uint64_t maxEntries) {
  return Unzip(zipPath, folder, maxBytes, maxEntries, {});
}

bool UnzipToFolder(const wchar_t* zipPath, const wchar_t* folder) {
  return Unzip(zipPath, folder, kUnzipMaxBytes, kUnzipMaxEntries, {});
}

bool UnzipToFolderThen(const wchar_t* zipPath, const wchar_t* folder,
                       const std::function<void(const QString& staged)>& complete) {
  return Unzip(zipPath, folder, kUnzipMaxBytes, kUnzipMaxEntries, complete);
}
