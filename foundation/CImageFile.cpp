#include "CImageFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <new>

#include "QFileLayer.h"

namespace {

// Open modes of the file layer used by the store.
constexpr uint32_t kOpenRead = QFILE_MODE_IGNORED | QFILE_MODE_READ;
constexpr uint32_t kOpenCreate = QFILE_MODE_IGNORED | QFILE_MODE_CREATE;
constexpr uint32_t kOpenWrite = QFILE_MODE_IGNORED | QFILE_MODE_WRITE;

int64_t DefaultRead(int64_t offset, void* buffer, int64_t count, void* context) {
  return static_cast<CImageFile*>(context)->ReadInWindow(offset, buffer, count);
}

int64_t DefaultWrite(int64_t offset, void* buffer, int64_t count, void* context) {
  return static_cast<CImageFile*>(context)->WriteInWindow(offset, buffer, count);
}

// True when a - b does not fit in 64 bits.
bool DifferenceOverflows(int64_t a, int64_t b) {
  return b > 0 ? a < std::numeric_limits<int64_t>::min() + b
               : a > std::numeric_limits<int64_t>::max() + b;
}

}  // namespace

CPageImage::CPageImage() = default;

CPageImage::~CPageImage() { m_strPath.Empty(); }

bool CPageImage::WritePage(int64_t, const void*) { return false; }

int32_t CPageImage::GetType() { return 2; }

CImageFile::CImageFile()
    : m_pfnRead(DefaultRead), m_pfnWrite(DefaultWrite), m_pReadCtx(this), m_pWriteCtx(this) {}

// Closes what is still attached, so a store used on its own does not leak its file or buffer.
CImageFile::~CImageFile() { CImageFile::Close(); }

// A page offset so far from the window that the distance overflows names no byte: refused.
bool CImageFile::ReadPage(int64_t pageOffset, void* buffer) {
  std::memset(buffer, 0, kPageSize);
  if (DifferenceOverflows(pageOffset, m_nWinStart)) return false;
  CallRead(pageOffset - m_nWinStart, buffer, kPageSize);
  return true;
}

bool CImageFile::WritePage(int64_t pageOffset, const void* buffer) {
  if (DifferenceOverflows(pageOffset, m_nWinStart)) return false;
  return WriteAt(pageOffset - m_nWinStart, buffer, kPageSize);
}

int32_t CImageFile::GetType() { return m_nType; }

bool CImageFile::OpenMemory(int64_t size, void* buffer, bool flag) {
  // The flagged form has no defined use: refuse it and leave the store as it is, rather than
  // swap in a buffer that the store's size and window do not describe.
  if (size < 0 || flag) return false;
  CImageFile::Close();
  if (buffer) {
    m_pBuffer = static_cast<uint8_t*>(buffer);
    m_nFlags = kCallerBuffer;
  } else {
    m_pBuffer = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (!m_pBuffer) return false;
    m_nFlags = kOwnedBuffer;
  }
  m_nSize = size;
  m_nPos = 0;
  ResetWindow();
  return true;
}

bool CImageFile::Create(const wchar_t* path, int64_t size) {
  QFile* f = nullptr;
  CImageFile::Close();
  if (!OpenQFile(path, &f, kOpenCreate)) return false;
  m_pFile = f;
  m_strPath = path;
  m_nFlags = kWritable;
  if (!SetSize(size)) {
    CImageFile::Close();
    return false;
  }
  GetSize();
  ResetWindow();
  SetFileName(path);
  return true;
}

bool CImageFile::Open(const wchar_t* path, QFile* handle) {
  if (path) {
    QFile* f = nullptr;
    CImageFile::Close();
    if (!OpenQFile(path, &f, kOpenRead)) return false;
    m_pFile = f;
    m_strPath = path;
  } else {
    if (!m_pFile && m_pBuffer) {  // memory mode: nothing to take
      m_nFlags |= kWritable;
      return true;
    }
    // Without a file to take the store stays as it is (a read-only file still reopens for
    // writing when WriteAt needs it).
    if (!handle) return false;
    if (m_pFile != handle) {
      CImageFile::Close();
      m_pFile = handle;
    }
    m_strPath.Empty();
    m_nFlags = kWritable | kHandedInFile;
  }
  m_nPos = 0;
  m_nSize = GetQFileSize(m_pFile);
  ResetWindow();
  SetFileName(path);
  return true;
}

void CImageFile::Close() {
  m_strPath.Empty();
  if (m_nFlags & kOwnedBuffer) delete[] m_pBuffer;
  m_pBuffer = nullptr;
  if (m_pFile && !(m_nFlags & kHandedInFile)) CloseQFile(m_pFile);
  m_pFile = nullptr;
  m_nPageSpan = m_nWinStart = m_nWinEnd = 0;
  m_nPos = 0;
  m_nSize = 0;
  m_nFlags = 0;
}

bool CImageFile::Flush() { return m_pFile ? FlushQFile(m_pFile) : true; }

int64_t CImageFile::ReadInWindow(int64_t offset, void* buffer, int64_t count) {
  if (IsOutsideWindow(offset) || count <= 0) return 0;
  count = std::min(count, m_nWinEnd - offset);
  return std::max<int64_t>(0, RawReadAt(offset - m_nWinStart, buffer, count));
}

int64_t CImageFile::WriteInWindow(int64_t offset, const void* buffer, int64_t count) {
  if (IsOutsideWindow(offset) || count <= 0) return 0;
  count = std::min(count, m_nWinEnd - offset);
  return std::max<int64_t>(0, RawWriteAt(offset - m_nWinStart, buffer, count));
}

int64_t CImageFile::MoveWindow(int64_t start) {
  const int64_t length = m_nWinEnd - m_nWinStart;
  const int64_t moved = start - m_nWinStart;
  m_nWinStart = start;
  m_nWinEnd = start + length;
  return moved;
}

void CImageFile::SetReadCallback(PFN_IMAGE_IO function, void* context) {
  m_pfnRead = function;
  m_pReadCtx = context;
}

void CImageFile::SetWriteCallback(PFN_IMAGE_IO function, void* context) {
  m_pfnWrite = function;
  m_pWriteCtx = context;
}

bool CImageFile::IsOutsideWindow(int64_t offset) {
  return offset < m_nWinStart || offset >= m_nWinEnd;
}

int64_t CImageFile::CallRead(int64_t offset, void* buffer, int64_t count) {
  return m_pfnRead ? m_pfnRead(offset, buffer, count, m_pReadCtx) : 0;
}

int64_t CImageFile::CallWrite(int64_t offset, const void* buffer, int64_t count) {
  return m_pfnWrite ? m_pfnWrite(offset, const_cast<void*>(buffer), count, m_pWriteCtx) : 0;
}

void CImageFile::Reserved() {}

int64_t CImageFile::ResetWindow() {
  m_nWinStart = 0;
  m_nWinEnd = m_nSize;
  m_nPageSpan = m_nSize;
  m_nPos = 0;
  m_szFileName[0] = 0;
  m_nType = kWindowType;
  return m_nSize;
}

void CImageFile::SetAccessMode(int64_t mode) { m_nAccessMode = mode; }

int64_t CImageFile::RawReadAt(int64_t offset, void* buffer, int64_t count) {
  if (offset < 0 || count < 0) return -1;
  if (!m_pFile) {
    if (!m_pBuffer || offset >= m_nSize) return -1;
    const int64_t n = std::min(count, m_nSize - offset);
    std::memcpy(buffer, m_pBuffer + offset, static_cast<size_t>(n));
    m_nPos = offset + n;
    return n;
  }
  if (m_nSize == 0) m_nSize = GetQFileSize(m_pFile);
  if (offset > m_nSize) return -1;
  const int64_t n = count > 0 ? ReadQFileAt(m_pFile, buffer, count, offset) : 0;
  if (n == count) m_nPos = offset + n;
  return n;
}

int64_t CImageFile::RawWriteAt(int64_t offset, const void* buffer, int64_t count) {
  if (offset < 0 || count < 0) return -1;
  if (!m_pFile) {
    if (!m_pBuffer || offset >= m_nSize) return -1;
    const int64_t n = std::min(count, m_nSize - offset);
    std::memcpy(m_pBuffer + offset, buffer, static_cast<size_t>(n));
    m_nPos = offset + n;
    return n;
  }
  if (!EnsureWritable()) return -1;
  const int64_t n = count > 0 ? WriteQFileAt(m_pFile, buffer, count, offset) : 0;
  if (offset + n > m_nSize) m_nSize = offset + n;
  if (n == count) m_nPos = offset + n;
  return n;
}

bool CImageFile::Read(void* buffer, int64_t count) {
  if (count < 0) return false;
  if (!m_pFile) {
    if (!m_pBuffer || m_nPos >= m_nSize) return false;
    const int64_t n = std::min(count, m_nSize - m_nPos);
    std::memcpy(buffer, m_pBuffer + m_nPos, static_cast<size_t>(n));
    m_nPos += n;
    return true;
  }
  const int64_t n = count > 0 ? ReadQFileAt(m_pFile, buffer, count, m_nPos) : 0;
  if (n != count) return false;
  m_nPos += n;
  return true;
}

bool CImageFile::ReadAt(int64_t offset, void* buffer, int64_t count) {
  const int64_t n = RawReadAt(offset, buffer, count);
  return m_pFile ? n == count : n >= 0;
}

bool CImageFile::Write(const void* buffer, int64_t count) {
  if (count < 0) return false;
  if (!m_pFile) {
    if (!m_pBuffer || m_nPos >= m_nSize) return false;
    const int64_t n = std::min(count, m_nSize - m_nPos);
    std::memcpy(m_pBuffer + m_nPos, buffer, static_cast<size_t>(n));
    m_nPos += n;
    return true;
  }
  // Unlike WriteAt, a read-only file is not reopened.
  if (!(m_nFlags & kWritable)) return false;
  const int64_t n = count > 0 ? WriteQFileAt(m_pFile, buffer, count, m_nPos) : 0;
  if (m_nPos + n > m_nSize) m_nSize = m_nPos + n;
  if (n != count) return false;
  m_nPos += n;
  return true;
}

bool CImageFile::WriteAt(int64_t offset, const void* buffer, int64_t count) {
  const int64_t n = RawWriteAt(offset, buffer, count);
  return m_pFile ? n == count : n >= 0;
}

bool CImageFile::DeleteRange(int64_t offset, int64_t count) {
  if (offset < 0 || count < 0) return false;
  const bool inFile = m_pFile != nullptr;
  if (inFile) GetSize();
  if (offset > m_nSize || count > m_nSize - offset) return false;  // no overflow for huge counts
  const int64_t tail = m_nSize - offset - count;
  bool ok = true;
  if (tail > 0) {
    const int64_t step = std::min(tail, kMoveStep);
    std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[step]);
    if (!buf) return false;
    for (int64_t moved = 0; moved < tail && ok; moved += step) {
      const int64_t n = std::min(step, tail - moved);
      ok = ReadAt(offset + count + moved, buf.get(), n) && WriteAt(offset + moved, buf.get(), n);
    }
  }
  // In memory mode the data moves but the buffer keeps its size. A file is cut only after
  // the whole tail has moved: cutting after a failed move would drop the part not yet moved.
  if (inFile && ok) ok = SetSize(m_nSize - count);
  return ok;
}

template <typename U>
int32_t CImageFile::ReadStringZ(int64_t offset, U* buffer, int32_t capacity, int32_t chunk) {
  if (capacity <= 0 || !buffer) return 0;
  if (chunk <= 0) chunk = capacity;
  int32_t done = 0;
  while (done < capacity) {
    const int32_t n = std::min(capacity - done, chunk);
    const int64_t bytes =
        CallRead(offset + static_cast<int64_t>(done) * static_cast<int64_t>(sizeof(U)),
                 buffer + done, static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(U)));
    const int32_t got =
        static_cast<int32_t>(std::clamp<int64_t>(bytes / static_cast<int64_t>(sizeof(U)), 0, n));
    for (int32_t i = 0; i < got; ++i)
      if (buffer[done + i] == 0) return done + i;
    done += got;
    if (got < n) {
      // The store ended before a terminator: the string is what was delivered.
      buffer[done] = 0;
      return done;
    }
  }
  buffer[capacity - 1] = 0;
  return capacity - 1;
}

int32_t CImageFile::ReadStringZ32(int64_t offset, uint32_t* buffer, int32_t capacity,
                                  int32_t chunk) {
  return ReadStringZ(offset, buffer, capacity, chunk);
}

int32_t CImageFile::ReadStringZ16(int64_t offset, uint16_t* buffer, int32_t capacity,
                                  int32_t chunk) {
  return ReadStringZ(offset, buffer, capacity, chunk);
}

int32_t CImageFile::ReadStringZ8(int64_t offset, uint8_t* buffer, int32_t capacity, int32_t chunk) {
  return ReadStringZ(offset, buffer, capacity, chunk);
}

int64_t CImageFile::GetSize() {
  if (m_pFile) m_nSize = GetQFileSize(m_pFile);
  return m_nSize;
}

bool CImageFile::SetSize(int64_t size) {
  if (!m_pFile || size < 0) return false;
  if (!EnsureWritable() || !ResizeQFile(m_pFile, size)) return false;
  m_nSize = GetQFileSize(m_pFile);
  return true;
}

bool CImageFile::DeleteFile() {
  const QString path = WidePathToQString(m_strPath.c_str());
  return !path.isEmpty() && QFile::remove(path);
}

bool CImageFile::IsOpen() { return m_pFile || m_pBuffer; }

bool CImageFile::EnsureWritable() {
  if (!m_pFile) return false;
  if (m_nFlags & kWritable) return true;
  if (m_strPath.IsEmpty()) return false;
  QFile* f = nullptr;
  if (!OpenQFile(m_strPath.c_str(), &f, kOpenWrite)) return false;
  if (!(m_nFlags & kHandedInFile)) CloseQFile(m_pFile);
  m_pFile = f;
  m_nFlags = (m_nFlags & ~kHandedInFile) | kWritable;
  return true;
}

void CImageFile::SetFileName(const wchar_t* path) {
  m_szFileName[0] = 0;
  if (!path) return;
  const size_t n = std::wcslen(path);
  if (n >= sizeof(m_szFileName) / sizeof(m_szFileName[0])) return;  // never a cut path
  std::wmemcpy(m_szFileName, path, n + 1);
}
