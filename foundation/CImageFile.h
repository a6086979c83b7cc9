#pragma once
// Random-access byte store over a disk file or a memory buffer, addressed by 64-bit offsets.
// The base of the file classes (line files, INI file, log file).
#include <cstdint>

#include "TString.h"
#include "jxcore_export.h"

class QFile;

// Read and write callbacks: (offset, buffer, byte count, context) -> bytes moved.
typedef int64_t (*PFN_IMAGE_IO)(int64_t offset, void* buffer, int64_t count, void* context);

// A store of pages.
class JXCORE_EXPORT CPageImage {
 public:
  static constexpr int64_t kPageSize = 4096;

  CPageImage();
  virtual ~CPageImage();
  virtual bool ReadPage(int64_t pageOffset, void* buffer) = 0;
  virtual bool WritePage(int64_t pageOffset, const void* buffer);
  virtual int32_t GetType();

  int64_t m_nPageSpan = 0;        // size at the last window reset
  int64_t m_nWinStart = 0;        // first logical offset of the window
  int64_t m_nWinEnd = 0;          // logical offset just past the window
  TString<wchar_t, 8> m_strPath;  // the open disk file; empty in memory mode

  CPageImage(const CPageImage&) = delete;
  CPageImage& operator=(const CPageImage&) = delete;
};

class JXCORE_EXPORT CImageFile : public CPageImage {
 public:
  // Mode word bits (m_nFlags).
  static constexpr uint32_t kHandedInFile = 0x20000;    // m_pFile is the caller's; Close keeps it
  static constexpr uint32_t kWritable = 0x40000;        // the disk file is open for writing
  static constexpr uint32_t kOwnedBuffer = 0x1000000;   // m_pBuffer is freed by Close
  static constexpr uint32_t kCallerBuffer = 0x2000000;  // m_pBuffer belongs to the caller
  static constexpr int32_t kWindowType = 22;            // GetType after every window reset
  static constexpr int64_t kMoveStep = 1 << 20;         // DeleteRange moves at most this at once

  CImageFile();
  // Frees the path only; derived classes close the store in their own destructors.
  ~CImageFile() override;

  // The 4096 bytes at pageOffset - window start (zeros where nothing was read); false only
  // for an offset whose distance from the window's start overflows.
  bool ReadPage(int64_t pageOffset, void* buffer) override;
  bool WritePage(int64_t pageOffset, const void* buffer) override;
  int32_t GetType() override;

  // A buffer and flag false: works on the caller's buffer. No buffer and flag false: an owned,
  // uninitialised buffer of size bytes. Flag true: refused (false), the store stays as it was.
  virtual bool OpenMemory(int64_t size, void* buffer, bool flag);
  // Creates or truncates the file for reading and writing, sized to size bytes.
  virtual bool Create(const wchar_t* path, int64_t size);
  // Opens the file read-only; without a path, takes the caller's open file (kept open by Close).
  virtual bool Open(const wchar_t* path, QFile* handle = nullptr);
  virtual void Close();
  virtual bool Flush();
  virtual int64_t ReadInWindow(int64_t offset, void* buffer, int64_t count);
  virtual int64_t WriteInWindow(int64_t offset, const void* buffer, int64_t count);
  virtual int64_t MoveWindow(int64_t start);
  virtual void SetReadCallback(PFN_IMAGE_IO function, void* context);
  virtual void SetWriteCallback(PFN_IMAGE_IO function, void* context);
  virtual bool IsOutsideWindow(int64_t offset);
  virtual int64_t CallRead(int64_t offset, void* buffer, int64_t count);
  virtual int64_t CallWrite(int64_t offset, const void* buffer, int64_t count);
  virtual void Reserved();
  virtual int64_t ResetWindow();
  virtual void SetAccessMode(int64_t mode);
  virtual bool Read(void* buffer, int64_t count);
  virtual bool ReadAt(int64_t offset, void* buffer, int64_t count);
  virtual bool Write(const void* buffer, int64_t count);
  virtual bool WriteAt(int64_t offset, const void* buffer, int64_t count);
  // Removes count bytes at offset and moves the rest down, at most 1 MiB at a time.
  virtual bool DeleteRange(int64_t offset, int64_t count);
  // Zero-terminated strings of 32-, 16- and 8-bit units, read chunk units at a time through the
  // read callback; returns the length. Stops at the end of what the callback delivers.
  virtual int32_t ReadStringZ32(int64_t offset, uint32_t* buffer, int32_t capacity, int32_t chunk);
  virtual int32_t ReadStringZ16(int64_t offset, uint16_t* buffer, int32_t capacity, int32_t chunk);
  virtual int32_t ReadStringZ8(int64_t offset, uint8_t* buffer, int32_t capacity, int32_t chunk);
  virtual int64_t GetSize();
  virtual bool SetSize(int64_t size);
  virtual bool DeleteFile();
  virtual bool IsOpen();

  PFN_IMAGE_IO m_pfnRead;
  PFN_IMAGE_IO m_pfnWrite;
  void* m_pReadCtx;
  void* m_pWriteCtx;
  QFile* m_pFile = nullptr;
  wchar_t m_szFileName[260] = {};  // the path as opened; empty when longer than 259
  uint32_t m_nFlags = 0;
  int32_t m_nType = 0;
  int64_t m_nSize = 0;
  int64_t m_nPos = 0;
  uint8_t* m_pBuffer = nullptr;
  int64_t m_nAccessMode = 0;

 protected:
  // Reopens the disk file for writing when it is open read-only.
  bool EnsureWritable();
  void SetFileName(const wchar_t* path);
  // Bytes read (file or memory) at offset, or -1 when the offset is not readable.
  int64_t RawReadAt(int64_t offset, void* buffer, int64_t count);
  int64_t RawWriteAt(int64_t offset, const void* buffer, int64_t count);
  template <typename U>
  int32_t ReadStringZ(int64_t offset, U* buffer, int32_t capacity, int32_t chunk);
};
