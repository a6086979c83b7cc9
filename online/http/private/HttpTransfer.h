#pragma once
// The socket side of one answer of the raw-socket HTTP client: its header read up to the
// blank line, then its body passed on block by block. Every wait is bounded and polls the
// stop flag.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "Sockets.h"

namespace jxhttp {

constexpr size_t kMaxHeader = 10240;  // bytes of an answer's header, blank line included

// How long one wait for the peer may last: waits times waitMs milliseconds.
struct SocketWait {
  int waitMs = 10000;
  int waits = 1;
  const std::atomic<bool>* stop = nullptr;
};

enum class TransferEnd { Complete, Stopped, Failed };

// Opens a TCP connection to host (a dotted IPv4 address or a name to look up) on port, in
// *socket (any earlier one is closed). connecting runs once the socket is open, before the
// wait for the peer.
TransferEnd OpenConnection(const std::string& host, uint16_t port, const SocketWait& wait,
                           const std::function<void()>& connecting,
                           jxplatform::SocketHandle* socket, std::string* error);

// Reads an answer's header, which may come in several segments, within kMaxHeader bytes and
// within one wait in all, so that a server that trickles its header cannot hold the client.
// On Complete *data holds what arrived (the header and any body bytes behind it) and
// *headerEnd the position of its blank line (CR LF CR LF).
TransferEnd ReadHeader(jxplatform::SocketHandle socket, const SocketWait& wait, std::string* data,
                       size_t* headerEnd, std::string* error);

// Receives a body's length bytes in blocks of at most blockSize bytes: first the bytes that
// came with the header (pending), then from the socket; nothing past length is read. Each
// block goes to sink, and a sink that answers false ends the transfer (it sets *error).
using BodySink = std::function<bool(const char* data, size_t size)>;
TransferEnd ReceiveBody(jxplatform::SocketHandle socket, const SocketWait& wait,
                        const std::string& pending, int64_t length, size_t blockSize,
                        const BodySink& sink, std::string* error);

}  // namespace jxhttp
