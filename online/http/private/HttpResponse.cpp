#include "HttpResponse.h"

#include <QDateTime>
#include <cstring>

#include "SystemTime.h"

namespace jxhttp {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsNotPlain(QChar c) {
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString PlainErrorText(const QString& text) {
  QString out;
  out.reserve(qMin(text.size(), kMaxErrorChars));
  for (const QChar c : text) {
    if (out.size() >= kMaxErrorChars) break;
    out += IsNotPlain(c) ? QChar(' ') : c;
  }
  return out.trimmed();
}

std::string PlainErrorText(const std::string& utf8) {
  return PlainErrorText(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())))
      .toUtf8()
      .toStdString();
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  return true;
}

std::string TrimBlanks(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

bool ParseDecimal(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 18) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

std::vector<std::string> HeaderValues(const std::string& header, const char* name) {
  std::vector<std::string> values;
  const size_t n = std::strlen(name);
  size_t pos = header.find("\r\n");
  while (pos != std::string::npos && pos + 2 < header.size()) {
    const size_t start = pos + 2;
    const size_t end = header.find("\r\n", start);
    if (end == std::string::npos) break;
    const std::string line = header.substr(start, end - start);
    if (line.size() > n && line[n] == ':' && StartsWithNoCase(line, name))
      values.push_back(TrimBlanks(line.substr(n + 1)));
    pos = end;
  }
  return values;
}

bool ParseContentLength(const std::vector<std::string>& values, int64_t* length) {
  if (values.empty()) return false;
  int64_t first = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    int64_t n = 0;
    if (!ParseDecimal(values[i], &n) || (i > 0 && n != first)) return false;
    if (i == 0) first = n;
  }
  *length = first;
  return true;
}

bool ParseContentRange(const std::string& text, int64_t* first, int64_t* last, int64_t* total) {
  if (!StartsWithNoCase(text, "bytes ")) return false;
  const std::string rest = TrimBlanks(text.substr(6));
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return false;
  const std::string range = rest.substr(0, slash);
  const std::string all = rest.substr(slash + 1);
  if (all == "*") {
    *total = -1;
  } else if (!ParseDecimal(all, total)) {
    return false;
  }
  if (range == "*") {
    *first = *last = -1;
    return true;
  }
  const size_t dash = range.find('-');
  if (dash == std::string::npos) return false;
  return ParseDecimal(range.substr(0, dash), first) && ParseDecimal(range.substr(dash + 1), last) &&
         *first <= *last;
}

bool ParseHttpDate(const char* text, int64_t* time) {
  if (!text || !time) return false;
  const char* comma = std::strchr(text, ',');
  if (!comma) return false;
  const char* p = comma + 1;
  while (*p == ' ') ++p;
  // "06 Nov 1994 08:49:37" or "06-Nov-94 08:49:37": day, month, year, then the time.
  const size_t len = std::strlen(p);
  if (len < 9) return false;
  auto digits = [](const char* s, int n, int* v) {
    *v = 0;
    for (int i = 0; i < n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      *v = *v * 10 + (s[i] - '0');
    }
    return true;
  };
  int day = 0;
  if (!digits(p, 2, &day)) return false;
  char month[4] = {LowerAscii(p[3]), LowerAscii(p[4]), LowerAscii(p[5]), 0};
  static const char kMonths[] = "jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec";
  const char* found = std::strstr(kMonths, month);
  if (!found || (found - kMonths) % 4 != 0) return false;
  const int mon = static_cast<int>(found - kMonths) / 4 + 1;
  const char* y = p + 7;
  while (*y == ' ') ++y;
  int yearLen = 0;
  while (y[yearLen] >= '0' && y[yearLen] <= '9' && yearLen < 5) ++yearLen;
  if ((yearLen != 2 && yearLen != 4) || y[yearLen] != ' ') return false;
  int year = 0;
  digits(y, yearLen, &year);
  if (yearLen == 2) {
    // A two-digit year more than 50 years ahead is the most recent past year with those digits.
    const int now = QDateTime::currentDateTimeUtc().date().year();
    year += now - now % 100;
    if (year > now + 50) year -= 100;
  }
  const char* t = y + yearLen;  // the blank before the time
  if (std::strlen(t) < 9 || t[3] != ':' || t[6] != ':') return false;
  int hour = 0, minute = 0, second = 0;
  if (!digits(t + 1, 2, &hour) || !digits(t + 4, 2, &minute) || !digits(t + 7, 2, &second))
    return false;
  const int64_t value = jxplatform::UtcToTime(year, mon, day, hour, minute, second);
  if (value < 0) return false;
  *time = value;
  return true;
}

bool ParseResponseHeader(const std::string& header, int64_t rangeFrom, ResponseHead* head,
                         std::string* error) {
  const std::string first = header.substr(0, header.find("\r\n"));
  const size_t b1 = first.find(' ');
  const size_t b2 = b1 == std::string::npos ? b1 : first.find(' ', b1 + 1);
  int64_t code = 0;
  if (b2 == std::string::npos || !ParseDecimal(first.substr(b1 + 1, b2 - b1 - 1), &code) ||
      code < 100 || code > 999) {
    *error = "answer without a status line";
    return false;
  }
  head->status = static_cast<int>(code);
  const std::string reason = first.substr(b2 + 1);

  if (code >= 300 && code <= 399) {
    const auto values = HeaderValues(header, "location");
    if (values.empty()) {
      *error = "redirect " + std::to_string(code) + " without a Location";
      return false;
    }
    head->location = values.front();
    return true;
  }
  if (code == 416) {
    int64_t f = 0, l = 0, total = -1;
    const auto ranges = HeaderValues(header, "content-range");
    if (!ranges.empty() && ParseContentRange(ranges.front(), &f, &l, &total))
      head->rangeTotal = total;
    *error = "server answered 416 " + reason;
    return false;
  }
  if (code != 200 && code != 206) {
    *error = "server answered " + std::to_string(code) + " " + reason;
    return false;
  }
  for (const std::string& te : HeaderValues(header, "transfer-encoding")) {
    if (!StartsWithNoCase(te, "identity")) {
      *error = "answer in chunks without a Content-Length";
      return false;
    }
  }
  const auto lengths = HeaderValues(header, "content-length");
  if (lengths.empty()) {
    *error = "answer without a Content-Length";
    return false;
  }
  if (!ParseContentLength(lengths, &head->contentLength)) {
    std::string all;
    for (const std::string& v : lengths) all += (all.empty() ? "" : ", ") + v;
    *error = "answer with an invalid Content-Length: " + all;
    return false;
  }
  if (code == 206) {
    // Only the part that was asked for may be appended.
    int64_t f = 0, l = 0, total = -1;
    const auto ranges = HeaderValues(header, "content-range");
    if (rangeFrom <= 0 || ranges.empty() || !ParseContentRange(ranges.front(), &f, &l, &total) ||
        f != rangeFrom || l - f + 1 != head->contentLength || (total >= 0 && total != l + 1)) {
      *error = "partial answer that does not match the range asked for";
      return false;
    }
  }
  const auto modified = HeaderValues(header, "last-modified");
  int64_t time = 0;
  if (!modified.empty() && ParseHttpDate(modified.front().c_str(), &time))
    head->lastModified = time;
  if (!modified.empty()) head->lastModifiedText = modified.front();
  const auto etags = HeaderValues(header, "etag");
  if (!etags.empty()) head->etag = etags.front();
  return true;
}

}  // namespace jxhttp
