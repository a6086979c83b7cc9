#pragma once
// The last step of both downloaders: the temporary file becomes the target in one step, so
// the earlier target survives anything that failed before.
#include <QFile>
#include <QString>
#include <cstdio>

namespace jxhttp {

inline bool ReplaceFile(const QString& source, const QString& target) {
  return std::rename(QFile::encodeName(source).constData(),
                     QFile::encodeName(target).constData()) == 0;
}

}  // namespace jxhttp
