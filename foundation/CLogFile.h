#pragma once
// Collects text written by its callers (from any thread) and sends it to an in-memory buffer
// that keeps the newest text, a UTF-16 log file, or the console. Adds nothing to the text:
// callers format their own lines. Also measures named intervals in milliseconds (timers too
// may be started and stopped from any thread).
#include <cstdint>
#include <memory>
#include <mutex>

#include "CImageFile.h"
#include "TMap.h"
#include "jxcore_export.h"

template <typename T>
class JXCORE_EXPORT CLogFile : public CImageFile {
 public:
  static constexpr int32_t kDefaultBufferSize = 4096;
  static constexpr int32_t kTimerTextMax = 255;

  // In-memory mode with a zeroed buffer of 4096 characters.
  CLogFile();
  ~CLogFile() override;

  // File mode: creates or truncates the file. Text is then buffered and written out in pieces.
  virtual bool OpenLog(const wchar_t* path);
  // Console mode: text goes to standard output as UTF-8.
  virtual bool OpenConsole();
  // Discards the buffer and its text and allocates a zeroed one of n characters; a size that
  // leaves no room for the terminator (below 1) is refused and changes nothing. Call it
  // before writing starts.
  virtual void SetBufferSize(int32_t n);
  // Adds the text (null counts as empty). False when the text could not reach its destination.
  virtual bool WriteString(const T* text);
  // In-memory mode: drops the buffered text. File mode: writes it out and flushes the file
  // (false when that failed). Console mode: nothing to do.
  bool Flush() override;
  // Forgets the timers; in file mode writes out what is buffered and closes the file.
  virtual void CloseLog();
  // Records a start for the number unless one is running; always true.
  virtual bool StartTimer(int32_t number);
  // Writes the milliseconds since the number's start with the wide printf format (null:
  // "%d (ms)") and forgets the timer; false when no timer of that number runs.
  virtual bool StopTimer(int32_t number, const wchar_t* format);
  // Appends bytes to the file, after the UTF-16LE byte-order mark when the file is empty.
  // False when they did not reach the file (none is open, or the write failed).
  virtual bool WriteRaw(const void* bytes, int64_t count);

  uint8_t m_bRing = 1;
  uint8_t m_bFile = 1;
  uint8_t m_bConsole = 0;
  int32_t m_nUsed = 0;
  int32_t m_nBufSize = 0;
  std::unique_ptr<T[]> m_pBuf;
  TMap<int32_t, int64_t> m_mapTimers;
  int64_t m_nTicks = 0;
  uint32_t m_nLastTick = 0;  // tick count at the previous reading of m_nTicks
  std::mutex m_mutex;

 private:
  bool FlushLocked();
  bool WriteOut(const T* text, int32_t count);
  void AdvanceTicks();
};

extern template class CLogFile<wchar_t>;

// The library's log, built while it loads; the library itself never writes to it.
JXCORE_EXPORT extern CLogFile<wchar_t> gLogFile;
