// Tables of reading an HTTP answer: header fields, Content-Length, Content-Range, the
// header as a whole, HTTP dates and the plain error text. No server needed.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "online/http/private/HttpResponse.h"

namespace {

TEST(HttpResponse, HeaderFieldsAndContentLength) {
  const std::string header =
      "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nX-Other: a\r\ncontent-length:\t10 \r\n"
      "Content-Lengthy: 3\r\n";
  const auto values = jxhttp::HeaderValues(header, "content-length");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0], "10");
  EXPECT_EQ(values[1], "10");
  int64_t length = -1;
  EXPECT_TRUE(jxhttp::ParseContentLength(values, &length));
  EXPECT_EQ(length, 10);

  struct Case {
    std::vector<std::string> values;
    bool ok;
    int64_t length;
  };
  const Case cases[] = {
      {{"0"}, true, 0},           {{"5000000000"}, true, 5000000000},
      {{"7", "7", "7"}, true, 7}, {{}, false, 0},
      {{"7", "8"}, false, 0},  // two that differ
      {{"-5"}, false, 0},         {{"+5"}, false, 0},
      {{"five"}, false, 0},       {{"5 5"}, false, 0},
      {{""}, false, 0},           {{"9999999999999999999"}, false, 0}};  // past 63 bits
  for (const Case& c : cases) {
    int64_t n = -1;
    EXPECT_EQ(jxhttp::ParseContentLength(c.values, &n), c.ok) << ::testing::PrintToString(c.values);
    if (c.ok) EXPECT_EQ(n, c.length);
  }
}

TEST(HttpResponse, ContentRange) {
  struct Case {
    const char* text;
    bool ok;
    int64_t first, last, total;
  };
  const Case cases[] = {
      {"bytes 400-999/1000", true, 400, 999, 1000},
      {"bytes 400-999/*", true, 400, 999, -1},
      {"Bytes  0-0/1", true, 0, 0, 1},
      {"bytes */4000", true, -1, -1, 4000},
      {"bytes 999-400/1000", false, 0, 0, 0},
      {"bytes 400-/1000", false, 0, 0, 0},
      {"bytes 400-999", false, 0, 0, 0},
      {"items 0-1/2", false, 0, 0, 0},
      {"bytes -1-5/10", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t f = -7, l = -7, t = -7;
    EXPECT_EQ(jxhttp::ParseContentRange(c.text, &f, &l, &t), c.ok);
    if (c.ok) {
      EXPECT_EQ(f, c.first);
      EXPECT_EQ(l, c.last);
      EXPECT_EQ(t, c.total);
    }
  }
}

TEST(HttpResponse, HeaderAsAWhole) {
  struct Case {
    const char* header;  // without the blank line
    int64_t rangeFrom;
    bool ok;
    int status;
    const char* detail;  // the Location, or a word of the error text
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", -1, true, 200, ""},
      {"HTTP/1.1 302 Found\r\nLocation: /next\r\n", -1, true, 302, "/next"},
      {"HTTP/1.1 302 Found\r\n", -1, false, 302, "Location"},
      {"HTTP/1.1 206 Partial\r\nContent-Length: 600\r\nContent-Range: bytes 400-999/1000\r\n", 400,
       true, 206, ""},
      {"HTTP/1.1 206 Partial\r\nContent-Length: 600\r\nContent-Range: bytes 400-999/1000\r\n", 300,
       false, 206, "range"},
      {"HTTP/1.1 206 Partial\r\nContent-Length: 600\r\n", 400, false, 206, "range"},
      {"HTTP/1.1 200 OK\r\n", -1, false, 200, "Content-Length"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n", -1, false, 200,
       "chunks"},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n", -1, false, 404, "404 Not Found"},
      {"HTTP/1.1 416 Range\r\nContent-Range: bytes */4000\r\n", 4000, false, 416, "416"},
      {"HTTP/1.1200OK\r\n", -1, false, 0, "status line"},
      {"HTTP/1.1 2x0 OK\r\n", -1, false, 0, "status line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    jxhttp::ResponseHead head;
    std::string error;
    EXPECT_EQ(jxhttp::ParseResponseHeader(c.header, c.rangeFrom, &head, &error), c.ok) << error;
    EXPECT_EQ(head.status, c.status);
    if (c.ok)
      EXPECT_EQ(head.location, c.detail);
    else
      EXPECT_NE(error.find(c.detail), std::string::npos) << error;
  }
  jxhttp::ResponseHead head;
  std::string error;
  ASSERT_TRUE(jxhttp::ParseResponseHeader(
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: Sun, 06 Jun 2021 08:49:37 GMT\r\n",
      -1, &head, &error));
  EXPECT_EQ(head.contentLength, 5);
  EXPECT_EQ(head.lastModified, 1622969377);
  ASSERT_FALSE(jxhttp::ParseResponseHeader("HTTP/1.1 416 Range\r\nContent-Range: bytes */4000\r\n",
                                           4000, &head, &error));
  EXPECT_EQ(head.rangeTotal, 4000);
}

struct DateCase {
  const char* text;
  bool ok;
  int64_t time;
};

const DateCase kDateCases[] = {
    {"Sun, 06 Nov 1994 08:49:37 GMT", true, 784111777},
    {"Sunday, 06-Nov-94 08:49:37 GMT", true, 784111777},
    {"Sun, 06 Jun 2021 08:49:37 GMT", true, 1622969377},  // June stays June
    {"sat, 01 jan 2000 00:00:00 gmt", true, 946684800},
    {"Thu, 31 Dec 2099 23:59:59 GMT", true, 4102444799},  // beyond 2038
    {"Tue, 29 Feb 2028 12:00:00 GMT", true, 1835438400},
    {"Sun Nov  6 08:49:37 1994", false, 0},  // the form without a comma is not taken
    {"Sun, 06 Foo 1994 08:49:37 GMT", false, 0},
    {"Sun, 06 Nov 1994", false, 0},
    {"Sun, 6 Nov 1994 08:49:37 GMT", false, 0},
    {"Sun, 06 Nov 1994 08-49-37 GMT", false, 0},
    {"Sun, 06 Nov 1994 25:00:00 GMT", false, 0},
    {"Wed, 31 Feb 2021 10:00:00 GMT", false, 0},          // not 3 March
    {"Fri, 29 Feb 2030 10:00:00 GMT", false, 0},          // no leap year
    {"Sat, 31 Dec 2016 23:59:60 GMT", true, 1483228800},  // a leap second
    {"", false, 0},
    {",", false, 0},
};

TEST(HttpResponse, ParseHttpDate) {
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE(c.text);
    int64_t t = -7;
    EXPECT_EQ(jxhttp::ParseHttpDate(c.text, &t), c.ok);
    EXPECT_EQ(t, c.ok ? c.time : -7);
  }
  int64_t t = 0;
  EXPECT_FALSE(jxhttp::ParseHttpDate(nullptr, &t));
}

TEST(HttpResponse, PlainErrorText) {
  struct Case {
    QString text;
    QString plain;
  };
  const Case cases[] = {
      {"server answered 503 <b>Down</b>\x01\x02 for maintenance",
       "server answered 503 <b>Down</b>   for maintenance"},
      {"  line one\r\nline two\t ", "line one  line two"},
      {QString::fromUtf8("Fehler: Datei \xc3\xbc.bin"),
       QString::fromUtf8("Fehler: Datei \xc3\xbc.bin")},
      {QStringLiteral("a\u202Eb\u2028c"), "a b c"},  // bidi override, line separator
      {QString(600, 'x'), QString(jxhttp::kMaxErrorChars, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jxhttp::PlainErrorText(c.text), c.plain) << c.text.toStdString();
  // Bytes that are not UTF-8 do not pass through.
  EXPECT_EQ(jxhttp::PlainErrorText(std::string("reason \xe4\x01")), "reason \xef\xbf\xbd");
}

}  // namespace
