#include "TList.h"

#include "PathHelpers.h"

void DeleteListedFiles(TList<TString<wchar_t, 8>>& list) {
  for (TString<wchar_t, 8>& path : list) {
    if (path.IsEmpty()) continue;
    // Failures are ignored: what can be removed is removed.
    if (IsFolder(path.c_str()))
      DeleteFolderTree(path.c_str(), false);
    else
      RemoveFile(path.c_str());
  }
  list.RemoveAll();
}
