#include "Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace jxplatform {

TerminalSink::~TerminalSink() = default;

bool StdoutTerminalSink::IsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StdoutTerminalSink::Size(int* columns, int* rows) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *columns = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

void StdoutTerminalSink::Write(const char* data, std::size_t size) {
  // Through stdio, so the lines keep their order with the engine's own printf output.
  std::fwrite(data, 1, size, stdout);
  std::fflush(stdout);
}

CaptureTerminalSink::CaptureTerminalSink(int columns, int rows)
    : m_Columns(columns), m_Rows(rows) {}

bool CaptureTerminalSink::IsTerminal() { return true; }

bool CaptureTerminalSink::Size(int* columns, int* rows) {
  *columns = m_Columns;
  *rows = m_Rows;
  return true;
}

void CaptureTerminalSink::Write(const char* data, std::size_t size) { m_Text.append(data, size); }

namespace {
std::atomic<TerminalSink*> gSink{nullptr};

StdoutTerminalSink& StdoutSink() {
  static StdoutTerminalSink sink;
  return sink;
}
}  // namespace

TerminalSink* SetTerminalSink(TerminalSink* sink) { return gSink.exchange(sink); }

TerminalSink& CurrentTerminalSink() {
  TerminalSink* sink = gSink.load();
  return sink ? *sink : StdoutSink();
}

void MoveCursor(int x, int y) {
  TerminalSink& sink = CurrentTerminalSink();
  if (!sink.IsTerminal()) return;
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "\033[%d;%dH", y + 1, x + 1);
  sink.Write(buf, static_cast<std::size_t>(n));
}

void PrintAnsi(const std::string& text) {
  TerminalSink& sink = CurrentTerminalSink();
  if (!sink.IsTerminal()) return;
  sink.Write(text.data(), text.size());
}

void ClearRow(int y) {
  TerminalSink& sink = CurrentTerminalSink();
  if (!sink.IsTerminal()) return;
  MoveCursor(0, y);
  static const char kClear[] = "\033[0m\033[2K";
  sink.Write(kClear, sizeof kClear - 1);
}

int TerminalRows(int fallback) {
  int columns = 0, rows = 0;
  if (CurrentTerminalSink().Size(&columns, &rows)) return rows;
  return fallback;
}

}  // namespace jxplatform
