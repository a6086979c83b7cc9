#pragma once
// Console output of the status views: cursor moves and ANSI-coloured text go to a sink,
// by default standard output, and only while that is a terminal.
#include <cstddef>
#include <string>

#include "jxcore_export.h"

namespace jxplatform {

// Where console text goes. The views ask IsTerminal() before emitting anything.
class JXCORE_EXPORT TerminalSink {
 public:
  virtual ~TerminalSink();
  // True when escape sequences are understood (a terminal).
  virtual bool IsTerminal() = 0;
  // Columns and rows of the screen; false when unknown.
  virtual bool Size(int* columns, int* rows) = 0;
  virtual void Write(const char* data, std::size_t size) = 0;
};

// Standard output: a terminal when isatty(1), size from TIOCGWINSZ.
class JXCORE_EXPORT StdoutTerminalSink : public TerminalSink {
 public:
  bool IsTerminal() override;
  bool Size(int* columns, int* rows) override;
  void Write(const char* data, std::size_t size) override;
};

// Keeps everything written, for tests and for hosts that show the views elsewhere.
class JXCORE_EXPORT CaptureTerminalSink : public TerminalSink {
 public:
  CaptureTerminalSink(int columns = 200, int rows = 60);
  bool IsTerminal() override;
  bool Size(int* columns, int* rows) override;
  void Write(const char* data, std::size_t size) override;
  std::string m_Text;
  int m_Columns;
  int m_Rows;
};

// Makes sink the process's console sink (null: standard output again); returns the previous one.
// The caller keeps ownership and must restore the previous sink before destroying its own.
JXCORE_EXPORT TerminalSink* SetTerminalSink(TerminalSink* sink);
JXCORE_EXPORT TerminalSink& CurrentTerminalSink();

// Moves the cursor to column x, row y (0-based).
JXCORE_EXPORT void MoveCursor(int x, int y);
// Writes text holding ANSI sequences (ESC [ ... m, ESC [K, ESC [J) as it stands.
JXCORE_EXPORT void PrintAnsi(const std::string& text);
// Blanks one whole row with default attributes.
JXCORE_EXPORT void ClearRow(int y);
// Rows of the screen, or fallback when unknown.
JXCORE_EXPORT int TerminalRows(int fallback);

}  // namespace jxplatform
