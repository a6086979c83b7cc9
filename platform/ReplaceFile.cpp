#include "ReplaceFile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdio.h>

namespace jxplatform {

bool ReplaceFile(const QString& source, const QString& target, QString* error) {
  // rename() replaces the target's directory entry atomically and never resolves a final link.
  if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
      0)
    return true;
  const int code = errno;
  if (error) *error = qt_error_string(code);
  return false;
}

bool ExchangePaths(const QString& first, const QString& second, QString* error) {
  if (renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD,
                QFile::encodeName(second).constData(), RENAME_EXCHANGE) == 0)
    return true;
  const int code = errno;
  if (error) *error = qt_error_string(code);
  return false;
}

}  // namespace jxplatform
