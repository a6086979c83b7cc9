#pragma once
// The process's console, standard output. This is the one writer of what the library prints
// there (the log file's console mode and the torrent status views): each write goes out whole
// and in order, also with the C library's own printf output, from any thread.
#include <cstddef>
#include <string>

namespace jxplatform {

// Where console output goes.
class ConsoleSink {
 public:
  virtual ~ConsoleSink();
  // True when there is somewhere to write.
  virtual bool IsOpen() = 0;
  // True when escape sequences are understood (a terminal).
  virtual bool IsTerminal() = 0;
  // Columns and rows of the screen; false when unknown.
  virtual bool Size(int* columns, int* rows) = 0;
  // Writes all of data; false when it could not.
  virtual bool Write(const char* data, std::size_t size) = 0;
};

// Standard output: open while its descriptor is, a terminal when isatty(1), size from
// TIOCGWINSZ; written through stdio and flushed at once.
class StdoutConsoleSink : public ConsoleSink {
 public:
  bool IsOpen() override;
  bool IsTerminal() override;
  bool Size(int* columns, int* rows) override;
  bool Write(const char* data, std::size_t size) override;
};

// Keeps everything written (a terminal of the given size), for the tests.
class CaptureConsoleSink : public ConsoleSink {
 public:
  CaptureConsoleSink(int columns = 200, int rows = 60);
  bool IsOpen() override;
  bool IsTerminal() override;
  bool Size(int* columns, int* rows) override;
  bool Write(const char* data, std::size_t size) override;
  std::string m_Text;
  int m_Columns;
  int m_Rows;
};

// Makes sink the process's console (null: standard output again); returns the previous one.
// The caller keeps ownership and must restore the previous sink before destroying its own.
ConsoleSink* SetConsoleSink(ConsoleSink* sink);
ConsoleSink& CurrentConsoleSink();

// Plain text, terminal or not.
bool ConsoleOutputValid();
bool WriteConsoleOutput(const char* data, std::size_t size);

// The status views' output, which reaches only a terminal.
// Moves the cursor to column x, row y (0-based).
void MoveCursor(int x, int y);
// Writes text holding ANSI sequences (ESC [ ... m, ESC [K, ESC [J) as it stands.
void PrintAnsi(const std::string& text);
// Blanks one whole row with default attributes.
void ClearRow(int y);
// Rows of the screen, or fallback when unknown.
int TerminalRows(int fallback);

}  // namespace jxplatform
