#pragma once
// Shared pieces of the HTTP tests: where the fixture's servers keep their files, whether they
// run, and the byte sequences the misbehaving server sends.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <string>

namespace httptest {

inline QString ServerDir() {
  const QByteArray env = qgetenv("JXTEST_HTTP_DIR");
  return env.isEmpty() ? QStringLiteral(JXTEST_BINARY_DIR "/online_http_servers")
                       : QString::fromLocal8Bit(env);
}

inline QString WwwFile(const QString& relative) { return ServerDir() + "/www/" + relative; }

// "ready", or "skip: ..." written by the fixture; empty when the fixture never ran.
inline std::string ServerState() {
  QFile f(ServerDir() + "/state");
  if (!f.open(QIODevice::ReadOnly)) return std::string();
  return f.readAll().trimmed().toStdString();
}

inline QByteArray Sha256OfFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&f);
  return hash.result().toHex();
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The misbehaving server's body bytes (misbehave.py: body()).
inline QByteArray Body(int n, int seed = 0) {
  QByteArray out(n, '\0');
  for (int i = 0; i < n; ++i) out[i] = static_cast<char>((i % 256 * 7 + 3 + seed) % 256);
  return out;
}

// A query text unique to this run, so access-log lines of earlier runs are told apart.
inline QString UniqueQuery(const char* word) {
  static int counter = 0;
  return QStringLiteral("?%1=%2x%3x%4")
      .arg(word)
      .arg(QCoreApplication::applicationPid())
      .arg(QDateTime::currentMSecsSinceEpoch())
      .arg(++counter);
}

// The access-log lines nginx wrote for one path (format: uri status range=[..] auth=[..]
// if-range=[..]), or with misbehaving true those of the misbehaving server (uri range=[..]).
// A server writes its line once the answer has gone out, which can be after the client has
// read the last byte: wait (bounded) until at least `atLeast` lines are there.
inline QStringList AccessLogFor(const QString& uri, bool misbehaving = false, int atLeast = 1) {
  const QString log = ServerDir() + (misbehaving ? "/misbehave.log" : "/access.log");
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QStringList out;
    const QStringList lines = QString::fromLatin1(ReadAll(log)).split('\n');
    for (const QString& line : lines)
      if (line.startsWith(uri + ' ')) out << line;
    if (out.size() >= atLeast || clock.elapsed() > 10000) return out;
    QThread::msleep(20);
  }
}

}  // namespace httptest

// Skips the test when the fixture could not use port 80, fails when it never ran.
#define JX_REQUIRE_HTTP_SERVERS()                                                     \
  do {                                                                                \
    const std::string state_ = httptest::ServerState();                               \
    if (state_.rfind("skip", 0) == 0) GTEST_SKIP() << state_;                         \
    if (state_ != "ready")                                                            \
      FAIL() << "the HTTP test servers are not running (ctest starts them; by hand: " \
                "tests/online/http/servers.sh start "                                 \
             << httptest::ServerDir().toStdString() << ")";                           \
  } while (0)
