#include "Sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace jxplatform {

namespace {

constexpr int kSliceMs = 100;

thread_local int tLastError = 0;

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Waits for `events` on the socket for at most waits × waitMs in slices of kSliceMs.
SockResult WaitFor(SocketHandle socket, short events, int waitMs, int waits,
                   const std::atomic<bool>* stop) {
  using Clock = std::chrono::steady_clock;
  if (waitMs < 1) waitMs = 1;
  if (waits < 1) waits = 1;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(waitMs) * waits);
  for (;;) {
    if (Stopped(stop)) return SockResult::Stopped;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return SockResult::Timeout;
    pollfd pfd{socket, events, 0};
    const int n = ::poll(&pfd, 1, static_cast<int>(left < kSliceMs ? left : kSliceMs));
    if (n < 0) {
      if (errno == EINTR) continue;
      tLastError = errno;
      return SockResult::Error;
    }
    if (n > 0) return SockResult::Ok;  // ready, or an error/hang-up the next call reports
  }
}

}  // namespace

bool ResolveIPv4(const char* host, uint32_t* addressNetworkOrder, int* errorCode) {
  in_addr dotted{};
  if (inet_pton(AF_INET, host, &dotted) == 1) {
    *addressNetworkOrder = dotted.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  const int rc = ::getaddrinfo(host, nullptr, &hints, &result);
  if (rc != 0 || result == nullptr) {
    if (errorCode) *errorCode = rc != 0 ? rc : EAI_NONAME;
    return false;
  }
  *addressNetworkOrder = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(result);
  return true;
}

std::string ResolveErrorText(int errorCode) { return gai_strerror(errorCode); }

SocketHandle OpenTcpSocket() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s < 0) {
    tLastError = errno;
    return kInvalidSocket;
  }
  return s;
}

void CloseSocket(SocketHandle& socket) {
  if (socket != kInvalidSocket) {
    ::close(socket);
    socket = kInvalidSocket;
  }
}

SockResult ConnectSocket(SocketHandle socket, uint32_t addressNetworkOrder, uint16_t port,
                         int waitMs, int waits, const std::atomic<bool>* stop) {
  if (Stopped(stop)) return SockResult::Stopped;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addressNetworkOrder;
  if (::connect(socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return SockResult::Ok;
  if (errno != EINPROGRESS && errno != EINTR) {
    tLastError = errno;
    return SockResult::Error;
  }
  const SockResult r = WaitFor(socket, POLLOUT, waitMs, waits, stop);
  if (r != SockResult::Ok) return r;
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  if (err != 0) {
    tLastError = err;
    return SockResult::Error;
  }
  return SockResult::Ok;
}

SockResult SendAll(SocketHandle socket, const char* data, size_t size, int waitMs, int waits,
                   const std::atomic<bool>* stop) {
  while (size > 0) {
    if (Stopped(stop)) return SockResult::Stopped;
    const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const SockResult r = WaitFor(socket, POLLOUT, waitMs, waits, stop);
      if (r != SockResult::Ok) return r;
      continue;
    }
    tLastError = n < 0 ? errno : EPIPE;
    return SockResult::Error;
  }
  return SockResult::Ok;
}

SockResult Receive(SocketHandle socket, char* buffer, size_t size, size_t* received, int waitMs,
                   int waits, const std::atomic<bool>* stop) {
  *received = 0;
  for (;;) {
    if (Stopped(stop)) return SockResult::Stopped;
    // Read first and wait only when nothing is there: a busy transfer costs one call a block.
    const ssize_t n = ::recv(socket, buffer, size, 0);
    if (n > 0) {
      *received = static_cast<size_t>(n);
      return SockResult::Ok;
    }
    if (n == 0) return SockResult::Closed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      tLastError = errno;
      return SockResult::Error;
    }
    const SockResult r = WaitFor(socket, POLLIN, waitMs, waits, stop);
    if (r != SockResult::Ok) return r;
  }
}

std::string SocketErrorText() { return std::strerror(tLastError); }

}  // namespace jxplatform
