#pragma once
// The temporary file of a download: never written through a link, and written so that a
// failure carries the system's reason.
#include <QFile>
#include <QString>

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

}  // namespace jxhttp
