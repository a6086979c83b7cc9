#include "TorrentFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <random>
#include <unistd.h>

#include "online/torrent/private/TorrentTestSettings.h"

namespace torrentfixture {

void KeepEnginesOnLoopback() {
  jxtorrent::TestSettings settings;
  settings.loopbackOnly = true;
  jxtorrent::SetTestSettings(settings);
}

int FreePort() {
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  return server.serverPort();
}

BValue BValue::Int(long long v) {
  BValue b;
  b.kind = kInt;
  b.i = v;
  return b;
}
BValue BValue::Str(const QByteArray& v) {
  BValue b;
  b.kind = kStr;
  b.s = v;
  return b;
}
BValue BValue::List(std::vector<BValue> v) {
  BValue b;
  b.kind = kList;
  b.list = std::move(v);
  return b;
}
BValue BValue::Dict(std::vector<std::pair<QByteArray, BValue>> v) {
  BValue b;
  b.kind = kDict;
  b.dict = std::move(v);
  return b;
}

QByteArray BValue::Encode() const {
  switch (kind) {
    case kInt:
      return "i" + QByteArray::number(i) + "e";
    case kStr:
      return QByteArray::number(s.size()) + ":" + s;
    case kList: {
      QByteArray out = "l";
      for (const BValue& v : list) out += v.Encode();
      return out + "e";
    }
    case kDict: {
      auto sorted = dict;
      std::sort(sorted.begin(), sorted.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      QByteArray out = "d";
      for (const auto& kv : sorted) out += BValue::Str(kv.first).Encode() + kv.second.Encode();
      return out + "e";
    }
  }
  return {};
}

QByteArray MakeTorrent(const QByteArray& name, const QByteArray& data, int pieceLength,
                       const QByteArray& announce, const QByteArray& webSeed) {
  QByteArray pieces;
  for (int off = 0; off < data.size(); off += pieceLength)
    pieces += QCryptographicHash::hash(data.mid(off, pieceLength), QCryptographicHash::Sha1);
  BValue info = BValue::Dict({{"name", BValue::Str(name)},
                              {"length", BValue::Int(data.size())},
                              {"piece length", BValue::Int(pieceLength)},
                              {"pieces", BValue::Str(pieces)}});
  std::vector<std::pair<QByteArray, BValue>> top = {{"info", info}};
  if (!announce.isEmpty()) top.push_back({"announce", BValue::Str(announce)});
  if (!webSeed.isEmpty()) top.push_back({"url-list", BValue::Str(webSeed)});
  return BValue::Dict(top).Encode();
}

namespace {
// Position after the bencoded value at pos, or -1.
int SkipValue(const QByteArray& b, int pos) {
  if (pos < 0 || pos >= b.size()) return -1;
  const char c = b[pos];
  if (c == 'i') {
    const int e = b.indexOf('e', pos);
    return e < 0 ? -1 : e + 1;
  }
  if (c == 'l' || c == 'd') {
    ++pos;
    while (pos >= 0 && pos < b.size() && b[pos] != 'e') pos = SkipValue(b, pos);
    return pos < 0 || pos >= b.size() ? -1 : pos + 1;
  }
  const int colon = b.indexOf(':', pos);
  if (colon < 0) return -1;
  bool ok = false;
  const int len = b.mid(pos, colon - pos).toInt(&ok);
  return ok ? colon + 1 + len : -1;
}
}  // namespace

QByteArray InfoHashHex(const QByteArray& torrent) {
  if (!torrent.startsWith('d')) return {};
  int pos = 1;
  while (pos > 0 && pos < torrent.size() && torrent[pos] != 'e') {
    const int keyEnd = SkipValue(torrent, pos);
    if (keyEnd < 0) return {};
    const bool isInfo = torrent.mid(pos, keyEnd - pos) == "4:info";
    const int valueEnd = SkipValue(torrent, keyEnd);
    if (valueEnd < 0) return {};
    if (isInfo)
      return QCryptographicHash::hash(torrent.mid(keyEnd, valueEnd - keyEnd),
                                      QCryptographicHash::Sha1)
          .toHex();
    pos = valueEnd;
  }
  return {};
}

QByteArray WriteRandomFile(const QString& path, qint64 size, unsigned seed) {
  QByteArray data(static_cast<int>(size), Qt::Uninitialized);
  std::mt19937_64 rng(seed);
  auto* p = reinterpret_cast<std::uint64_t*>(data.data());
  for (qint64 i = 0; i < size / 8; ++i) p[i] = rng();
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(data);
  return data;
}

bool WaitForPort(int port, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (s.waitForConnected(200)) return true;
    QThread::msleep(50);
  }
  return false;
}

Processes::~Processes() { StopAll(); }

bool Processes::Start(const QString& program, const QStringList& args, int port) {
  auto p = std::make_unique<QProcess>();
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p->setStandardOutputFile(QProcess::nullDevice());
  p->start(program, args);
  if (!p->waitForStarted(5000)) return false;
  m_List.push_back(std::move(p));
  return port <= 0 || WaitForPort(port, 30000);  // generous: a loaded machine starts slowly
}

void Processes::Stop(int index) {
  QProcess* p = m_List.at(static_cast<std::size_t>(index)).get();
  if (p->state() == QProcess::NotRunning) return;
  p->terminate();
  if (!p->waitForFinished(3000)) {
    p->kill();
    p->waitForFinished(3000);
  }
}

void Processes::StopAll() {
  for (int i = 0; i < Count(); ++i) Stop(i);
  m_List.clear();
}

bool StartTracker(Processes& processes, const QString& dir, int port,
                  const QList<QByteArray>& infoHashes) {
  if (!QDir().mkpath(dir)) return false;
  QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                 QFile::ExeGroup);
  QFile list(dir + "/whitelist");
  if (!list.open(QIODevice::WriteOnly)) return false;
  for (const QByteArray& hash : infoHashes) list.write(hash + "\n");
  list.close();
  QFile::setPermissions(dir + "/whitelist",
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
  return processes.Start(
      "opentracker",
      {"-i", "127.0.0.1", "-p", QString::number(port), "-P", QString::number(port), "-d", dir, "-w",
       geteuid() == 0 ? QString("/whitelist") : dir + "/whitelist"},
      port);
}

QStringList SeederArgs(const QString& torrent, const QString& dir, int port,
                       const QString& uploadLimit) {
  QStringList args = {"--enable-dht=false",
                      "--enable-dht6=false",
                      "--bt-enable-lpd=false",
                      "--enable-peer-exchange=false",
                      "--seed-ratio=0.0",
                      "--bt-seed-unverified=true",
                      "--disable-ipv6=true",
                      "--check-certificate=false",
                      "--summary-interval=0",
                      "--console-log-level=error",
                      "--follow-torrent=false",
                      "--listen-port=" + QString::number(port),
                      "--dir=" + dir};
  if (!uploadLimit.isEmpty()) args << "--max-overall-upload-limit=" + uploadLimit;
  args << torrent;
  return args;
}

}  // namespace torrentfixture
