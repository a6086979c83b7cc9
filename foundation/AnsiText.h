#pragma once
// Conversions between ANSI text in the process's ANSI code page and wide text.
#include <cstdint>

#include "TString.h"

// Converts a terminated ANSI text into str; returns the characters without the terminator,
// 0 on failure (a null text gives an empty string and 0).
int AnsiToTString(const char* ansi, TString<wchar_t, 8>& str);
// Into a wide buffer of size characters; characters written without the terminator, 0 on failure.
int AnsiToWide(const char* ansi, wchar_t* out, int32_t size);
// Into a byte buffer of size bytes; bytes written without the terminator, 0 on failure.
int WideToAnsi(const wchar_t* wide, char* out, int32_t size);
