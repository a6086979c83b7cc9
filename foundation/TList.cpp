#include "TList.h"

#include <QFile>
#include <QString>

#include "PathHelpers.h"

void DeleteListedFiles(TList<TString<wchar_t, 8>>& list) {
  for (TString<wchar_t, 8>& path : list) {
    if (path.IsEmpty()) continue;
    // Failures are ignored: what can be removed is removed.
    if (IsFolder(path.c_str())) {
      DeleteFolderTree(path.c_str(), false);
    } else {
      QString p = QString::fromWCharArray(path.c_str());
      p.replace(QLatin1Char('\\'), QLatin1Char('/'));
      QFile::remove(p);
    }
  }
  list.RemoveAll();
}
