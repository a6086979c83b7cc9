#include "HttpUrl.h"

#include <QByteArray>
#include <QUrl>
#include <cstring>

#include "HttpResponse.h"

namespace jxhttp {

namespace {

bool IsUnreserved(unsigned char c) {
  // strchr() also finds the terminator: a NUL byte is not one of the kept characters.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("&./:=?\\", c) != nullptr);
}

void AppendHex(std::string* out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  *out += '%';
  *out += kHex[c >> 4];
  *out += kHex[c & 15];
}

}  // namespace

std::string EncodePath(const std::string& path) {
  const bool encoded = path.find('%') != std::string::npos;
  std::string out;
  for (char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    // An already encoded path is sent as it is, except bytes that would break the request line.
    if (encoded ? (u > 0x20 && u < 0x7f) : IsUnreserved(u))
      out += c;
    else
      AppendHex(&out, u);
  }
  return out;
}

bool SplitUrl(const std::string& url, std::string* host, std::string* path, std::string* error) {
  if (url.size() > kMaxUrl) {
    *error = "URL longer than 4095 bytes";
    return false;
  }
  if (StartsWithNoCase(url, "https://")) {
    *error = "https is not supported, only plain http";
    return false;
  }
  if (!StartsWithNoCase(url, "http://")) {
    *error = "URL does not begin with http://";
    return false;
  }
  const size_t slash = url.find('/', 7);
  if (slash == std::string::npos || slash == 7) {
    *error = "URL without a host or without a path";
    return false;
  }
  *host = url.substr(7, slash - 7);
  if (host->size() > kMaxHostLen) {
    *error = "host name longer than 127 characters";
    return false;
  }
  for (char c : *host) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '?' || c == '#') {
      *error = "host name with characters a host name cannot hold";
      return false;
    }
  }
  std::string raw = url.substr(slash);
  const size_t hash = raw.find('#');  // a fragment is never sent
  if (hash != std::string::npos) raw.resize(hash);
  *path = EncodePath(raw);
  if (path->size() > kMaxPathLen) {
    *error = "encoded path longer than 2047 bytes";
    return false;
  }
  return true;
}

bool ResolveRedirect(const std::string& current, const std::string& location, std::string* next,
                     std::string* error) {
  std::string value = location;
  for (char& c : value)
    if (c == '\\') c = '/';
  value = TrimBlanks(value);
  if (value.empty()) {
    *error = "redirect without a Location";
    return false;
  }
  if (value.size() > kMaxUrl) {
    *error = "redirect Location longer than 4095 bytes";
    return false;
  }
  const QUrl base = QUrl::fromEncoded(QByteArray::fromStdString(current), QUrl::TolerantMode);
  const QUrl rel = QUrl::fromEncoded(QByteArray::fromStdString(value), QUrl::TolerantMode);
  if (!base.isValid() || !rel.isValid()) {
    *error = "redirect Location is not a valid address: " + value;
    return false;
  }
  const QUrl target = base.resolved(rel);
  const QString scheme = target.scheme().toLower();
  if (scheme == QLatin1String("https")) {
    *error = "redirect to an https address, which this downloader cannot fetch: " + value;
    return false;
  }
  if (scheme != QLatin1String("http") || target.host().isEmpty()) {
    *error = "redirect to an address that is not plain http: " + value;
    return false;
  }
  QByteArray text = target.toEncoded(QUrl::RemoveFragment);
  if (target.path().isEmpty()) text += '/';
  if (static_cast<size_t>(text.size()) > kMaxUrl) {
    *error = "redirect address longer than 4095 bytes";
    return false;
  }
  *next = text.toStdString();
  return true;
}

}  // namespace jxhttp
