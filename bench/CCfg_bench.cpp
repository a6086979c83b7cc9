// The settings store against QSettings (IniFormat) on the same 1,000 keys. One side of one row
// per run (bench/cases/ccfg.py drives it):
//   jxbench_CCfg writeint|readint|writestr|readstr ccfg|qsettings|qsettings-sync FOLDER
// CCfg writes every value to the SQLite registry file before it returns; QSettings keeps them
// in memory and writes the file later ("qsettings-sync" writes it after every change, the same
// promise CCfg makes). Prints "JXBENCH seconds=" and "JXBENCH cpu_seconds=" (in-process, per
// operation: wall clock and the thread's CPU time) and a digest of every value read back.
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include <JXCore/CCfg.h>

namespace {

constexpr int kKeys = 1000;
const wchar_t* kText = L"C:/Users/someone/Pictures/Holiday 2024";

struct Keys {
  std::vector<std::wstring> wide;
  std::vector<QString> qt;
  Keys() {
    for (int i = 0; i < kKeys; ++i) {
      wide.push_back(L"Key" + std::to_wstring(i));
      qt.push_back(QStringLiteral("Bench/Key%1").arg(i));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(
        stderr,
        "usage: %s writeint|readint|writestr|readstr ccfg|qsettings|qsettings-sync FOLDER\n",
        argv[0]);
    return 2;
  }
  const std::string op = argv[1], side = argv[2];
  const QString folder = QString::fromLocal8Bit(argv[3]);
  // The bench's own registry file, never the user's; a fresh one for every run.
  const QString registry = folder + "/registry.sqlite3";
  const QString iniPath = folder + "/bench.ini";
  for (const QString& f : {registry, registry + "-wal", registry + "-shm", iniPath})
    QFile::remove(f);
  ::setenv("JXCORE_REGISTRY", registry.toLocal8Bit().constData(), 1);

  const Keys keys;
  const bool ours = side == "ccfg";
  const bool sync = side == "qsettings-sync";
  const bool strings = op == "writestr" || op == "readstr";
  const bool reads = op == "readint" || op == "readstr";
  const QString qtext = QString::fromWCharArray(kText);
  CCfg cfg;
  cfg.SetAppName(L"JXBench\\CCfg");
  QSettings ini(iniPath, QSettings::IniFormat);

  auto write = [&](int i, int v) {
    const int k = i % kKeys;
    if (ours) {
      if (strings)
        cfg.SetString(L"Bench", keys.wide[k].c_str(),
                      (std::wstring(kText) + std::to_wstring(v)).c_str());
      else
        cfg.SetInt(L"Bench", keys.wide[k].c_str(), v);
    } else {
      ini.setValue(keys.qt[k], strings ? QVariant(qtext + QString::number(v)) : QVariant(v));
      if (sync) ini.sync();
    }
  };
  if (reads)
    for (int i = 0; i < kKeys; ++i) write(i, i);
  if (!ours) ini.sync();

  int i = 0;
  int64_t sink = 0;
  TString<wchar_t, 8> out;
  // Operations per timed run: enough for the clock, few enough for the durable writes.
  const int batch = reads ? 1000 : (ours || sync ? 50 : 1000);
  const jxbench::Timing seconds =
      jxbench::Measure([&] {
        for (int b = 0; b < batch; ++b, ++i) {
          const int k = i % kKeys;
          if (!reads) {
            write(k, i);
          } else if (ours) {
            sink += strings ? cfg.GetString(out, L"Bench", keys.wide[k].c_str(), L"").length
                            : cfg.GetInt(L"Bench", keys.wide[k].c_str(), -1);
          } else {
            sink += strings ? ini.value(keys.qt[k]).toString().size()
                            : ini.value(keys.qt[k], -1).toInt();
          }
        }
      }) /
      batch;
  if (!ours) ini.sync();
  jxbench::Figures(seconds);

  // Every key's final value, in the same form for both sides: the writes ended at different
  // places, so they are set once more to known values first.
  for (int k = 0; k < kKeys; ++k) write(k, k * 7);
  if (!ours) ini.sync();
  QByteArray all;
  for (int k = 0; k < kKeys; ++k) {
    if (ours && strings)
      all +=
          QString::fromWCharArray(cfg.GetString(out, L"Bench", keys.wide[k].c_str(), L"").c_str())
              .toUtf8();
    else if (ours)
      all += QByteArray::number(cfg.GetInt(L"Bench", keys.wide[k].c_str(), -1));
    else
      all += ini.value(keys.qt[k]).toString().toUtf8();
    all += '\n';
  }
  jxbench::Digest(all);
  return sink == -1 ? 1 : 0;
}
