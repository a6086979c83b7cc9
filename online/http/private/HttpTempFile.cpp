#include "HttpTempFile.h"

#include <QFileInfo>
#include <QSaveFile>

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

namespace jxhttp {

namespace {

constexpr int kMaxValidator = 256;        // bytes of an ETag or a Last-Modified text
constexpr qint64 kMaxOriginFile = 16384;  // bytes of a note

QString OriginPath(const QString& tmpPath) { return tmpPath + QStringLiteral(".origin"); }

bool PlainValue(const std::string& value) {
  if (value.empty() || value.size() > kMaxValidator) return false;
  for (unsigned char c : value)
    if (c < 0x20 || c >= 0x7f) return false;
  return true;
}

}  // namespace

PartialOrigin OriginOfAnswer(const std::string& url, const std::string& etag,
                             const std::string& lastModified) {
  PartialOrigin origin;
  origin.url = url;
  if (PlainValue(etag) && etag.compare(0, 2, "W/") != 0) origin.etag = etag;
  if (PlainValue(lastModified)) origin.lastModified = lastModified;
  return origin;
}

bool SameFile(const PartialOrigin& origin, const std::string& etag,
              const std::string& lastModified) {
  if (!origin.etag.empty() && !etag.empty() && etag != origin.etag) return false;
  if (!origin.lastModified.empty() && !lastModified.empty() && lastModified != origin.lastModified)
    return false;
  return true;
}

bool WriteOrigin(const QString& tmpPath, const PartialOrigin& origin) {
  const QString path = OriginPath(tmpPath);
  if (QFileInfo(path).isSymLink()) QFile::remove(path);
  const std::string text = "url " + origin.url + "\netag " + origin.etag + "\nlast-modified " +
                           origin.lastModified + "\n";
  if (origin.url.find('\n') != std::string::npos || text.size() > kMaxOriginFile) return false;
  // Written beside the note and renamed over it: a note is whole or absent.
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  return file.open(QIODevice::WriteOnly) &&
         file.write(text.data(), static_cast<qint64>(text.size())) ==
             static_cast<qint64>(text.size()) &&
         file.commit();
}

bool ReadOrigin(const QString& tmpPath, PartialOrigin* origin) {
  *origin = PartialOrigin();
  const QFileInfo info(OriginPath(tmpPath));
  if (info.isSymLink() || !info.isFile() || info.size() > kMaxOriginFile) return false;
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = file.read(kMaxOriginFile).split('\n');
  bool hasUrl = false;
  for (const QByteArray& line : lines) {
    const int blank = line.indexOf(' ');
    if (blank < 0) continue;
    const QByteArray key = line.left(blank);
    const std::string value = line.mid(blank + 1).toStdString();
    if (key == "url") {
      origin->url = value;
      hasUrl = true;
    } else if (key == "etag") {
      origin->etag = value;
    } else if (key == "last-modified") {
      origin->lastModified = value;
    }
  }
  return hasUrl;
}

void RemoveOrigin(const QString& tmpPath) { QFile::remove(OriginPath(tmpPath)); }

void RemovePartial(const QString& tmpPath) {
  QFile::remove(tmpPath);
  RemoveOrigin(tmpPath);
}

}  // namespace jxhttp
