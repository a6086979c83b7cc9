#include "QFileLayer.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

QString WidePathToQString(const wchar_t* path) {
  if (!path || !*path) return QString();
  QString s = QString::fromWCharArray(path);
  s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return s;
}

bool OpenQFile(const wchar_t* path, QFile** file, uint32_t mode) {
  if (file) *file = nullptr;
  const QString name = WidePathToQString(path);
  if (name.isEmpty() || !file) return false;
  // Unbuffered: a write that does not reach the file shows in the write's own result.
  QIODevice::OpenMode qmode = QIODevice::ReadOnly | QIODevice::Unbuffered;
  if (mode & QFILE_MODE_WRITE) qmode |= QIODevice::WriteOnly;
  if (mode & QFILE_MODE_CREATE) qmode |= QIODevice::ReadWrite | QIODevice::Truncate;
  if (mode & QFILE_MODE_NEW_ONLY) qmode |= QIODevice::NewOnly | QIODevice::ReadWrite;
  auto f = std::make_unique<QFile>(name);
  if (!f->open(qmode)) return false;
  *file = f.release();
  return true;
}

bool CreateQFile(const wchar_t* path, QFile** file, uint32_t mode) {
  return OpenQFile(path, file, mode | QFILE_MODE_CREATE);
}

bool CloseQFile(QFile* file) {
  if (file) {
    file->close();
    delete file;
  }
  return true;
}

bool FlushQFile(QFile* file) { return file && file->flush(); }

int64_t GetQFileSize(QFile* file) { return file ? file->size() : 0; }

bool ResizeQFile(QFile* file, int64_t size) { return file && size >= 0 && file->resize(size); }

int64_t ReadQFileAt(QFile* file, void* buffer, int64_t count, int64_t offset) {
  if (!file || count <= 0 || offset < 0 || !file->seek(offset)) return 0;
  const qint64 n = file->read(static_cast<char*>(buffer), count);
  return n > 0 ? n : 0;
}

int64_t WriteQFileAt(QFile* file, const void* buffer, int64_t count, int64_t offset) {
  if (!file || count <= 0 || offset < 0 || !file->seek(offset)) return 0;
  const qint64 n = file->write(static_cast<const char*>(buffer), count);
  return n > 0 ? n : 0;
}

int64_t WriteQFile(QFile* file, const void* buffer, int64_t count) {
  if (!file || count <= 0) return 0;
  const qint64 n = file->write(static_cast<const char*>(buffer), count);
  return n > 0 ? n : 0;
}

int64_t ReadWholeFile(const wchar_t* path, void* buffer, int64_t count) {
  QFile* f = nullptr;
  if (!buffer || !OpenQFile(path, &f, QFILE_MODE_READ)) return 0;
  std::unique_ptr<QFile> owner(f);
  if (count <= 0) count = f->size();
  int64_t done = 0;
  while (done < count) {
    const qint64 n = f->read(static_cast<char*>(buffer) + done, count - done);
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool WriteWholeFile(const wchar_t* path, const void* buffer, int64_t count) {
  const QString name = WidePathToQString(path);
  if (name.isEmpty() || count < 0 || (count > 0 && !buffer)) return false;
  QSaveFile f(name);
  // Unbuffered, so that a write the file system cuts short shows in write()'s result: a
  // buffered QSaveFile can report a cut final flush as a successful commit.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (count > 0 && f.write(static_cast<const char*>(buffer), count) != count) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}
