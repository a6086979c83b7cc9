#include "Console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace jxplatform {

ConsoleSink::~ConsoleSink() = default;

bool StdoutConsoleSink::IsOpen() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }

bool StdoutConsoleSink::IsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StdoutConsoleSink::Size(int* columns, int* rows) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *columns = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

bool StdoutConsoleSink::Write(const char* data, std::size_t size) {
  // Through stdio, so the text keeps its place among the engine's own printf lines; the lock
  // keeps a write and its flush together.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const bool written = std::fwrite(data, 1, size, stdout) == size;
  return std::fflush(stdout) == 0 && written;
}

CaptureConsoleSink::CaptureConsoleSink(int columns, int rows) : m_Columns(columns), m_Rows(rows) {}

bool CaptureConsoleSink::IsOpen() { return true; }

bool CaptureConsoleSink::IsTerminal() { return true; }

bool CaptureConsoleSink::Size(int* columns, int* rows) {
  *columns = m_Columns;
  *rows = m_Rows;
  return true;
}

bool CaptureConsoleSink::Write(const char* data, std::size_t size) {
  m_Text.append(data, size);
  return true;
}

namespace {
std::atomic<ConsoleSink*> gSink{nullptr};

StdoutConsoleSink& StdoutSink() {
  static StdoutConsoleSink sink;
  return sink;
}
}  // namespace

ConsoleSink* SetConsoleSink(ConsoleSink* sink) { return gSink.exchange(sink); }

ConsoleSink& CurrentConsoleSink() {
  ConsoleSink* sink = gSink.load();
  return sink ? *sink : StdoutSink();
}

bool ConsoleOutputValid() { return CurrentConsoleSink().IsOpen(); }

bool WriteConsoleOutput(const char* data, std::size_t size) {
  return size == 0 || CurrentConsoleSink().Write(data, size);
}

void MoveCursor(int x, int y) {
  ConsoleSink& sink = CurrentConsoleSink();
  if (!sink.IsTerminal()) return;
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "\033[%d;%dH", y + 1, x + 1);
  sink.Write(buf, static_cast<std::size_t>(n));
}

void PrintAnsi(const std::string& text) {
  ConsoleSink& sink = CurrentConsoleSink();
  if (!sink.IsTerminal()) return;
  sink.Write(text.data(), text.size());
}

void ClearRow(int y) {
  ConsoleSink& sink = CurrentConsoleSink();
  if (!sink.IsTerminal()) return;
  MoveCursor(0, y);
  static const char kClear[] = "\033[0m\033[2K";
  sink.Write(kClear, sizeof kClear - 1);
}

int TerminalRows(int fallback) {
  int columns = 0, rows = 0;
  if (CurrentConsoleSink().Size(&columns, &rows)) return rows;
  return fallback;
}

}  // namespace jxplatform
