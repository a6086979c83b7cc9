#include "CHttpDownload.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "AnsiText.h"
#include "SystemTime.h"
#include "TextFormat.h"
#include "TimeHelpers.h"
#include "private/HttpReplaceFile.h"

namespace {

constexpr size_t kMaxUrl = 4095;
constexpr size_t kMaxHostLen = 127;
constexpr size_t kMaxPathLen = 2047;
constexpr int kMaxTargetLen = 255;
constexpr size_t kBlockSize = 262144;

bool DoNothing(CHttpDownload*, int, int64_t) { return false; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (LowerAscii(s[i]) != LowerAscii(prefix[i])) return false;
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// A server's text made safe to show: printable ASCII only, at most 200 characters.
std::string PlainText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (out.size() >= 200) break;
    const unsigned char u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7f) ? c : '?';
  }
  return out;
}

// Values of every header field called name (lower case, without the colon).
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
      values.push_back(Trim(line.substr(n + 1)));
    pos = end;
  }
  return values;
}

// A non-negative decimal number that fits in 63 bits; nothing else.
bool ParseSize(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 18) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// "bytes first-last/total" or "bytes */total"; first and last are -1 for the second form,
// total -1 for "*".
bool ParseContentRange(const std::string& text, int64_t* first, int64_t* last, int64_t* total) {
  if (!StartsWithNoCase(text, "bytes ")) return false;
  const std::string rest = Trim(text.substr(6));
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return false;
  const std::string range = rest.substr(0, slash);
  const std::string all = rest.substr(slash + 1);
  if (all == "*") {
    *total = -1;
  } else if (!ParseSize(all, total)) {
    return false;
  }
  if (range == "*") {
    *first = *last = -1;
    return true;
  }
  const size_t dash = range.find('-');
  if (dash == std::string::npos) return false;
  return ParseSize(range.substr(0, dash), first) && ParseSize(range.substr(dash + 1), last) &&
         *first <= *last;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("&./:=?\\", c) != nullptr;
}

void AppendHex(std::string* out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  *out += '%';
  *out += kHex[c >> 4];
  *out += kHex[c & 15];
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CHttpDownload::CHttpDownload(std::atomic<bool>* stop) {
  m_pStop = stop ? stop : &m_Stop;
  m_pfnCallback = &DoNothing;
  m_FileTime = jxplatform::CurrentTime();
}

CHttpDownload::~CHttpDownload() { jxplatform::CloseSocket(m_Socket); }

void CHttpDownload::SetCallback(Callback callback) {
  m_pfnCallback = callback ? callback : &DoNothing;
}

void CHttpDownload::Cancel() {
  m_nStatus = kCancelled;
  m_pStop->store(true);
}

void CHttpDownload::Event(int event, int64_t value) { m_pfnCallback(this, event, value); }

int CHttpDownload::WaitMs() const { return (m_nTimeout > 0 ? m_nTimeout : 1) * 1000; }

int CHttpDownload::Waits() const { return (m_nRetries > 0 ? m_nRetries : 0) + 1; }

void CHttpDownload::MarkTick(bool start) {
  AccumulateTicks(&m_nTickCounter, &m_nTickBase);
  m_nTick = m_nTickCounter;
  if (start) m_nStartTick = m_nTickCounter;
}

int CHttpDownload::Fail(const std::string& why) {
  m_strError = why;
  std::fprintf(stderr, "CHttpDownload: %s\n", why.c_str());
  jxplatform::CloseSocket(m_Socket);
  m_bDone = true;
  return -1;
}

bool CHttpDownload::PauseBeforeAttempt() {
  for (int waited = 0; waited < kAttemptPauseMs; waited += 50) {
    if (StopRaised()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return !StopRaised();
}

void CHttpDownload::StartDownload(const char* url) {
  m_nStatus = kIdle;
  m_szUrl = url ? url : "";
  m_szHost.clear();
  m_szTmpFile.clear();
  m_nHeaderLen = 0;
  m_nContentLen = 0;
  m_nTotalSize = 0;
  m_FileTime = jxplatform::CurrentTime();
  m_bDone = false;
  m_pStop->store(false);
  m_strError.clear();
  m_Pending.clear();
  m_nRangeTotal = -1;
}

// ---- URLs ----

bool CHttpDownload::SplitUrl(const std::string& url, std::string* host, std::string* path,
                             std::string* error) {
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
  const bool encoded = raw.find('%') != std::string::npos;
  path->clear();
  for (char c : raw) {
    const unsigned char u = static_cast<unsigned char>(c);
    // An already encoded path is sent as it is, except bytes that would break the request line.
    if (encoded ? (u > 0x20 && u < 0x7f) : IsUnreserved(u))
      *path += c;
    else
      AppendHex(path, u);
  }
  if (path->size() > kMaxPathLen) {
    *error = "encoded path longer than 2047 bytes";
    return false;
  }
  return true;
}

bool CHttpDownload::ResolveRedirect(const std::string& current, const std::string& location,
                                    std::string* next, std::string* error) {
  std::string value = location;
  for (char& c : value)
    if (c == '\\') c = '/';
  value = Trim(value);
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
    *error = "redirect Location is not a valid address: " + PlainText(value);
    return false;
  }
  const QUrl target = base.resolved(rel);
  const QString scheme = target.scheme().toLower();
  if (scheme == QLatin1String("https")) {
    *error =
        "redirect to an https address, which this downloader cannot fetch: " + PlainText(value);
    return false;
  }
  if (scheme != QLatin1String("http") || target.host().isEmpty()) {
    *error = "redirect to an address that is not plain http: " + PlainText(value);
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

// ---- one request ----

bool CHttpDownload::ParseResponseHeader(const std::string& header, int64_t rangeFrom,
                                        std::string* location) {
  const size_t lineEnd = header.find("\r\n");
  const std::string first = header.substr(0, lineEnd);
  const size_t b1 = first.find(' ');
  const size_t b2 = b1 == std::string::npos ? b1 : first.find(' ', b1 + 1);
  int64_t code = 0;
  if (b2 == std::string::npos || !ParseSize(first.substr(b1 + 1, b2 - b1 - 1), &code) ||
      code < 100 || code > 999) {
    m_strError = "answer without a status line";
    return false;
  }
  m_nStatus = static_cast<int>(code);
  const std::string reason = PlainText(first.substr(b2 + 1));

  if (code >= 300 && code <= 399) {
    const auto values = HeaderValues(header, "location");
    if (values.empty()) {
      m_strError = "redirect " + std::to_string(code) + " without a Location";
      return false;
    }
    *location = values.front();
    return true;
  }
  if (code == 416) {
    int64_t f = 0, l = 0, total = -1;
    const auto ranges = HeaderValues(header, "content-range");
    if (!ranges.empty() && ParseContentRange(ranges.front(), &f, &l, &total)) m_nRangeTotal = total;
    m_strError = "server answered 416 " + reason;
    return false;
  }
  if (code != 200 && code != 206) {
    m_strError = "server answered " + std::to_string(code) + " " + reason;
    return false;
  }
  for (const std::string& te : HeaderValues(header, "transfer-encoding")) {
    if (!StartsWithNoCase(te, "identity")) {
      m_strError = "answer in chunks without a Content-Length";
      return false;
    }
  }
  const auto lengths = HeaderValues(header, "content-length");
  if (lengths.empty()) {
    m_strError = "answer without a Content-Length";
    return false;
  }
  int64_t length = 0;
  for (const std::string& v : lengths) {
    int64_t n = 0;
    if (!ParseSize(v, &n) || (&v != &lengths.front() && n != length)) {
      m_strError = "answer with an invalid Content-Length: " + PlainText(v);
      return false;
    }
    length = n;
  }
  m_nContentLen = length;
  if (code == 206) {
    // Only the part that was asked for may be appended.
    int64_t f = 0, l = 0, total = -1;
    const auto ranges = HeaderValues(header, "content-range");
    if (rangeFrom <= 0 || ranges.empty() || !ParseContentRange(ranges.front(), &f, &l, &total) ||
        f != rangeFrom || l - f + 1 != length || (total >= 0 && total != l + 1)) {
      m_strError = "partial answer that does not match the range asked for";
      return false;
    }
  }
  m_FileTime = jxplatform::CurrentTime();
  const auto modified = HeaderValues(header, "last-modified");
  if (!modified.empty()) ParseHttpDate(modified.front().c_str(), &m_FileTime);
  return true;
}

CHttpDownload::Answer CHttpDownload::SendRequest(int64_t rangeFrom, const std::string& authHost) {
  for (int hop = 0;; ++hop) {
    m_nStatus = kPreparing;
    Event(101, 201);
    m_Pending.clear();
    m_nRangeTotal = -1;
    std::string host, path;
    if (!SplitUrl(m_szUrl, &host, &path, &m_strError)) return Answer::Failed;
    m_szHost = host;

    const std::string& connectHost = m_bProxy ? m_szProxyHost : m_szHost;
    const uint16_t port = m_bProxy ? m_nProxyPort : 80;
    if (StopRaised()) return Answer::Failed;
    uint32_t address = 0;
    int lookupError = 0;
    if (!jxplatform::ResolveIPv4(connectHost.c_str(), &address, &lookupError)) {
      std::printf("gethostbyname %s error : %d\n", connectHost.c_str(), lookupError);
      m_strError = "cannot find the host " + PlainText(connectHost) + ": " +
                   jxplatform::ResolveErrorText(lookupError);
      return Answer::Failed;
    }

    jxplatform::CloseSocket(m_Socket);
    m_Socket = jxplatform::OpenTcpSocket();
    if (m_Socket == jxplatform::kInvalidSocket) {
      m_strError = "cannot open a socket: " + jxplatform::SocketErrorText();
      return Answer::Failed;
    }
    if (StopRaised()) return Answer::Failed;
    m_nStatus = kConnecting;
    Event(101, 202);
    const auto connected =
        jxplatform::ConnectSocket(m_Socket, address, port, WaitMs(), Waits(), m_pStop);
    if (connected != jxplatform::SockResult::Ok) {
      m_strError =
          connected == jxplatform::SockResult::Timeout
              ? "no connection to " + PlainText(connectHost) + " (timed out)"
              : "no connection to " + PlainText(connectHost) + ": " + jxplatform::SocketErrorText();
      return Answer::Failed;
    }

    std::string request = m_bProxy ? "GET http://" + m_szHost + path + " HTTP/1.1\r\n"
                                   : "GET " + path + " HTTP/1.1\r\n";
    request += "Host: " + m_szHost + "\r\n";
    request += "Accept: */*\r\n";
    request += "Cache-Control: no-cache\r\n";
    request += "User-Agent: " + m_szAgent + "\r\n";
    // Credentials go only to the host they were given for, never to a redirect's other host.
    if (m_bAuth && (!m_szUser.empty() || !m_szPassword.empty()) &&
        StartsWithNoCase(m_szHost, authHost.c_str()) && m_szHost.size() == authHost.size()) {
      const QByteArray pair = QByteArray::fromStdString(m_szUser + ":" + m_szPassword);
      request += "Authorization: Basic " + pair.toBase64().toStdString() + "\r\n";
    }
    request += "Connection: close\r\n";
    if (rangeFrom > 0) request += "Range: bytes=" + std::to_string(rangeFrom) + "-\r\n";
    request += "\r\n";
    m_nStatus = kRequestBuilt;
    Event(101, 203);

    const auto sent =
        jxplatform::SendAll(m_Socket, request.data(), request.size(), WaitMs(), Waits(), m_pStop);
    if (sent != jxplatform::SockResult::Ok) {
      m_strError = "cannot send the request: " + jxplatform::SocketErrorText();
      return Answer::Failed;
    }
    if (StopRaised()) return Answer::Failed;
    m_nStatus = kRequestSent;
    Event(101, 204);

    // The header may come in several segments: read up to its end, within the size cap and
    // within one wait in all, so a server that trickles its header cannot hold the download.
    using Clock = std::chrono::steady_clock;
    const auto headerDeadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(WaitMs()) * Waits());
    std::string data;
    size_t headerEnd = std::string::npos;
    char block[4096];
    while (headerEnd == std::string::npos) {
      const size_t want = std::min(sizeof block, kMaxHeader + 1 - data.size());
      if (want == 0) {
        m_strError = "answer header larger than 10240 bytes";
        return Answer::Failed;
      }
      const int64_t leftMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(headerDeadline - Clock::now())
              .count();
      size_t got = 0;
      const auto r =
          leftMs <= 0
              ? jxplatform::SockResult::Timeout
              : jxplatform::Receive(
                    m_Socket, block, want, &got,
                    static_cast<int>(std::min<int64_t>(leftMs, std::numeric_limits<int>::max())), 1,
                    m_pStop);
      if (r != jxplatform::SockResult::Ok) {
        m_strError = r == jxplatform::SockResult::Timeout ? "no answer header (timed out)"
                     : r == jxplatform::SockResult::Closed
                         ? "connection closed before the answer header ended"
                         : "no answer header: " + jxplatform::SocketErrorText();
        return Answer::Failed;
      }
      const size_t scanFrom = data.size() >= 3 ? data.size() - 3 : 0;
      data.append(block, got);
      headerEnd = data.find("\r\n\r\n", scanFrom);
      if (headerEnd != std::string::npos && headerEnd + 4 > kMaxHeader) {
        m_strError = "answer header larger than 10240 bytes";
        return Answer::Failed;
      }
    }
    m_nHeaderLen = static_cast<int32_t>(headerEnd + 4);
    m_Pending = data.substr(headerEnd + 4);

    std::string location;
    if (!ParseResponseHeader(data.substr(0, headerEnd + 2), rangeFrom, &location))
      return Answer::Failed;
    if (m_nStatus >= 300 && m_nStatus <= 399) {
      std::string next;
      if (!ResolveRedirect(m_szUrl, location, &next, &m_strError)) return Answer::Failed;
      if (hop >= kMaxRedirects) {
        m_strError = "more than 10 redirects in a row";
        return Answer::Failed;
      }
      if (StopRaised()) return Answer::Failed;
      jxplatform::CloseSocket(m_Socket);  // the redirect's own body is never read
      Event(101, 205);
      m_szUrl = next;
      continue;
    }
    m_nTotalSize = m_nContentLen + (m_nStatus == 206 ? rangeFrom : 0);
    return m_nStatus == 206 ? Answer::Partial : Answer::Whole;
  }
}

// ---- downloads ----

int CHttpDownload::DownloadToBuffer(const wchar_t* url, char* buffer, int64_t size,
                                    int64_t* length) {
  std::vector<char> narrow(kMaxUrl + 1, 0);
  if (url && *url && WideToAnsi(url, narrow.data(), static_cast<int32_t>(narrow.size())) == 0) {
    StartDownload("");
    return Fail("URL cannot be converted to ANSI text or is too long");
  }
  return DownloadToBufferA(narrow.data(), buffer, size, length);
}

int CHttpDownload::DownloadToBufferA(const char* url, char* buffer, int64_t size, int64_t* length) {
  StartDownload(url);
  if (length) *length = 0;
  if (!buffer || size < 1) return Fail("no buffer to download into");
  std::string authHost, ignored;
  SplitUrl(m_szUrl, &authHost, &ignored, &ignored);
  const int attempts = m_nAttempts < 0 ? kDefaultAttempts : m_nAttempts;
  std::string lastError = "no attempt allowed";
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt > 1 && !PauseBeforeAttempt()) return Fail("stopped");
    if (SendRequest(-1, authHost) == Answer::Failed)
      return Fail(StopRaised() ? std::string("stopped") : m_strError);
    m_nStatus = kReceiving;
    Event(101, 206);
    Event(102, m_nTotalSize);
    m_nBytes = 0;
    MarkTick(true);
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (m_nContentLen > size - 1)
      return Fail("answer of " + std::to_string(m_nContentLen) + " bytes does not fit the buffer");

    // Exactly Content-Length bytes; anything the server sends beyond is never read.
    int64_t got = std::min<int64_t>(m_nContentLen, static_cast<int64_t>(m_Pending.size()));
    std::memcpy(buffer, m_Pending.data(), static_cast<size_t>(got));
    m_nBytes = got;
    bool complete = got == m_nContentLen;
    if (got > 0) Event(103, m_nHeaderLen + got);
    while (!complete) {
      size_t n = 0;
      const auto r =
          jxplatform::Receive(m_Socket, buffer + got,
                              static_cast<size_t>(std::min<int64_t>(m_nContentLen - got, 65536)),
                              &n, WaitMs(), Waits(), m_pStop);
      if (r == jxplatform::SockResult::Stopped) return Fail("stopped");
      if (r != jxplatform::SockResult::Ok) {
        lastError = r == jxplatform::SockResult::Closed ? "answer shorter than its Content-Length"
                    : r == jxplatform::SockResult::Timeout
                        ? "no data (timed out)"
                        : "receive failed: " + jxplatform::SocketErrorText();
        break;
      }
      got += static_cast<int64_t>(n);
      m_nBytes = got;
      MarkTick(false);
      Event(103, m_nHeaderLen + got);
      complete = got == m_nContentLen;
    }
    jxplatform::CloseSocket(m_Socket);
    if (!complete) {
      std::fprintf(stderr, "CHttpDownload: %s, attempt %d of %d\n", lastError.c_str(), attempt,
                   attempts);
      std::memset(buffer, 0, static_cast<size_t>(size));
      continue;
    }
    buffer[got] = 0;
    if (length) *length = got;
    m_bDone = true;
    m_nStatus = kIdle;
    m_strError.clear();
    Event(101, 207);
    return 0;
  }
  return Fail("gave up after " + std::to_string(attempts) + " attempts: " + lastError);
}

int CHttpDownload::DownloadToFile(const wchar_t* url, const wchar_t* file) {
  std::vector<char> narrow(kMaxUrl + 1, 0);
  m_strTarget = file;
  if (url && *url && WideToAnsi(url, narrow.data(), static_cast<int32_t>(narrow.size())) == 0) {
    StartDownload("");
    return Fail("URL cannot be converted to ANSI text or is too long");
  }
  // The wide name is used as it is: a detour through the ANSI code page would lose characters.
  return DownloadFileImpl(narrow.data(), file ? QString::fromWCharArray(file) : QString());
}

int CHttpDownload::DownloadToFileA(const char* url, const char* file) {
  QString target;
  if (file && *file) {
    std::vector<wchar_t> wide(std::strlen(file) + 1, 0);
    if (AnsiToWide(file, wide.data(), static_cast<int32_t>(wide.size())) == 0) {
      StartDownload(url);
      return Fail("file name cannot be converted from ANSI text");
    }
    target = QString::fromWCharArray(wide.data());
  }
  return DownloadFileImpl(url, target);
}

int CHttpDownload::DownloadFileImpl(const char* url, const QString& target) {
  StartDownload(url);
  if (target.isEmpty()) return Fail("no target file");
  if (target.size() > kMaxTargetLen) return Fail("target file name longer than 255 characters");
  QString path = target;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  m_szTmpFile = path + QStringLiteral(".tmp");
  std::string authHost, ignored;
  SplitUrl(m_szUrl, &authHost, &ignored, &ignored);

  const int attempts = m_nAttempts < 0 ? kDefaultAttempts : m_nAttempts;
  std::string lastError = "no attempt allowed";
  std::vector<char> block(kBlockSize);
  auto finish = [&]() {
    if (!jxhttp::ReplaceFile(m_szTmpFile, path))
      return Fail("cannot rename the downloaded file to " + QFile::encodeName(path).toStdString());
    m_bDone = true;
    m_nStatus = kIdle;
    m_strError.clear();
    Event(101, 207);
    return 0;
  };
  auto stopped = [&](QFile* file) {
    if (file) file->close();
    QFile::remove(m_szTmpFile);  // a stopped download leaves nothing behind
    return Fail("stopped");
  };

  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt > 1 && !PauseBeforeAttempt()) return stopped(nullptr);
    const QFileInfo tmpInfo(m_szTmpFile);
    const int64_t tmpSize = tmpInfo.exists() ? tmpInfo.size() : -1;
    const Answer answer = SendRequest(tmpSize > 0 ? tmpSize : -1, authHost);
    if (StopRaised()) return stopped(nullptr);
    if (answer == Answer::Failed) {
      if (m_nStatus == 416 && tmpSize > 0) {
        jxplatform::CloseSocket(m_Socket);
        if (m_nRangeTotal == tmpSize) {
          // The server has nothing past the bytes we hold: the temporary file is complete.
          m_nTotalSize = tmpSize;
          QFile done(m_szTmpFile);
          if (done.open(QIODevice::ReadWrite))
            done.setFileTime(QDateTime::fromSecsSinceEpoch(m_FileTime),
                             QFileDevice::FileModificationTime);
          return finish();
        }
        // Our partial file does not fit the server's file: start it again.
        QFile::remove(m_szTmpFile);
        lastError = "range not satisfiable, partial file discarded";
        continue;
      }
      return Fail(m_strError);
    }

    {
      const QFileInfo targetInfo(path);
      if (tmpSize < 0 && targetInfo.exists() && targetInfo.size() == m_nTotalSize &&
          std::llabs(targetInfo.lastModified().toSecsSinceEpoch() - m_FileTime) < 3) {
        jxplatform::CloseSocket(m_Socket);
        m_bDone = true;
        m_nStatus = kIdle;
        return 1;
      }
    }

    const int64_t offset = answer == Answer::Partial ? tmpSize : 0;
    m_nStatus = kReceiving;
    Event(101, 206);
    Event(102, m_nTotalSize);
    m_nBytes = 0;
    MarkTick(true);

    // A whole answer replaces what a resumed request left; a partial one is appended.
    QFile file(m_szTmpFile);
    const QIODevice::OpenMode mode = answer == Answer::Partial
                                         ? (QIODevice::WriteOnly | QIODevice::Append)
                                         : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!file.open(mode | QIODevice::Unbuffered))
      return Fail("cannot open " + QFile::encodeName(m_szTmpFile).toStdString() + ": " +
                  file.errorString().toStdString());

    int64_t got = 0;
    bool ok = true;
    auto write = [&](const char* data, int64_t n) {
      if (file.write(data, n) != n) {
        lastError = "cannot write " + QFile::encodeName(m_szTmpFile).toStdString() + ": " +
                    file.errorString().toStdString();
        return false;
      }
      got += n;
      m_nBytes = got;
      MarkTick(false);
      Event(103, offset + got);
      return true;
    };
    const int64_t first = std::min<int64_t>(m_nContentLen, static_cast<int64_t>(m_Pending.size()));
    if (first > 0) ok = write(m_Pending.data(), first);
    while (ok && got < m_nContentLen) {
      size_t n = 0;
      const auto r = jxplatform::Receive(
          m_Socket, block.data(),
          static_cast<size_t>(std::min<int64_t>(m_nContentLen - got, kBlockSize)), &n, WaitMs(),
          Waits(), m_pStop);
      if (r == jxplatform::SockResult::Stopped) return stopped(&file);
      if (r != jxplatform::SockResult::Ok) {
        lastError = r == jxplatform::SockResult::Closed ? "answer shorter than its Content-Length"
                    : r == jxplatform::SockResult::Timeout
                        ? "no data (timed out)"
                        : "receive failed: " + jxplatform::SocketErrorText();
        ok = false;
        break;
      }
      ok = write(block.data(), static_cast<int64_t>(n));
    }
    jxplatform::CloseSocket(m_Socket);
    if (ok) {
      file.setFileTime(QDateTime::fromSecsSinceEpoch(m_FileTime),
                       QFileDevice::FileModificationTime);
    }
    file.close();
    if (!ok) {
      // The next attempt resumes from what the temporary file holds.
      std::fprintf(stderr, "CHttpDownload: %s, attempt %d of %d\n", lastError.c_str(), attempt,
                   attempts);
      continue;
    }
    if (QFileInfo(m_szTmpFile).size() != m_nTotalSize) {
      QFile::remove(m_szTmpFile);
      lastError = "downloaded file does not have the size announced";
      continue;
    }
    return finish();
  }
  return Fail("gave up after " + std::to_string(attempts) + " attempts: " + lastError);
}

const wchar_t* CHttpDownload::GetRateText() {
  const uint64_t ms = m_nTick - m_nStartTick;
  const int64_t rate =
      ms > 0
          ? static_cast<int64_t>(static_cast<double>(m_nBytes) * 1000.0 / static_cast<double>(ms))
          : 0;
  FormatSizeText(rate, m_szRate, 250, false);
  std::wcscat(m_szRate, L"/S");
  return m_szRate;
}

// ---- HTTP dates ----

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
