#include "FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace jxplatform {

QString ExecutableFilePath() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return QString();
    if (static_cast<size_t>(n) < buf.size()) return QFile::decodeName(QByteArray(buf.data(), n));
    buf.resize(buf.size() * 2);
  }
}

static void FillEntry(const QByteArray& path, const struct stat& st, FolderEntry& entry) {
  entry.isLink = S_ISLNK(st.st_mode);
  entry.isFolder = S_ISDIR(st.st_mode);
  entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  entry.isReadOnly = !entry.isLink && access(path.constData(), W_OK) != 0;
}

bool StatNoFollow(const QString& path, FolderEntry& entry) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (native.isEmpty() || lstat(native.constData(), &st) != 0) return false;
  entry = FolderEntry();
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  entry.name = slash >= 0 ? path.mid(slash + 1) : path;
  entry.isHidden = entry.name.startsWith(QLatin1Char('.'));
  FillEntry(native, st, entry);
  return true;
}

bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  QByteArray base = QFile::encodeName(folder);
  if (base.isEmpty()) return false;
  DIR* dir = opendir(base.constData());
  if (!dir) return false;
  if (!base.endsWith('/')) base += '/';
  while (dirent* d = readdir(dir)) {
    const char* n = d->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    const QByteArray full = base + n;
    struct stat st {};
    if (lstat(full.constData(), &st) != 0) continue;  // vanished meanwhile
    FolderEntry e;
    e.name = QFile::decodeName(n);
    e.isHidden = n[0] == '.';
    FillEntry(full, st, e);
    entries.push_back(std::move(e));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
  });
  return true;
}

bool VolumeSpace(const QString& path, uint64_t* total, uint64_t* available) {
  const QByteArray native = QFile::encodeName(path);
  struct statvfs vs {};
  if (native.isEmpty() || statvfs(native.constData(), &vs) != 0) return false;
  if (total) *total = static_cast<uint64_t>(vs.f_blocks) * vs.f_frsize;
  if (available) *available = static_cast<uint64_t>(vs.f_bavail) * vs.f_frsize;
  return true;
}

bool RemoveEmptyFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  return !native.isEmpty() && rmdir(native.constData()) == 0;
}

}  // namespace jxplatform
