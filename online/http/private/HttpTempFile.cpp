#include "HttpTempFile.h"

#include <QFileInfo>

namespace jxhttp {

qint64 PartialFileSize(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) {
    QFile::remove(path);  // removes the link, never what it points to
    return -1;
  }
  return info.exists() ? info.size() : -1;
}

bool OpenTemporaryFile(QFile* file, bool append, QString* error) {
  const QString path = file->fileName();
  if (append) {
    if (QFileInfo(path).isSymLink()) {
      *error = QStringLiteral("the partial file is a link");
      return false;
    }
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly |
                   QIODevice::Unbuffered))
      return true;
  } else {
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path)) QFile::remove(path);
    if (file->open(QIODevice::NewOnly | QIODevice::Unbuffered)) return true;
  }
  *error = file->errorString();
  return false;
}

bool WriteAll(QFile* file, const char* data, qint64 size, QString* error) {
  while (size > 0) {
    // The write after a short one fails and leaves the system's reason in errorString().
    const qint64 n = file->write(data, size);
    if (n <= 0) {
      *error = file->errorString();
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace jxhttp
