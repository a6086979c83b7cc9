// What a port of the sockets must do for the library's own HTTP client: resolve, connect
// without blocking, send and receive in bounded waits, and give up at once on a stop flag.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Sockets.h"

using jxplatform::SockResult;

namespace {

uint32_t Loopback() {
  uint32_t address = 0;
  int error = 0;
  EXPECT_TRUE(jxplatform::ResolveIPv4("127.0.0.1", &address, &error));
  return address;
}

int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// A connected pair: our socket and the server's end of it.
class Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost));
    m_socket = jxplatform::OpenTcpSocket();
    ASSERT_NE(m_socket, jxplatform::kInvalidSocket);
    ASSERT_EQ(
        jxplatform::ConnectSocket(m_socket, Loopback(), m_server.serverPort(), 1000, 30, nullptr),
        SockResult::Ok);
    ASSERT_TRUE(m_server.waitForNewConnection(30000));
    m_peer = m_server.nextPendingConnection();
    ASSERT_NE(m_peer, nullptr);
  }
  void TearDown() override { jxplatform::CloseSocket(m_socket); }

  QTcpServer m_server;
  QTcpSocket* m_peer = nullptr;
  jxplatform::SocketHandle m_socket = jxplatform::kInvalidSocket;
};

}  // namespace

TEST(Sockets, NamesAndDottedAddressesResolve) {
  uint32_t address = 0;
  int error = 0;
  ASSERT_TRUE(jxplatform::ResolveIPv4("127.0.0.2", &address, &error));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
  EXPECT_EQ(bytes[0], 127);  // network order
  EXPECT_EQ(bytes[3], 2);
  ASSERT_TRUE(jxplatform::ResolveIPv4("localhost", &address, &error));
  EXPECT_EQ(bytes[0], 127);
  EXPECT_FALSE(jxplatform::ResolveErrorText(-2).empty());
}

TEST(Sockets, ARefusedConnectionIsAnError) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();  // nothing listens there now
  jxplatform::SocketHandle s = jxplatform::OpenTcpSocket();
  ASSERT_NE(s, jxplatform::kInvalidSocket);
  EXPECT_EQ(jxplatform::ConnectSocket(s, Loopback(), port, 1000, 30, nullptr), SockResult::Error);
  EXPECT_FALSE(jxplatform::SocketErrorText().empty());
  jxplatform::CloseSocket(s);
  EXPECT_EQ(s, jxplatform::kInvalidSocket);
  jxplatform::CloseSocket(s);  // closing twice does nothing
  std::atomic<bool> stop{true};
  s = jxplatform::OpenTcpSocket();
  EXPECT_EQ(jxplatform::ConnectSocket(s, Loopback(), port, 1000, 30, &stop), SockResult::Stopped);
  jxplatform::CloseSocket(s);
}

TEST_F(Connection, BytesGoBothWays) {
  const std::string request(200000, 'r');  // more than one send buffer holds
  std::thread sender([&] {
    EXPECT_EQ(jxplatform::SendAll(m_socket, request.data(), request.size(), 1000, 30, nullptr),
              SockResult::Ok);
  });
  QByteArray got;
  while (got.size() < static_cast<int>(request.size()) && m_peer->waitForReadyRead(30000))
    got += m_peer->readAll();
  sender.join();
  EXPECT_EQ(got, QByteArray::fromStdString(request));

  m_peer->write("answer");
  ASSERT_TRUE(m_peer->waitForBytesWritten(30000));
  char buf[64];
  size_t n = 0;
  ASSERT_EQ(jxplatform::Receive(m_socket, buf, sizeof buf, &n, 1000, 30, nullptr), SockResult::Ok);
  EXPECT_EQ(std::string(buf, n), "answer");

  m_peer->close();
  EXPECT_EQ(jxplatform::Receive(m_socket, buf, sizeof buf, &n, 1000, 30, nullptr),
            SockResult::Closed);
  EXPECT_EQ(n, 0u);
  // Sending to a closed peer fails without killing the process (no SIGPIPE).
  SockResult r = SockResult::Ok;
  for (int i = 0; i < 100 && r == SockResult::Ok; ++i)
    r = jxplatform::SendAll(m_socket, request.data(), request.size(), 1000, 30, nullptr);
  EXPECT_EQ(r, SockResult::Error);
}

TEST_F(Connection, WaitsEndByTimeOrByTheStopFlag) {
  char buf[16];
  size_t n = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(jxplatform::Receive(m_socket, buf, sizeof buf, &n, 50, 3, nullptr),
            SockResult::Timeout);
  EXPECT_GE(MsSince(start), 140);

  // Raised by another thread during a long wait: the wait ends within a slice, not the budget.
  std::atomic<bool> stop{false};
  std::thread raiser([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
  });
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(jxplatform::Receive(m_socket, buf, sizeof buf, &n, 60000, 10, &stop),
            SockResult::Stopped);
  EXPECT_LT(MsSince(start), 60000);
  raiser.join();
  EXPECT_EQ(jxplatform::SendAll(m_socket, "x", 1, 1000, 30, &stop), SockResult::Stopped);
}
