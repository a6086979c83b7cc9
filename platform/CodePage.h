#pragma once
// The process-wide ANSI code page and conversions between it and wide text.
//
// The code page is chosen once, on first use: $JXCORE_ACP (a code-page number such as
// 936, 1252, 932, 65001), else the one the user's language would have as its ANSI code
// page (LC_ALL, then LC_CTYPE, then LANG), else 1252. Conversions go through QTextCodec
// and behave like the system calls they stand in for: no flags, no default character, so
// undecodable bytes become U+FFFD and unmappable characters the code page's "?".
#include <QByteArray>
#include <QString>
#include <string>

class QTextCodec;

namespace jxplatform {

// The process-wide ANSI code page number (never 0).
unsigned AnsiCodePage();

// The codec of the ANSI code page (never null: 1252 when the chosen page has no codec).
// QuaZip gets this codec for entry names that carry no UTF-8 flag.
QTextCodec* AnsiCodec();

// The Qt codec name of the ANSI code page, e.g. "GBK", "windows-1252", "Big5".
QByteArray AnsiCodecName();

// The codec for a code-page number, or null when Qt has none for it.
QTextCodec* CodecForCodePage(unsigned codePage);

// The Qt codec name used for a code-page number (empty when unknown).
QByteArray CodecNameForCodePage(unsigned codePage);

// The ANSI code page that a POSIX locale name ("zh_CN.UTF-8", "ja_JP", "sr_RS@latin", "C")
// stands for: the language's Windows ANSI code page, 1252 when it has none or is unknown.
unsigned CodePageForLocaleName(const char* localeName);

// Counterparts of MultiByteToWideChar / WideCharToMultiByte without flags.
// srcLen -1 means a terminated source, whose terminator is then converted and counted.
// dstLen 0 asks for the size needed (dst may then be null). Returns the units written
// (or needed), 0 on failure: unknown code page, bad arguments or a destination too small
// (the destination then holds what fitted).
int MultiByteToWide(unsigned codePage, const char* src, int srcLen, wchar_t* dst, int dstLen);
int WideToMultiByte(unsigned codePage, const wchar_t* src, int srcLen, char* dst, int dstLen);

// Convenience forms on Qt and standard strings (len -1: up to the terminator).
QString CodePageToQString(unsigned codePage, const char* src, int len = -1);
QByteArray QStringToCodePage(unsigned codePage, const QString& text);
QString AnsiToQString(const char* src, int len = -1);
QByteArray QStringToAnsi(const QString& text);
std::wstring AnsiToWString(const char* src, int len = -1);
QByteArray WStringToAnsi(const wchar_t* src, int len = -1);

}  // namespace jxplatform
