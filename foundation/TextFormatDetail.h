#pragma once
// Internal: printf/scanf helpers on fixed buffers, byte counts and times as text, and times read
// back from text, for the INI files, the downloaders and the dialogs. Numbers are written and
// read in the C locale. Not exported, never installed.
//
// Fixed-buffer formatters never cut a text silently: a text that does not fit leaves an empty
// buffer (or, for AppendFormatA, the old text) and reports failure.
#include <cstdint>

// ---- buffer formatting ----

// Formats at the end of the terminated text in buf (size bytes in all) and returns the new
// length; 0 when the text already fills the buffer; the old length minus one when the format
// fails or the result does not fit (the old text is then kept as it was).
int AppendFormatA(char* buf, int32_t size, const char* format, ...);
// vswscanf with the Windows conventions of wide formats (%s and %c read wide text, %S and %hs
// narrow, %I64d 64-bit); returns the fields read.
int ScanFormatW(const wchar_t* text, const wchar_t* format, ...);

// ---- numbers and times as text ----

// "0", "1K", "%dK", "%.2fM" or "%.2fG", optionally followed by " (1,234,567)".
// A buffer too small for the text gets an empty text.
void FormatSizeText(int64_t bytes, wchar_t* out, int32_t size, bool exact);
// Whole hours, whole minutes (0..59) and float seconds; each out pointer may be null.
void SplitSeconds(float seconds, int* hours, int* minutes, float* secs);
// "HH:MM:SS" (whole) or "HH:MM:SS.mmm" with the given separator; the rounding carries into the
// minutes and hours, so 59.6 seconds read 00:01:00. Returns the characters, 0 when it does
// not fit (the buffer then holds an empty text).
int SecondsToText(float seconds, wchar_t* out, int32_t size, bool wholeSeconds, wchar_t separator);
// Seconds from "90", "2.5" or "h:m:s.f" (hours 0..99, minutes 0..59); false when unreadable.
bool HMSStrToSecond(const wchar_t* text, float* seconds);
