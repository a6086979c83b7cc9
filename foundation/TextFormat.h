#pragma once
// Text conversion and formatting: ANSI <-> wide through the process's ANSI code page,
// printf/scanf helpers on fixed buffers, sizes and times as text, rounding, colour text and
// size arithmetic for pictures and video. Numbers are written and read in the C locale.
//
// Fixed-buffer formatters never cut a text silently: a text that does not fit leaves an empty
// buffer (or, for AppendFormatA, the old text) and reports failure.
#include <QColor>
#include <QString>
#include <cstdint>

#include "TString.h"
#include "jxcore_export.h"

// ---- code pages (the process-wide ANSI code page) ----

// Converts a terminated ANSI text into str; returns the characters without the terminator,
// 0 on failure (a null text gives an empty string and 0).
JXCORE_EXPORT int AnsiToTString(const char* ansi, TString<wchar_t, 8>& str);
// Into a wide buffer of size characters; characters written without the terminator, 0 on failure.
JXCORE_EXPORT int AnsiToWide(const char* ansi, wchar_t* out, int32_t size);
// Into a byte buffer of size bytes; bytes written without the terminator, 0 on failure.
JXCORE_EXPORT int WideToAnsi(const wchar_t* wide, char* out, int32_t size);

// ---- buffer formatting ----

// Formats at the end of the terminated text in buf (size bytes in all) and returns the new
// length; 0 when the text already fills the buffer; the old length minus one when the format
// fails or the result does not fit (the old text is then kept as it was).
JXCORE_EXPORT int AppendFormatA(char* buf, int32_t size, const char* format, ...);
// vswscanf with the Windows conventions of wide formats (%s and %c read wide text, %S and %hs
// narrow, %I64d 64-bit); returns the fields read.
JXCORE_EXPORT int ScanFormatW(const wchar_t* text, const wchar_t* format, ...);

// ---- numbers and times as text ----

// "0", "1K", "%dK", "%.2fM" or "%.2fG", optionally followed by " (1,234,567)".
// A buffer too small for the text gets an empty text.
JXCORE_EXPORT void FormatSizeText(int64_t bytes, wchar_t* out, int32_t size, bool exact);
// Whole hours, whole minutes (0..59) and float seconds; each out pointer may be null.
JXCORE_EXPORT void SplitSeconds(float seconds, int* hours, int* minutes, float* secs);
// "HH:MM:SS" (whole) or "HH:MM:SS.mmm" with the given separator; the rounding carries into the
// minutes and hours, so 59.6 seconds read 00:01:00. Returns the characters, 0 when it does
// not fit (the buffer then holds an empty text).
JXCORE_EXPORT int SecondsToText(float seconds, wchar_t* out, int32_t size, bool wholeSeconds,
                                wchar_t separator);
// Seconds from "90", "2.5" or "h:m:s.f" (hours 0..99, minutes 0..59); false when unreadable.
JXCORE_EXPORT bool HMSStrToSecond(const wchar_t* text, float* seconds);

JXCORE_EXPORT QString SecondToHMSStr(float seconds);  // 3725.4 -> "01:02:05"
JXCORE_EXPORT QString SecondToLenStr(float seconds);  // "5s", "01:05", "01:01:01"
JXCORE_EXPORT QString MSToMPStr(int32_t milliseconds, bool showFractions);  // "01:01.50"
JXCORE_EXPORT QString rgb2HexStr(const QColor& color);                      // "#0123ab"

// floor((v + 5 / 10^(d+1)) * 10^d + b) / 10^d with b = +-1e-7: halves go away from zero.
JXCORE_EXPORT double RoundDecimals(double value, int16_t decimals);
// Halves away from zero.
JXCORE_EXPORT int32_t RoundToInt(double value);

// ---- sizes ----

// newWidth * srcHeight / srcWidth (exact, in 64-bit), cut toward zero, raised to a multiple of
// align when align is not 0; 0 when srcWidth is 0.
JXCORE_EXPORT int32_t GetScaledHeight(int32_t srcWidth, int32_t srcHeight, int32_t newWidth,
                                      int32_t align);
// newHeight * srcWidth / srcHeight, the same way; 0 when srcHeight is 0.
JXCORE_EXPORT int32_t GetScaledWidth(int32_t srcWidth, int32_t srcHeight, int32_t newHeight,
                                     int32_t align);
// Fits width x height inside the frame, keeping the aspect ratio; keepSmall leaves a size
// smaller than the frame in both directions as it is. A zero size or frame changes nothing.
JXCORE_EXPORT void ResampleInFrame(int32_t& width, int32_t& height, int32_t frameWidth,
                                   int32_t frameHeight, bool keepSmall);
// Scales width x height so that it covers the frame; otherwise as ResampleInFrame.
JXCORE_EXPORT void ResampleIncFrame(int32_t& width, int32_t& height, int32_t frameWidth,
                                    int32_t frameHeight, bool keepSmall);
// Automatic bitrate in kbit/s for a video size (3840x2160 gives 20480); 0 for an empty size.
JXCORE_EXPORT int32_t CalcAutoBitrateK(int32_t width, int32_t height, bool reduced);
// Device pixels per Qt pixel of the primary screen; 1.0 before a QGuiApplication exists.
JXCORE_EXPORT float GetQTScale();
