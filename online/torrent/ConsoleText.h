#pragma once
// Internal: text pieces of the torrent status views: colours, padded numbers, sizes with unit
// prefixes and progress bars, as ANSI-coloured narrow (UTF-8) text. Not exported, never
// installed.
#include <cstdint>
#include <string>

namespace jxconsole {

// ESC [ code m.
std::string EscCode(const char* code);
// value formatted with "%*d" (64-bit).
std::string PadNumber(std::int64_t value, int width);
// 1000-based size text with "kB", "MB", ... and the suffix; blanks for values below 0.001.
std::string AddSuffix(double value, const char* suffix = nullptr);
// The text in a foreground colour (0 black ... 7 white); text of blanks only stays plain.
std::string ColorText(const std::string& text, int color);
// A 35-cell bar for progress 0..1000; with a caption the caption is the bar.
std::string ProgressBar(int progress, int color, const char* caption);
// Replaces control characters (C0, DEL and C1) so outside text cannot drive the terminal.
std::string SafeConsoleText(const std::string& text);
// First maxChars characters of UTF-8 text, padded with blanks to maxChars characters.
std::string FitText(const std::string& text, int maxChars);
// printf-style formatting of one console line (at most 1023 bytes).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace jxconsole
