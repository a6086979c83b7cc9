#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "URLVisit.h"

namespace {

// A loopback HTTP server that prints its port, then one line per request:
// "<path> <user agent>". It serves a given number of requests and stops on its own, at the
// latest after five minutes. (Idle seconds do not count: on a loaded machine they would use up
// the requests before the last visits arrive.)
const char* kServer = R"PY(
import http.server, socketserver, sys, time
served = [0]
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        served[0] += 1
        print(self.path, self.headers.get('User-Agent'), flush=True)
        body = b'x' * 100000
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except Exception:
            pass
    def log_message(self, *a):
        pass
# Room for every visit fired at once: a full backlog drops connections, and their
# retries back off for seconds on a busy machine.
http.server.HTTPServer.request_queue_size = 64
s = http.server.HTTPServer(('127.0.0.1', 0), H)
s.timeout = 1
if len(sys.argv) > 2:
    import ssl
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[2], sys.argv[3])
    s.socket = ctx.wrap_socket(s.socket, server_side=True)
print(s.server_address[1], flush=True)
deadline = time.monotonic() + 300
while served[0] < int(sys.argv[1]) and time.monotonic() < deadline:
    s.handle_request()
)PY";

struct Server {
  QProcess proc;
  int port = 0;
  explicit Server(int requests, const QStringList& tls = {}) {
    proc.start("python3", QStringList{"-u", "-c", kServer, QString::number(requests)} + tls);
    // print() may write the number and its line end separately: wait for the whole line.
    port = NextRequest(10000).toInt();
  }
  ~Server() {
    proc.kill();
    proc.waitForFinished(5000);
  }
  // Waits up to timeoutMs for the next request line.
  QString NextRequest(int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!proc.canReadLine() && t.elapsed() < timeoutMs) proc.waitForReadyRead(100);
    return proc.canReadLine() ? QString::fromUtf8(proc.readLine()).trimmed() : QString();
  }
};

}  // namespace

TEST(URLVisit, ReachesTheServerWithTheUserAgent) {
  if (!jxtest::HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  Server server(40);
  ASSERT_GT(server.port, 0);
  const std::wstring url =
      QString("http://127.0.0.1:%1/stat?a=1&b=%E4%B8%AD").arg(server.port).toStdWString();
  VisitURLAsync(url.c_str());
  EXPECT_EQ(server.NextRequest(15000),
            QString("/stat?a=1&b=%E4%B8%AD ") + QString::fromLatin1(kVisitUserAgent));
  EXPECT_TRUE(WaitURLVisits(15000));

  // Many visits at once all arrive; the caller's string may go away at once.
  for (int i = 0; i < 10; ++i) {
    std::wstring temp = QString("http://127.0.0.1:%1/n%2").arg(server.port).arg(i).toStdWString();
    VisitURLAsync(temp.c_str());
    temp.assign(temp.size(), L'#');
  }
  QStringList seen;
  for (int i = 0; i < 10; ++i) seen << server.NextRequest(15000).section(' ', 0, 0);
  seen.sort();
  QStringList expected;
  for (int i = 0; i < 10; ++i) expected << QString("/n%1").arg(i);
  expected.sort();
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(WaitURLVisits(15000));
}

TEST(URLVisit, UnreachableOrEmptyAddressesReturnAtOnce) {
  // A port that nothing listens on: take a free one and close it again.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  probe.close();
  QElapsedTimer t;
  t.start();
  VisitURLAsync(QString("http://127.0.0.1:%1/x").arg(port).toStdWString().c_str());
  VisitURLAsync(nullptr);
  VisitURLAsync(L"");
  VisitURLAsync(L"not a url at all");
  EXPECT_LT(t.elapsed(), 2000);
  // A refused connection ends the visit quickly, and nothing is reported to anybody.
  EXPECT_TRUE(WaitURLVisits(10000));
}

TEST(URLVisit, AServerThatNeverAnswersDoesNotHoldTheDrain) {
  // A listener that accepts and never answers: the visit stays open until aborted.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  VisitURLAsync(
      QString("http://127.0.0.1:%1/slow").arg(silent.serverPort()).toStdWString().c_str());
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(WaitURLVisits(300));  // still under way: the wait is bounded
  EXPECT_LT(t.elapsed(), 2000);
}

// Certificates are verified: a server with a self-signed certificate never sees the request.
TEST(URLVisit, TlsPeersAreVerified) {
  if (!jxtest::HaveProgram("python3") || !jxtest::HaveProgram("openssl"))
    GTEST_SKIP() << "python3 and openssl are needed";
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "Qt has no TLS backend here";
  QTemporaryDir dir;
  const QString key = dir.filePath("key.pem"), cert = dir.filePath("cert.pem");
  ASSERT_EQ(
      jxtest::RunProgram("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                     key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                                     "-addext", "subjectAltName=IP:127.0.0.1"}),
      0);
  Server server(10, {cert, key});
  ASSERT_GT(server.port, 0);
  VisitURLAsync(QString("https://127.0.0.1:%1/secret").arg(server.port).toStdWString().c_str());
  EXPECT_TRUE(WaitURLVisits(15000));  // the handshake fails and the visit ends
  EXPECT_EQ(server.NextRequest(1500), QString());
}
