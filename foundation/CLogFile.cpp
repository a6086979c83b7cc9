#include "CLogFile.h"

#include <QString>
#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "Console.h"
#include "TimeHelpers.h"
#include "WideFormat.h"

namespace {

// UTF-16LE bytes of wide text (characters beyond the BMP become surrogate pairs).
QByteArray Utf16Bytes(const wchar_t* text, int32_t count) {
  const QString s = QString::fromWCharArray(text, count);
  QByteArray bytes(s.size() * 2, '\0');
  for (int i = 0; i < s.size(); ++i) {
    const ushort u = s.at(i).unicode();
    bytes[2 * i] = static_cast<char>(u & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(u >> 8);
  }
  return bytes;
}

int FormatElapsed(wchar_t* out, size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = jxplatform::FormatWideV(out, count, format, args);
  va_end(args);
  return n;
}

}  // namespace

template <typename T>
CLogFile<T>::CLogFile() : m_nBufSize(kDefaultBufferSize), m_pBuf(new T[kDefaultBufferSize]()) {}

template <typename T>
CLogFile<T>::~CLogFile() {
  if (IsOpen()) CloseLog();
  CImageFile::Close();
}

template <typename T>
bool CLogFile<T>::OpenLog(const wchar_t* path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bFile = 1;
  m_bRing = 0;
  m_bConsole = 0;
  m_nUsed = 0;
  if (m_pBuf && m_nBufSize > 0) m_pBuf[0] = 0;
  // The counter restarts at 0; running timers move with it so they keep their intervals.
  for (auto& timer : m_mapTimers) timer.value -= m_nTicks;
  m_nTicks = 0;
  return Create(path, 0);
}

template <typename T>
bool CLogFile<T>::OpenConsole() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bConsole = 1;
  m_bRing = 0;
  m_bFile = 0;
  return jxplatform::ConsoleOutputValid();
}

template <typename T>
void CLogFile<T>::SetBufferSize(int32_t n) {
  if (n < 1) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pBuf.reset(new T[static_cast<size_t>(n)]());
  m_nBufSize = n;
  m_nUsed = 0;
}

template <typename T>
bool CLogFile<T>::WriteRaw(const void* bytes, int64_t count) {
  if (!IsOpen() || !m_pFile || count < 0) return false;
  if (GetSize() == 0) {
    static const uint8_t kBom[2] = {0xFF, 0xFE};
    m_nPos = 0;
    if (!Write(kBom, 2)) return false;
  }
  return Write(bytes, count);
}

template <typename T>
bool CLogFile<T>::WriteOut(const T* text, int32_t count) {
  if (count <= 0) return IsOpen();
  const QByteArray bytes = Utf16Bytes(text, count);
  return WriteRaw(bytes.constData(), bytes.size());
}

template <typename T>
bool CLogFile<T>::FlushLocked() {
  if (m_bRing) {
    m_nUsed = 0;
    if (m_pBuf) m_pBuf[0] = 0;
    return true;
  }
  if (m_bConsole) return true;
  bool ok = true;
  if (m_nUsed > 0) ok = WriteOut(m_pBuf.get(), m_nUsed);
  m_nUsed = 0;
  if (m_pBuf) m_pBuf[0] = 0;
  // No open file: nothing can reach it.
  return IsOpen() ? CImageFile::Flush() && ok : false;
}

template <typename T>
bool CLogFile<T>::Flush() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return FlushLocked();
}

template <typename T>
bool CLogFile<T>::WriteString(const T* text) {
  if (!text) text = L"";
  const int32_t n = static_cast<int32_t>(std::wcslen(text));
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bConsole) {
    const QByteArray utf8 = QString::fromWCharArray(text, n).toUtf8();
    return jxplatform::WriteConsoleOutput(utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  if (!m_pBuf || m_nBufSize < 1) return false;
  const int64_t over = static_cast<int64_t>(m_nUsed) - m_nBufSize + 1 + n;
  T* buf = m_pBuf.get();
  if (over <= 0) {
    std::wmemcpy(buf + m_nUsed, text, static_cast<size_t>(n));
    m_nUsed += n;
    buf[m_nUsed] = 0;
    return true;
  }
  if (m_bRing) {
    // Keep only the newest text.
    if (m_nUsed < over) {
      const int32_t keep = m_nBufSize - 1;
      std::wmemcpy(buf, text + (n - keep), static_cast<size_t>(keep));
      m_nUsed = keep;
    } else {
      const int32_t drop = static_cast<int32_t>(over);
      std::wmemmove(buf, buf + drop, static_cast<size_t>(m_nUsed - drop));
      m_nUsed -= drop;
      std::wmemcpy(buf + m_nUsed, text, static_cast<size_t>(n));
      m_nUsed += n;
    }
    buf[m_nUsed] = 0;
    return true;
  }
  // File mode: write out what is buffered, then the text directly or into the empty buffer.
  const bool flushed = FlushLocked();
  if (n >= m_nBufSize) return WriteOut(text, n) && flushed;
  std::wmemcpy(buf, text, static_cast<size_t>(n));
  m_nUsed = n;
  buf[m_nUsed] = 0;
  return flushed;
}

template <typename T>
void CLogFile<T>::CloseLog() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_mapTimers.RemoveAll();
  if (m_bFile && !m_bRing) {
    FlushLocked();
    CImageFile::Close();
  }
}

template <typename T>
void CLogFile<T>::AdvanceTicks() {
  uint64_t ticks = static_cast<uint64_t>(m_nTicks);
  AccumulateTicks(&ticks, &m_nLastTick);
  m_nTicks = static_cast<int64_t>(ticks);
}

// The timers and the tick counter are guarded by the log's mutex too: gLogFile is shared by
// the whole process.
template <typename T>
bool CLogFile<T>::StartTimer(int32_t number) {
  std::lock_guard<std::mutex> lock(m_mutex);
  AdvanceTicks();
  const int64_t now = m_nTicks;
  m_mapTimers.InsertUnique(number, &now);
  return true;
}

template <typename T>
bool CLogFile<T>::StopTimer(int32_t number, const wchar_t* format) {
  int32_t elapsed = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t* start = m_mapTimers.Lookup(number);
    if (!start) return false;
    AdvanceTicks();
    elapsed = static_cast<int32_t>(m_nTicks - *start);
    m_mapTimers.EraseKey(number);
  }
  wchar_t text[kTimerTextMax + 1];
  if (FormatElapsed(text, kTimerTextMax + 1, format ? format : L"%d (ms)", elapsed) < 0)
    text[0] = 0;      // a text longer than 255 characters is not written
  WriteString(text);  // takes the mutex itself
  return true;
}

template class CLogFile<wchar_t>;

// gLogFile is defined with the library's other process-wide objects (core/Globals.cpp).
