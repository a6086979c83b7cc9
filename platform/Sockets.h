#pragma once
// Internal: never installed. Plain IPv4 TCP sockets for the library's own HTTP client: name lookup,
// a non-blocking connect and sends and receives that wait in short slices, so that a stop flag
// raised by another thread ends a wait within about 100 ms.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace jxplatform {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

enum class SockResult {
  Ok,       // the operation completed
  Timeout,  // every wait ran out
  Stopped,  // the stop flag was raised
  Closed,   // the peer closed the connection (receive only)
  Error     // a system error; SocketErrorText() describes it
};

// Looks up an IPv4 address for a dotted address or a host name (first address found).
// On failure returns false and sets *errorCode to the resolver's code.
bool ResolveIPv4(const char* host, uint32_t* addressNetworkOrder, int* errorCode);

// Text of a resolver code from ResolveIPv4.
std::string ResolveErrorText(int errorCode);

// Opens a non-blocking IPv4 TCP socket; kInvalidSocket on failure.
SocketHandle OpenTcpSocket();

// Closes the socket when it is open and sets it to kInvalidSocket.
void CloseSocket(SocketHandle& socket);

// Connects to address:port. Waits up to `waits` times `waitMs` milliseconds in all; the stop
// flag (may be null) is looked at between slices of at most 100 ms.
SockResult ConnectSocket(SocketHandle socket, uint32_t addressNetworkOrder, uint16_t port,
                         int waitMs, int waits, const std::atomic<bool>* stop);

// Sends every byte of data (no SIGPIPE), waiting as ConnectSocket does while the send buffer
// is full.
SockResult SendAll(SocketHandle socket, const char* data, size_t size, int waitMs, int waits,
                   const std::atomic<bool>* stop);

// Receives up to size bytes into buffer (at least one byte on Ok), waiting as ConnectSocket
// does until data arrives.
SockResult Receive(SocketHandle socket, char* buffer, size_t size, size_t* received, int waitMs,
                   int waits, const std::atomic<bool>* stop);

// Text of the last socket error of this thread.
std::string SocketErrorText();

}  // namespace jxplatform
