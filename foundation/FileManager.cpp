#include "FileManager.h"

#include <QFileInfo>

#include "PathHelpers.h"
#include "QFileLayer.h"
#include "Shell.h"

bool OpenFolderAndSelectFile(const wchar_t* path) {
  const QString p = WidePathToQString(path);
  if (p.isEmpty()) return false;
  const QFileInfo info(p);
  if (info.isDir()) return jxplatform::ShellOpenPath(p);
  if (!info.isFile()) return jxplatform::ShellOpenPath(FolderPart(p));
  if (jxplatform::ShowItemInFileManager(p)) return true;
  // No file manager answered: open the folder instead.
  return jxplatform::ShellOpenPath(info.absolutePath());
}
