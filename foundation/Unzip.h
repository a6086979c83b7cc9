#pragma once
// Unpacks zip archives (module packages, icon archives) into a folder.
#include <QString>
#include <cstdint>
#include <functional>

// The most bytes one archive may unpack to, and the most entries it may hold.
constexpr uint64_t kUnzipMaxBytes = 2ull << 30;
constexpr uint64_t kUnzipMaxEntries = 20000;

// Unpacks every entry of the archive below the target folder, which is created when missing.
// Entries are confined to the folder: "\" separates like "/", and an absolute name, a drive
// letter, a ".." component, a control character in a name or a symbolic-link entry fails the
// whole archive; stored permissions are ignored. A target that is a link is refused, and
// nothing is written through an existing link. The new copy (the archive's entries plus what
// an earlier copy holds beside them) is built in a staging folder beside the target and swapped
// in by rename only when all of it came out, so a damaged or refused archive, or a process
// killed on the way, leaves the earlier copy whole; what an interrupted unpack left beside the
// target is removed by the next unpack into it. An archive that unpacks to more than
// kUnzipMaxBytes or holds more than kUnzipMaxEntries entries is refused. True when at least
// one entry was unpacked.
bool UnzipToFolder(const wchar_t* zipPath, const wchar_t* folder);

// UnzipToFolder, with complete called on the new copy's staging folder once the archive is in
// it and before it takes the target's place: what complete writes there (a version file)
// arrives together with the archive's entries, or not at all.
bool UnzipToFolderThen(const wchar_t* zipPath, const wchar_t* folder,
                       const std::function<void(const QString& staged)>& complete);

// The same with a cap on the total unpacked size and on the number of entries (folders
// count too); an archive beyond either is refused.
bool UnzipToFolderLimited(const wchar_t* zipPath, const wchar_t* folder, uint64_t maxBytes,
                          uint64_t maxEntries = kUnzipMaxEntries);
