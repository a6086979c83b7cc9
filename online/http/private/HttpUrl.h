#pragma once
// Addresses of the raw-socket HTTP client: an "http://host/path" URL split into the host and
// the path as sent, the path's percent-encoding, and a redirect's Location resolved against
// the current URL.
#include <cstddef>
#include <string>

namespace jxhttp {

constexpr size_t kMaxUrl = 4095;      // bytes of a URL, also one a redirect leads to
constexpr size_t kMaxHostLen = 127;   // characters of a host name
constexpr size_t kMaxPathLen = 2047;  // bytes of an encoded path

// Splits an "http://host/path" URL: the host and the path as sent (percent-encoded unless it
// already holds a "%"; a fragment is never sent). False with a reason for anything else.
bool SplitUrl(const std::string& url, std::string* host, std::string* path, std::string* error);

// The path as sent: every byte that is not an ASCII letter or digit or one of & . / : = ?
// and the backslash is written as "%" and two upper-case hexadecimal digits. A path that already
// holds a "%" is taken as encoded: only the bytes that would break the request line are encoded.
std::string EncodePath(const std::string& path);

// Resolves a Location value against the current URL (RFC 3986). False with a reason when
// the result is not a plain-HTTP URL this client can follow.
bool ResolveRedirect(const std::string& current, const std::string& location, std::string* next,
                     std::string* error);

}  // namespace jxhttp
