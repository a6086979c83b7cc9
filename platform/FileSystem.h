#pragma once
// File-system queries that need this platform's own interfaces: the running program's path,
// folder listings that never follow symbolic links, and volume sizes.
#include <QString>
#include <cstdint>
#include <vector>

namespace jxplatform {

// Full path of the running program, from /proc/self/exe; empty when it cannot be read.
QString ExecutableFilePath();

// One entry of a folder listing, described without following a symbolic link.
struct FolderEntry {
  QString name;
  bool isFolder = false;  // a real folder; a link to a folder is a link, not a folder
  bool isLink = false;
  bool isHidden = false;    // the name starts with "."
  bool isReadOnly = false;  // the user may not write it
  uint64_t size = 0;        // bytes of a regular file; 0 for folders and links
};

// Lists a folder without "." and "..", sorted by name (UTF-16 code-unit order), so that
// "the first match" is the same on every run. False when the folder cannot be opened.
bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries);

// Describes one path without following a final symbolic link. False when it does not exist.
bool StatNoFollow(const QString& path, FolderEntry& entry);

// Total and available bytes of the volume that holds the path. False when it cannot be queried.
bool VolumeSpace(const QString& path, uint64_t* total, uint64_t* available);

// Removes an empty folder (never a link). False when it is not an empty folder or cannot go.
bool RemoveEmptyFolder(const QString& path);

}  // namespace jxplatform
