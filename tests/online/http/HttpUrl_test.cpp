// Tables of the raw-socket downloader's addresses: URL split and percent-encoding, and
// redirect resolution. No server needed.
#include <gtest/gtest.h>

#include <string>

#include "online/http/private/HttpUrl.h"

namespace {

struct SplitCase {
  const char* url;
  bool ok;
  const char* host;
  const char* path;  // or a word of the error text when !ok
};

const SplitCase kSplitCases[] = {
    {"http://example.org/a/b.bin", true, "example.org", "/a/b.bin"},
    {"HTTP://Example.org/x", true, "Example.org", "/x"},
    {"http://h/a b.bin", true, "h", "/a%20b.bin"},
    {"http://h/q?x=1&y=2", true, "h", "/q?x=1&y=2"},
    {"http://h/a-b_c~d", true, "h", "/a%2Db%5Fc%7Ed"},
    {"http://h/a%20b c", true, "h", "/a%20b%20c"},  // encoded stays, a blank still encoded
    {"http://h/%41%42", true, "h", "/%41%42"},
    {"http://h/a\\b", true, "h", "/a\\b"},
    {"http://h/\xe4", true, "h", "/%E4"},
    {"http://h/a#frag", true, "h", "/a"},
    {"http://h/a\r\nX: y", true, "h", "/a%0D%0AX:%20y"},
    {"http://h:8080/a", true, "h:8080", "/a"},  // split, but the lookup of "h:8080" fails
    {"https://h/a", false, "", "https"},
    {"ftp://h/a", false, "", "http://"},
    {"xhttp://h/a", false, "", "http://"},
    {"see http://h/a", false, "", "http://"},
    {"http://h", false, "", "path"},
    {"http:///a", false, "", "host"},
    {"http://h\r\nX/a", false, "", "host"},
};

TEST(HttpUrl, SplitUrlAndPercentEncoding) {
  for (const SplitCase& c : kSplitCases) {
    std::string host, path, error;
    const bool ok = jxhttp::SplitUrl(c.url, &host, &path, &error);
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ok, c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
}

TEST(HttpUrl, NulByteInThePathIsEncoded) {
  std::string host, path, error;
  ASSERT_TRUE(jxhttp::SplitUrl(std::string("http://h/a\0b", 12), &host, &path, &error)) << error;
  EXPECT_EQ(path, "/a%00b");
  EXPECT_EQ(jxhttp::EncodePath(std::string("/%41\0", 5)), "/%41%00");  // already encoded
}

TEST(HttpUrl, SplitUrlRefusesWhatDoesNotFit) {
  std::string host, path, error;
  EXPECT_FALSE(jxhttp::SplitUrl("http://" + std::string(128, 'h') + "/a", &host, &path, &error));
  EXPECT_TRUE(jxhttp::SplitUrl("http://" + std::string(127, 'h') + "/a", &host, &path, &error));
  EXPECT_FALSE(jxhttp::SplitUrl("http://h/" + std::string(2047, 'a'), &host, &path, &error));
  EXPECT_TRUE(jxhttp::SplitUrl("http://h/" + std::string(2046, 'a'), &host, &path, &error));
  // Encoding may push a path over the limit.
  EXPECT_FALSE(jxhttp::SplitUrl("http://h/" + std::string(700, ' '), &host, &path, &error));
  EXPECT_FALSE(jxhttp::SplitUrl("http://h/" + std::string(4090, 'a'), &host, &path, &error));
}

struct RedirectCase {
  const char* current;
  const char* location;
  bool ok;
  const char* next;  // or a word of the error text
};

const RedirectCase kRedirectCases[] = {
    {"http://h/a/b/c.bin", "d.bin", true, "http://h/a/b/d.bin"},
    {"http://h/a/b/c.bin", "../d.bin", true, "http://h/a/d.bin"},
    {"http://h/a/b/c.bin", "../../d.bin", true, "http://h/d.bin"},
    {"http://h/a/b/c.bin", "../../../../d.bin", true, "http://h/d.bin"},
    {"http://h/a/b/c.bin", "/x/Y.BIN", true, "http://h/x/Y.BIN"},
    {"http://h/a/b/c.bin", "  /x", true, "http://h/x"},
    {"http://h/a/b/c.bin", "\\x\\y", true, "http://h/x/y"},
    {"http://h/a/b/c.bin", "http://other/Z", true, "http://other/Z"},
    {"http://h/a/b/c.bin", "//other/z", true, "http://other/z"},
    {"http://h/a/b/c.bin", "?q=1", true, "http://h/a/b/c.bin?q=1"},
    {"http://h/a/b/c.bin", "./d/e", true, "http://h/a/b/d/e"},
    {"http://h/a/b/c.bin", "/with blank", true, "http://h/with%20blank"},
    {"http://h/a/b/c.bin", "http://other", true, "http://other/"},
    {"http://h/a/b/c.bin", "/p#frag", true, "http://h/p"},
    {"http://h/a/b/c.bin", "https://h/secure", false, "https"},
    {"http://h/a/b/c.bin", "ftp://h/x", false, "not plain http"},
    {"http://h/a/b/c.bin", "", false, "Location"},
    {"http://h/a/b/c.bin", "   ", false, "Location"},
};

TEST(HttpUrl, RedirectResolution) {
  for (const RedirectCase& c : kRedirectCases) {
    std::string next, error;
    SCOPED_TRACE(std::string(c.current) + " + " + c.location);
    const bool ok = jxhttp::ResolveRedirect(c.current, c.location, &next, &error);
    EXPECT_EQ(ok, c.ok) << error;
    if (c.ok)
      EXPECT_EQ(next, c.next);
    else
      EXPECT_NE(error.find(c.next), std::string::npos) << error;
  }
  std::string next, error;
  EXPECT_FALSE(jxhttp::ResolveRedirect("http://h/a", "/" + std::string(5000, 'a'), &next, &error));
}

}  // namespace
