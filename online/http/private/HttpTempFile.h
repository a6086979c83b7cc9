#pragma once
// The temporary file of a download: never written through a link, and written so that a
// failure carries the system's reason; and the note beside it that says which file it is a
// part of, so that only the same file is ever resumed.
#include <QFile>
#include <QString>
#include <string>

namespace jxhttp {

// Bytes in the temporary file at path, or -1 when there is none. A link of that name is
// never a partial download: it is removed, and the answer is -1.
qint64 PartialFileSize(const QString& path);

// Opens file (its name set) for writing. A fresh file (append false) is created exclusively
// once an earlier file or link of that name is gone, so a link planted meanwhile makes the
// open fail instead of being followed; append true opens an existing plain file at its end
// and refuses a link. Writes are unbuffered: a failing one says so at once, not at a close
// that nobody checks. False with the reason in *error.
bool OpenTemporaryFile(QFile* file, bool append, QString* error);

// Writes all size bytes. A short write is continued, so a disk that fills up reports the
// system's reason ("No space left on device") rather than none. False with it in *error.
bool WriteAll(QFile* file, const char* data, qint64 size, QString* error);

// Where a partial file came from: the address it was asked for at, and the validator of the
// answer that began it (a strong ETag, else its Last-Modified text). A partial file is resumed
// only from the same address, with the validator sent as If-Range, so that a server whose
// file has changed answers with the whole new file.
struct PartialOrigin {
  std::string url;
  std::string etag;
  std::string lastModified;
  bool HasValidator() const { return !etag.empty() || !lastModified.empty(); }
  // The If-Range value: the ETag when there is one.
  const std::string& Validator() const { return etag.empty() ? lastModified : etag; }
};

// The validator fields of an answer as a resume can use them: a weak ETag ("W/...") cannot
// vouch for the bytes and is dropped; a value that is too long or not plain text is dropped.
PartialOrigin OriginOfAnswer(const std::string& url, const std::string& etag,
                             const std::string& lastModified);

// Whether an answer to a resumed request (its ETag and Last-Modified, empty when missing)
// still speaks of the file that the origin was noted for; a field the answer leaves out
// proves nothing either way.
bool SameFile(const PartialOrigin& origin, const std::string& etag,
              const std::string& lastModified);

// The note of the partial file at tmpPath (tmpPath + ".origin"): written through a temporary
// file and a rename, never through a link; read only from a small plain file. ReadOrigin is
// false when there is no usable note.
bool WriteOrigin(const QString& tmpPath, const PartialOrigin& origin);
bool ReadOrigin(const QString& tmpPath, PartialOrigin* origin);
void RemoveOrigin(const QString& tmpPath);

// Removes a partial file and its note.
void RemovePartial(const QString& tmpPath);

}  // namespace jxhttp
