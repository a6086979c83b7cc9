#include "HttpTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace jxhttp {

namespace {

std::string ReceiveErrorText(jxplatform::SockResult r) {
  return r == jxplatform::SockResult::Closed ? "answer shorter than its Content-Length"
         : r == jxplatform::SockResult::Timeout
             ? "no data (timed out)"
             : "receive failed: " + jxplatform::SocketErrorText();
}

bool Stopped(const SocketWait& wait) { return wait.stop && wait.stop->load(); }

}  // namespace

TransferEnd OpenConnection(const std::string& host, uint16_t port, const SocketWait& wait,
                           const std::function<void()>& connecting,
                           jxplatform::SocketHandle* socket, std::string* error) {
  if (Stopped(wait)) return TransferEnd::Stopped;
  uint32_t address = 0;
  int lookupError = 0;
  if (!jxplatform::ResolveIPv4(host.c_str(), &address, &lookupError)) {
    std::printf("gethostbyname %s error : %d\n", host.c_str(), lookupError);
    *error = "cannot find the host " + host + ": " + jxplatform::ResolveErrorText(lookupError);
    return TransferEnd::Failed;
  }
  jxplatform::CloseSocket(*socket);
  *socket = jxplatform::OpenTcpSocket();
  if (*socket == jxplatform::kInvalidSocket) {
    *error = "cannot open a socket: " + jxplatform::SocketErrorText();
    return TransferEnd::Failed;
  }
  if (Stopped(wait)) return TransferEnd::Stopped;
  connecting();
  const auto r =
      jxplatform::ConnectSocket(*socket, address, port, wait.waitMs, wait.waits, wait.stop);
  if (r == jxplatform::SockResult::Stopped) return TransferEnd::Stopped;
  if (r != jxplatform::SockResult::Ok) {
    *error = r == jxplatform::SockResult::Timeout
                 ? "no connection to " + host + " (timed out)"
                 : "no connection to " + host + ": " + jxplatform::SocketErrorText();
    return TransferEnd::Failed;
  }
  return TransferEnd::Complete;
}

TransferEnd ReadHeader(jxplatform::SocketHandle socket, const SocketWait& wait, std::string* data,
                       size_t* headerEnd, std::string* error) {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(wait.waitMs) * wait.waits);
  data->clear();
  *headerEnd = std::string::npos;
  char block[4096];
  while (*headerEnd == std::string::npos) {
    const size_t want = std::min(sizeof block, kMaxHeader + 1 - data->size());
    if (want == 0) {
      *error = "answer header larger than 10240 bytes";
      return TransferEnd::Failed;
    }
    const int64_t leftMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    size_t got = 0;
    const auto r = leftMs <= 0 ? jxplatform::SockResult::Timeout
                               : jxplatform::Receive(socket, block, want, &got,
                                                     static_cast<int>(std::min<int64_t>(
                                                         leftMs, std::numeric_limits<int>::max())),
                                                     1, wait.stop);
    if (r == jxplatform::SockResult::Stopped) return TransferEnd::Stopped;
    if (r != jxplatform::SockResult::Ok) {
      *error = r == jxplatform::SockResult::Timeout ? "no answer header (timed out)"
               : r == jxplatform::SockResult::Closed
                   ? "connection closed before the answer "
                     "header ended"
                   : "no answer header: " + jxplatform::SocketErrorText();
      return TransferEnd::Failed;
    }
    const size_t scanFrom = data->size() >= 3 ? data->size() - 3 : 0;
    data->append(block, got);
    *headerEnd = data->find("\r\n\r\n", scanFrom);
    if (*headerEnd != std::string::npos && *headerEnd + 4 > kMaxHeader) {
      *error = "answer header larger than 10240 bytes";
      return TransferEnd::Failed;
    }
  }
  return TransferEnd::Complete;
}

TransferEnd ReceiveBody(jxplatform::SocketHandle socket, const SocketWait& wait,
                        const std::string& pending, int64_t length, size_t blockSize,
                        const BodySink& sink, std::string* error) {
  int64_t got = std::min<int64_t>(length, static_cast<int64_t>(pending.size()));
  if (got > 0 && !sink(pending.data(), static_cast<size_t>(got))) return TransferEnd::Failed;
  std::vector<char> block;
  while (got < length) {
    if (block.empty()) block.resize(blockSize);
    size_t n = 0;
    const auto r = jxplatform::Receive(
        socket, block.data(), static_cast<size_t>(std::min<int64_t>(length - got, blockSize)), &n,
        wait.waitMs, wait.waits, wait.stop);
    if (r == jxplatform::SockResult::Stopped) return TransferEnd::Stopped;
    if (r != jxplatform::SockResult::Ok) {
      *error = ReceiveErrorText(r);
      return TransferEnd::Failed;
    }
    if (!sink(block.data(), n)) return TransferEnd::Failed;
    got += static_cast<int64_t>(n);
  }
  return TransferEnd::Complete;
}

}  // namespace jxhttp
