#pragma once
// printf- and scanf-style formats with the Windows conventions that the library's formats are
// written in.
//
// In a wide format: %s and %c take wide arguments, %S, %hs, %hc and %C take narrow ones, %ls,
// %lc, %ws and %wc are wide; %I64d/%I64u/%I64x/%I64X take 64-bit integers, %I32 32-bit ones and a
// bare %I (as in %Id, %Iu) a pointer-sized one. Flags, width, precision and '*' pass through.
// Everything else keeps the C runtime's meaning (so %ld takes a long, %lld a long long).
// The format is translated in one step and handed to the C runtime's vswprintf / vsnprintf.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace jxplatform {

// Rewrites a wide format with the Windows conventions into the C runtime's conventions.
std::wstring TranslateWideFormat(const wchar_t* format);

// Rewrites the size prefixes %I64, %I32 and %I of a narrow format; %s stays narrow, %S wide.
std::string TranslateNarrowFormat(const char* format);

// Formats into out (count characters, terminator included). Returns the characters written
// without the terminator, or -1 when the format fails or the text does not fit (nothing is
// cut: on -1 the buffer holds no usable text). A null format gives -1.
int FormatWideV(wchar_t* out, size_t count, const wchar_t* format, va_list args);
int FormatNarrowV(char* out, size_t count, const char* format, va_list args);

// The same into a std::wstring of any length; returns false when the format fails.
bool FormatWideString(std::wstring& out, const wchar_t* format, va_list args);

// The scanf twin: in a wide format %s, %c and %[ read wide text, %S, %C, %hs and %hc narrow
// text; %I64 reads 64-bit integers, %I32 32-bit ones and a bare %I pointer-sized ones.
std::wstring TranslateWideScanFormat(const wchar_t* format);

// vswscanf with such a format; the number of fields read (0 for a null text or format).
int ScanWideV(const wchar_t* text, const wchar_t* format, va_list args);

}  // namespace jxplatform
