#pragma once
// The thin layer over QFile on which the file classes do their disk input and output.
// Paths are wide C strings; "\" is turned into "/" before a path reaches the file system.
#include <QString>
#include <cstdint>

class QFile;

// Own open-mode bits of OpenQFile (read access is always included).
enum : uint32_t {
  QFILE_MODE_READ = 1,
  QFILE_MODE_WRITE = 2,     // ReadWrite
  QFILE_MODE_CREATE = 4,    // ReadWrite and Truncate, created when missing
  QFILE_MODE_NEW_ONLY = 8,  // ReadWrite, fails when the file exists
  QFILE_MODE_IGNORED = 0x10000,
};

// The wide path as a QString for the file system: "\" becomes "/". Null gives an empty string.
QString WidePathToQString(const wchar_t* path);

// Opens a heap QFile in the given mode. On success *file owns it until CloseQFile; on failure
// *file is null. False for a null or empty path.
bool OpenQFile(const wchar_t* path, QFile** file, uint32_t mode);
// OpenQFile with QFILE_MODE_CREATE added.
bool CreateQFile(const wchar_t* path, QFile** file, uint32_t mode);
// Closes and deletes the file; true, also for null.
bool CloseQFile(QFile* file);
bool FlushQFile(QFile* file);
int64_t GetQFileSize(QFile* file);
bool ResizeQFile(QFile* file, int64_t size);
// Seek, then read or write; the result is the number of bytes moved (0 on failure).
int64_t ReadQFileAt(QFile* file, void* buffer, int64_t count, int64_t offset);
int64_t WriteQFileAt(QFile* file, const void* buffer, int64_t count, int64_t offset);
int64_t WriteQFile(QFile* file, const void* buffer, int64_t count);

// Reads count bytes from the start of the file, or the whole file when count is 0 (the buffer
// must hold it). Returns the bytes read, 0 when the file cannot be opened.
int64_t ReadWholeFile(const wchar_t* path, void* buffer, int64_t count);
// Replaces the whole content of the file with the buffer, through a temporary file and an
// atomic rename: the old content stays intact unless every byte was written. False when the
// path is null or empty or any part of the write fails.
bool WriteWholeFile(const wchar_t* path, const void* buffer, int64_t count);
