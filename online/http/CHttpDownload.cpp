#include "CHttpDownload.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "AnsiText.h"
#include "ReplaceFile.h"
#include "SystemTime.h"
#include "TextFormat.h"
#include "TextFormatDetail.h"
#include "TimeHelpers.h"
#include "private/HttpResponse.h"
#include "private/HttpTempFile.h"
#include "private/HttpTransfer.h"
#include "private/HttpUrl.h"

namespace {

constexpr int kMaxTargetLen = 255;
constexpr size_t kFileBlock = 262144;
constexpr size_t kBufferBlock = 65536;

bool DoNothing(CHttpDownload*, int, int64_t) { return false; }

// One wait for the peer as the owner set it: m_nTimeout seconds, m_nRetries more times.
jxhttp::SocketWait WaitOf(const CHttpDownload& d) {
  return {(d.m_nTimeout > 0 ? d.m_nTimeout : 1) * 1000, (d.m_nRetries > 0 ? d.m_nRetries : 0) + 1,
          d.m_pStop};
}

}  // namespace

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

void CHttpDownload::MarkTick(bool start) {
  AccumulateTicks(&m_nTickCounter, &m_nTickBase);
  m_nTick = m_nTickCounter;
  if (start) m_nStartTick = m_nTickCounter;
}

int CHttpDownload::Fail(const std::string& why) {
  m_strError = jxhttp::PlainErrorText(why);
  std::fprintf(stderr, "CHttpDownload: %s\n", m_strError.c_str());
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
  m_strIfRange.clear();
  m_strAnswerETag.clear();
  m_strAnswerModified.clear();
}

// ---- one request ----

bool CHttpDownload::ParseResponseHeader(const std::string& header, int64_t rangeFrom,
                                        std::string* location) {
  jxhttp::ResponseHead head;
  const bool ok = jxhttp::ParseResponseHeader(header, rangeFrom, &head, &m_strError);
  if (head.status != 0) m_nStatus = head.status;
  m_nRangeTotal = head.rangeTotal;
  if (!ok) return false;
  *location = head.location;
  m_nContentLen = head.contentLength;
  m_FileTime = head.lastModified ? *head.lastModified : jxplatform::CurrentTime();
  m_strAnswerETag = head.etag;
  m_strAnswerModified = head.lastModifiedText;
  return true;
}

std::string CHttpDownload::BuildRequest(const std::string& path, int64_t rangeFrom,
                                        const std::string& authHost) const {
  std::string request = m_bProxy ? "GET http://" + m_szHost + path + " HTTP/1.1\r\n"
                                 : "GET " + path + " HTTP/1.1\r\n";
  request += "Host: " + m_szHost + "\r\n";
  request += "Accept: */*\r\n";
  request += "Cache-Control: no-cache\r\n";
  request += "User-Agent: " + m_szAgent + "\r\n";
  // Credentials go only to the host they were given for, never to a redirect's other host.
  if (m_bAuth && (!m_szUser.empty() || !m_szPassword.empty()) &&
      jxhttp::StartsWithNoCase(m_szHost, authHost.c_str()) && m_szHost.size() == authHost.size()) {
    const QByteArray pair = QByteArray::fromStdString(m_szUser + ":" + m_szPassword);
    request += "Authorization: Basic " + pair.toBase64().toStdString() + "\r\n";
  }
  request += "Connection: close\r\n";
  if (rangeFrom > 0) {
    request += "Range: bytes=" + std::to_string(rangeFrom) + "-\r\n";
    // A server whose file is no longer the one the partial file began answers with all of it.
    if (!m_strIfRange.empty()) request += "If-Range: " + m_strIfRange + "\r\n";
  }
  request += "\r\n";
  return request;
}

CHttpDownload::Answer CHttpDownload::SendRequest(int64_t rangeFrom, const std::string& authHost) {
  for (int hop = 0;; ++hop) {
    m_nStatus = kPreparing;
    Event(101, 201);
    m_Pending.clear();
    m_nRangeTotal = -1;
    std::string host, path;
    if (!jxhttp::SplitUrl(m_szUrl, &host, &path, &m_strError)) return Answer::Failed;
    m_szHost = host;
    const jxhttp::SocketWait wait = WaitOf(*this);
    const auto connected = jxhttp::OpenConnection(
        m_bProxy ? m_szProxyHost : m_szHost, m_bProxy ? m_nProxyPort : 80, wait,
        [this] {
          m_nStatus = kConnecting;
          Event(101, 202);
        },
        &m_Socket, &m_strError);
    if (connected != jxhttp::TransferEnd::Complete) return Answer::Failed;

    const std::string request = BuildRequest(path, rangeFrom, authHost);
    m_nStatus = kRequestBuilt;
    Event(101, 203);
    const auto sent = jxplatform::SendAll(m_Socket, request.data(), request.size(), wait.waitMs,
                                          wait.waits, m_pStop);
    if (sent != jxplatform::SockResult::Ok) {
      m_strError = "cannot send the request: " + jxplatform::SocketErrorText();
      return Answer::Failed;
    }
    if (StopRaised()) return Answer::Failed;
    m_nStatus = kRequestSent;
    Event(101, 204);

    std::string data;
    size_t headerEnd = 0;
    if (jxhttp::ReadHeader(m_Socket, wait, &data, &headerEnd, &m_strError) !=
        jxhttp::TransferEnd::Complete)
      return Answer::Failed;
    m_nHeaderLen = static_cast<int32_t>(headerEnd + 4);
    m_Pending = data.substr(headerEnd + 4);

    std::string location;
    if (!ParseResponseHeader(data.substr(0, headerEnd + 2), rangeFrom, &location))
      return Answer::Failed;
    if (m_nStatus >= 300 && m_nStatus <= 399) {
      std::string next;
      if (!jxhttp::ResolveRedirect(m_szUrl, location, &next, &m_strError)) return Answer::Failed;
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
  std::vector<char> narrow(jxhttp::kMaxUrl + 1, 0);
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
  jxhttp::SplitUrl(m_szUrl, &authHost, &ignored, &ignored);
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
    int64_t got = 0;
    const auto end = jxhttp::ReceiveBody(
        m_Socket, WaitOf(*this), m_Pending, m_nContentLen, kBufferBlock,
        [&](const char* data, size_t n) {
          std::memcpy(buffer + got, data, n);
          got += static_cast<int64_t>(n);
          m_nBytes = got;
          MarkTick(false);
          Event(103, m_nHeaderLen + got);
          return true;
        },
        &lastError);
    jxplatform::CloseSocket(m_Socket);
    if (end == jxhttp::TransferEnd::Stopped) return Fail("stopped");
    if (end != jxhttp::TransferEnd::Complete) {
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
  std::vector<char> narrow(jxhttp::kMaxUrl + 1, 0);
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

CHttpDownload::BodyEnd CHttpDownload::ReceiveToFile(Answer answer, int64_t offset,
                                                    const std::string& url, std::string* error) {
  m_nStatus = kReceiving;
  Event(101, 206);
  Event(102, m_nTotalSize);
  m_nBytes = 0;
  MarkTick(true);

  // A whole answer replaces what a resumed request left; a partial one is appended. The note of
  // a new file goes once the old bytes are gone, so it never vouches for them.
  QFile file(m_szTmpFile);
  QString why;
  if (answer == Answer::Whole) jxhttp::RemoveOrigin(m_szTmpFile);
  if (!jxhttp::OpenTemporaryFile(&file, answer == Answer::Partial, &why)) {
    *error =
        "cannot open " + QFile::encodeName(m_szTmpFile).toStdString() + ": " + why.toStdString();
    return BodyEnd::Unwritable;
  }
  if (answer == Answer::Whole) {
    const jxhttp::PartialOrigin origin =
        jxhttp::OriginOfAnswer(url, m_strAnswerETag, m_strAnswerModified);
    if (origin.HasValidator()) jxhttp::WriteOrigin(m_szTmpFile, origin);
  }
  int64_t got = 0;
  const auto end = jxhttp::ReceiveBody(
      m_Socket, WaitOf(*this), m_Pending, m_nContentLen, kFileBlock,
      [&](const char* data, size_t n) {
        if (!jxhttp::WriteAll(&file, data, static_cast<qint64>(n), &why)) {
          *error = "cannot write " + QFile::encodeName(m_szTmpFile).toStdString() + ": " +
                   why.toStdString();
          return false;
        }
        got += static_cast<int64_t>(n);
        m_nBytes = got;
        MarkTick(false);
        Event(103, offset + got);
        return true;
      },
      error);
  jxplatform::CloseSocket(m_Socket);
  if (end == jxhttp::TransferEnd::Complete)
    file.setFileTime(QDateTime::fromSecsSinceEpoch(m_FileTime), QFileDevice::FileModificationTime);
  file.close();
  return end == jxhttp::TransferEnd::Complete  ? BodyEnd::Complete
         : end == jxhttp::TransferEnd::Stopped ? BodyEnd::Stopped
                                               : BodyEnd::Interrupted;
}

int CHttpDownload::DownloadFileImpl(const char* url, const QString& target) {
  StartDownload(url);
  if (target.isEmpty()) return Fail("no target file");
  if (target.size() > kMaxTargetLen) return Fail("target file name longer than 255 characters");
  QString path = target;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  m_szTmpFile = path + QStringLiteral(".tmp");
  const std::string requested = m_szUrl;
  std::string authHost, ignored;
  jxhttp::SplitUrl(m_szUrl, &authHost, &ignored, &ignored);

  const int attempts = m_nAttempts < 0 ? kDefaultAttempts : m_nAttempts;
  std::string lastError = "no attempt allowed";
  auto finish = [&]() {
    QString why;
    if (!jxplatform::ReplaceFile(m_szTmpFile, path, &why))
      return Fail("cannot rename the downloaded file to " + QFile::encodeName(path).toStdString() +
                  ": " + why.toStdString());
    jxhttp::RemoveOrigin(m_szTmpFile);
    m_bDone = true;
    m_nStatus = kIdle;
    m_strError.clear();
    Event(101, 207);
    return 0;
  };
  auto stopped = [&]() {
    jxhttp::RemovePartial(m_szTmpFile);  // a stopped download leaves nothing behind
    return Fail("stopped");
  };

  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt > 1 && !PauseBeforeAttempt()) return stopped();
    // Only a partial file noted for this address with a validator is resumed; any other (one
    // of another address, or one whose server gave no validator) starts over.
    int64_t tmpSize = jxhttp::PartialFileSize(m_szTmpFile);
    jxhttp::PartialOrigin origin;
    if (tmpSize >= 0 && !(tmpSize > 0 && jxhttp::ReadOrigin(m_szTmpFile, &origin) &&
                          origin.url == requested && origin.HasValidator())) {
      jxhttp::RemovePartial(m_szTmpFile);
      tmpSize = -1;
    }
    m_strIfRange = tmpSize > 0 ? origin.Validator() : std::string();
    const Answer answer = SendRequest(tmpSize > 0 ? tmpSize : -1, authHost);
    if (StopRaised()) return stopped();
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
        jxhttp::RemovePartial(m_szTmpFile);
        lastError = "range not satisfiable, partial file discarded";
        continue;
      }
      return Fail(m_strError);
    }
    if (answer == Answer::Partial &&
        !jxhttp::SameFile(origin, m_strAnswerETag, m_strAnswerModified)) {
      // A server that ignored If-Range, but whose answer names another file.
      jxplatform::CloseSocket(m_Socket);
      jxhttp::RemovePartial(m_szTmpFile);
      lastError = "the file on the server has changed, partial file discarded";
      continue;
    }

    const QFileInfo targetInfo(path);
    if (tmpSize < 0 && targetInfo.exists() && targetInfo.size() == m_nTotalSize &&
        std::llabs(targetInfo.lastModified().toSecsSinceEpoch() - m_FileTime) < 3) {
      jxplatform::CloseSocket(m_Socket);
      m_bDone = true;
      m_nStatus = kIdle;
      return 1;
    }

    switch (ReceiveToFile(answer, answer == Answer::Partial ? tmpSize : 0, requested, &lastError)) {
      case BodyEnd::Complete:
        break;
      case BodyEnd::Stopped:
        return stopped();
      case BodyEnd::Unwritable:
        return Fail(lastError);
      case BodyEnd::Interrupted:
        // The next attempt resumes from what the temporary file holds.
        std::fprintf(stderr, "CHttpDownload: %s, attempt %d of %d\n", lastError.c_str(), attempt,
                     attempts);
        continue;
    }
    if (QFileInfo(m_szTmpFile).size() != m_nTotalSize) {
      jxhttp::RemovePartial(m_szTmpFile);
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
