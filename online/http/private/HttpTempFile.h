#pragma once
// The temporary file of a download, which is never written through a link.
#include <QFile>
#include <QString>

namespace jxhttp {

// Bytes in the temporary file at path, or -1 when there is none. A link of that name is
// never a partial download: it is removed, and the answer is -1.
qint64 PartialFileSize(const QString& path);

// Opens file (its name set) for writing. A fresh file (append false) is created exclusively
// once an earlier file or link of that name is gone, so a link planted meanwhile makes the
// open fail instead of being followed; append true opens an existing plain file at its end
// and refuses a link. False with the reason in *error.
bool OpenTemporaryFile(QFile* file, bool append, QString* error);

}  // namespace jxhttp
