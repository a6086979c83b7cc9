#include "FileManager.h"

#include <QFileInfo>

#include "QFileLayer.h"
#include "Shell.h"

namespace {

// The text before the last separator, with the separators directly before it stepped over.
QString ParentText(const QString& path) {
  int i = path.lastIndexOf(QLatin1Char('/'));
  if (i < 0) return QString();
  while (i > 0 && path.at(i - 1) == QLatin1Char('/')) --i;
  return i == 0 ? QStringLiteral("/") : path.left(i);
}

}  // namespace

bool OpenFolderAndSelectFile(const wchar_t* path) {
  const QString p = WidePathToQString(path);
  if (p.isEmpty()) return false;
  const QFileInfo info(p);
  if (info.isDir()) return jxplatform::ShellOpenPath(p);
  if (!info.isFile()) return jxplatform::ShellOpenPath(ParentText(p));
  if (jxplatform::ShowItemInFileManager(p)) return true;
  // No file manager answered: open the folder instead.
  return jxplatform::ShellOpenPath(info.absolutePath());
}
