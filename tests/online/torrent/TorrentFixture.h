#pragma once
// Loopback torrent peers for the engine tests: opentracker on 127.0.0.1, aria2c seeders,
// a python http.server as web seed, and torrents made for the tests.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace torrentfixture {

// A free TCP port on 127.0.0.1 (bound and released).
int FreePort();

// Keeps every engine run of the process on this machine (the engine's test settings).
void KeepEnginesOnLoopback();

// Bencoding of a small value tree, enough to write torrents by hand.
struct BValue {
  enum Kind { kInt, kStr, kList, kDict } kind = kStr;
  long long i = 0;
  QByteArray s;
  std::vector<BValue> list;
  std::vector<std::pair<QByteArray, BValue>> dict;  // kept sorted by the writer
  static BValue Int(long long v);
  static BValue Str(const QByteArray& v);
  static BValue List(std::vector<BValue> v);
  static BValue Dict(std::vector<std::pair<QByteArray, BValue>> v);
  QByteArray Encode() const;
};

// A single-file torrent of data named name, pieces of pieceLength bytes.
QByteArray MakeTorrent(const QByteArray& name, const QByteArray& data, int pieceLength,
                       const QByteArray& announce, const QByteArray& webSeed);

// The v1 info-hash (40 lower-case hex digits) of a bencoded torrent; empty when unreadable.
QByteArray InfoHashHex(const QByteArray& torrent);

// Random bytes written to path (deterministic from seed).
QByteArray WriteRandomFile(const QString& path, qint64 size, unsigned seed);

class Processes {
 public:
  ~Processes();
  // Starts program with args; waits until a TCP port on 127.0.0.1 accepts (when port > 0).
  bool Start(const QString& program, const QStringList& args, int port = 0);
  void StopAll();
  void Stop(int index);
  int Count() const { return static_cast<int>(m_List.size()); }

 private:
  std::vector<std::unique_ptr<QProcess>> m_List;
};

// Starts opentracker on 127.0.0.1:port, serving only the listed torrents (v1 info-hashes in
// hex) from a whitelist in dir, which is created (the tracker runs chrooted there as root).
bool StartTracker(Processes& processes, const QString& dir, int port,
                  const QList<QByteArray>& infoHashes);

// The aria2c arguments of a loopback seeder of torrent whose data lies in dir.
QStringList SeederArgs(const QString& torrent, const QString& dir, int port,
                       const QString& uploadLimit = QString());

bool WaitForPort(int port, int timeoutMs);

}  // namespace torrentfixture
