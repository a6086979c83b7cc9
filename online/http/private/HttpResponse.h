#pragma once
// Reading an HTTP answer: the status line, header fields, Content-Length, Content-Range and
// HTTP dates, and the one way the HTTP clients turn texts that hold words chosen by a server
// into error texts.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jxhttp {

// An error text as one line of plain text of bounded length: control and format characters
// and line or paragraph separators become blanks, the ends are trimmed, and at most
// kMaxErrorChars characters are kept.
constexpr int kMaxErrorChars = 512;
QString PlainErrorText(const QString& text);
// The same for a UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::string PlainErrorText(const std::string& utf8);

// ASCII helpers of header text.
bool StartsWithNoCase(const std::string& text, const char* prefix);
std::string TrimBlanks(const std::string& text);  // blanks and tabs at both ends

// A non-negative decimal number that fits in 63 bits; nothing else (no sign, no blank).
bool ParseDecimal(const std::string& text, int64_t* value);

// The values of every field called name (lower case, without the colon) of a header whose
// lines end with CR LF, blanks trimmed, in the order they came.
std::vector<std::string> HeaderValues(const std::string& header, const char* name);

// The length that Content-Length values give: every value a decimal number, all the same.
// False when there is none, or for anything else.
bool ParseContentLength(const std::vector<std::string>& values, int64_t* length);

// "bytes first-last/total" or "bytes */total": first and last are -1 for the second form,
// total is -1 for "*".
bool ParseContentRange(const std::string& text, int64_t* first, int64_t* last, int64_t* total);

// Parses an HTTP date of the forms "Sun, 06 Nov 1994 08:49:37 GMT" and
// "Sunday, 06-Nov-94 08:49:37 GMT" into seconds since 1970 UTC. False (and *time untouched)
// for anything else, including the form without a comma.
bool ParseHttpDate(const char* text, int64_t* time);

// What the raw-socket client takes from an answer's header.
struct ResponseHead {
  int status = 0;                       // 0 when there is no status line
  std::string location;                 // of a redirect (300 to 399)
  int64_t contentLength = 0;            // of an accepted answer (200, 206)
  int64_t rangeTotal = -1;              // of a 416: the total of its Content-Range, if any
  std::optional<int64_t> lastModified;  // of an accepted answer, when it holds a date
  std::string etag;                     // of an accepted answer, as sent; empty without one
  std::string lastModifiedText;         // of an accepted answer, as sent; empty without one
};

// Reads the header of an answer (status line and fields, each line ended by CR LF) to a
// request that asked for the range from rangeFrom (-1: no range). True for a redirect with a
// Location and for a 200 or 206 this client can take: a Content-Length, no chunks, and for a
// 206 exactly the range asked for. False with the reason in *error otherwise; head->status is
// set whenever the status line could be read.
bool ParseResponseHeader(const std::string& header, int64_t rangeFrom, ResponseHead* head,
                         std::string* error);

}  // namespace jxhttp
