// Place names from the cache of known places, as a host asks for them.
//   jxbench_geo init FOLDER                 Init from FOLDER/GeoPlace.db; prints the places
//   jxbench_geo hit FOLDER LAT LNG N        N lookups of one known place
//   jxbench_geo miss FOLDER LAT LNG N STATE N lookups of new places 1 degree apart from LAT,
//                                           answered by the geocoding server of STATE
// Each prints "JXBENCH seconds=<per Init or per lookup>" and what it found.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstring>
#include <string>

#include <JXCore/AppFolders.h>
#include "BenchUtil.h"
#include <JXCore/CCfg.h>
#include <JXCore/CGeoPlace.h>
#include <JXCore/CMultiLanguage.h>

namespace {

// Reads the size of the cache, which only the class and what derives from it see.
class BenchPlace : public CGeoPlace {
 public:
  int Places() const { return GetCache().GetCount(); }
  long long RefSum() const {
    long long sum = 0;
    for (const auto& node : GetCache()) sum += node.value.ref;
    return sum;
  }
};

void Set(const wchar_t* name, const QString& value) {
  CGeoPlace::SetSetting(name, value.toStdWString().c_str());
}

// The Google service of the geocoding test server (tests/online/geo/geoserver.py).
bool UseServer(const char* stateFile) {
  QFile f(QString::fromLocal8Bit(stateFile));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QJsonObject state = QJsonDocument::fromJson(f.readAll()).object();
  Set(JX_GEO_GOOGLE_CN_ADDRESS,
      QStringLiteral("http://127.0.0.1:%1/g-ok").arg(state["port"].toInt()));
  Set(JX_GEO_GOOGLE_KEY, state["google_key"].toString());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: jxbench_geo init|hit|miss FOLDER ...\n");
    return 2;
  }
  const std::string mode = argv[1];
  theCfg.SetAppName(L"JXBenchGeo");
  SetGFFolder(QString::fromLocal8Bit(argv[2]).toStdWString().c_str(), GF_FOLDER_USERDATA);
  gMultiLanguage.m_EffectiveName = L"English";

  BenchPlace place;
  if (mode == "init") {
    const double start = jxbench::Now();
    if (!place.Init()) return 1;
    const double seconds = jxbench::Now() - start;
    std::printf("places=%d refs=%lld\nJXBENCH seconds=%.9f\n", place.Places(), place.RefSum(),
                seconds);
    return 0;
  }
  if ((mode != "hit" && mode != "miss") || argc < 6 || !place.Init()) return 2;
  const double lat = std::atof(argv[3]), lng = std::atof(argv[4]);
  const int n = std::atoi(argv[5]);
  if (mode == "miss" && (argc < 7 || !UseServer(argv[6]))) return 2;
  QString name;
  const double start = jxbench::Now();
  for (int i = 0; i < n; ++i) name = place.LalngToString(mode == "miss" ? lat + i : lat, lng);
  const double seconds = (jxbench::Now() - start) / n;
  std::printf("name=%s\nJXBENCH seconds=%.9f\n", name.toUtf8().constData(), seconds);
  return name.isEmpty() ? 1 : 0;
}
