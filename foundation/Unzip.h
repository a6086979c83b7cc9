#pragma once
// Unpacks zip archives (module packages, icon archives) into a folder.
#include <cstdint>

// The most bytes one archive may unpack to, and the most entries it may hold.
constexpr uint64_t kUnzipMaxBytes = 2ull << 30;
constexpr uint64_t kUnzipMaxEntries = 20000;

// Unpacks every entry of the archive below the target folder, which is created when missing.
// Entries are confined to the folder: "\" separates like "/", and an absolute name, a drive
// letter, a ".." component or a symbolic-link entry fails the whole archive; stored permissions
// are ignored and nothing is written through an existing link. The archive is unpacked into a
// staging folder first and moved into place only when all of it came out, so a damaged or
// refused archive leaves the folder as it was; an archive that unpacks to more than
// kUnzipMaxBytes or holds more than kUnzipMaxEntries entries is refused. True when at least
// one entry was unpacked.
bool UnzipToFolder(const wchar_t* zipPath, const wchar_t* folder);

// The same with a cap on the total unpacked size and on the number of entries (folders
// count too); an archive beyond either is refused.
bool UnzipToFolderLimited(const wchar_t* zipPath, const wchar_t* folder, uint64_t maxBytes,
                          uint64_t maxEntries = kUnzipMaxEntries);
