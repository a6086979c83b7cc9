// The geo-service probe against the python server of the fixture. A group is probed at most
// once per process, so every case runs in a child process of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "AppFolders.h"
#include "CCfg.h"
#include "CGeoPlace.h"
#include "CMultiLanguage.h"
#include "GeoTestServer.h"
#include "online/geo/private/GeoServiceProbe.h"

namespace {

void SetLanguage(const QString& name) {
  gMultiLanguage.m_EffectiveName = name.toStdWString().c_str();
}

// The child: probes the group of JXTEST_GEO_LANGUAGE at the scenario JXTEST_GEO_PROBE (none:
// no probe address), twice, and prints the flags of both groups.
TEST(GeoServiceProbe, DISABLED_Child) {
  const QString scenario = qEnvironmentVariable("JXTEST_GEO_PROBE");
  ASSERT_TRUE(qEnvironmentVariableIsSet("JXTEST_GEO_PROBE")) << "run by the other tests";
  theCfg.SetAppName(L"GeoProbeTest");
  if (!scenario.isEmpty()) geotest::Set(JX_GEO_PROBE_ADDRESS, geotest::Url(scenario));
  const QString language = qEnvironmentVariable("JXTEST_GEO_LANGUAGE");
  SetLanguage(language);
  std::printf("before=%d\n", IsGEOPlaceSrvOpened() ? 1 : 0);
  GEOPlaceSrvRequest();
  GEOPlaceSrvRequest();
  ASSERT_TRUE(jxgeo::WaitForGeoProbes(30000));
  std::printf("open=%d\n", IsGEOPlaceSrvOpened() ? 1 : 0);
  SetLanguage(language.contains("Chinese") ? "English" : "Chinese");
  std::printf("other=%d\n", IsGEOPlaceSrvOpened() ? 1 : 0);
}

TEST(GeoServiceProbe, TheAnswerOpensOrClosesTheGroupOnce) {
  JX_REQUIRE_GEO_SERVER();
  struct Row {
    const char* language;
    const char* scenario;  // empty: no probe address
    bool open;
  } rows[] = {
      {"English", "p-yes", true},
      {"English", "p-YES", true},  // letter case does not matter
      {"English", "p-no", false},
      {"English", "p-maybe", false},  // "yes please" is not yes
      {"English", "p-fail", false},   // an error status
      {"English", "p-slow", false},   // no answer within 5 s
      {"English", "", false},
      {"Chinese", "p-no", false},
      {"Chinese-Simplified", "p-yes", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.language) + " " + r.scenario);
    const bool chinese = QString(r.language).contains("Chinese");
    const QString path =
        QStringLiteral("/%1/Glimmora/GEOPlaceSrv%2").arg(r.scenario, chinese ? "CN" : "");
    const int before = geotest::Count(path);
    QByteArray out;
    ASSERT_EQ(jxtest::RunSelf("GeoServiceProbe.DISABLED_Child",
                              {QStringLiteral("JXTEST_GEO_PROBE=") + r.scenario,
                               QStringLiteral("JXTEST_GEO_LANGUAGE=") + r.language},
                              &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(out.contains("before=1\n")) << out.toStdString();
    EXPECT_TRUE(out.contains(r.open ? "open=1\n" : "open=0\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("other=1\n")) << out.toStdString();   // the other group untouched
    if (*r.scenario) EXPECT_EQ(geotest::Count(path), before + 1);  // asked once, not twice
  }
}

// The child of the next test: leaves the process with an open cache and a probe waiting on a
// server that does not answer.
TEST(GeoServiceProbe, DISABLED_UnloadChild) {
  ASSERT_TRUE(qEnvironmentVariableIsSet("JXTEST_GEO_UNLOAD")) << "run by the other test";
  theCfg.SetAppName(L"GeoProbeTest");
  static QTemporaryDir folder;
  SetGFFolder(folder.path().toStdWString().c_str(), GF_FOLDER_USERDATA);
  SetLanguage("English");
  geotest::UseScenario("g-ok-unload");
  geotest::Set(JX_GEO_PROBE_ADDRESS, geotest::Url("p-slow"));
  ASSERT_TRUE(gGeoPlace.Init());
  ASSERT_FALSE(gGeoPlace.LalngToString(1.5, 2.5).isEmpty());
  const int before = geotest::Count("p-slow");
  GEOPlaceSrvRequest();
  // Leave once the probe's request is with the server.
  QElapsedTimer clock;
  clock.start();
  while (geotest::Count("p-slow") == before && clock.elapsed() < 30000) QThread::msleep(20);
  ASSERT_GT(geotest::Count("p-slow"), before);
  std::printf("leaving\n");
}

TEST(GeoServiceProbe, TheProcessEndsCleanlyWithAProbeUnderWay) {
  JX_REQUIRE_GEO_SERVER();
  QByteArray out;
  EXPECT_EQ(jxtest::RunSelf("GeoServiceProbe.DISABLED_UnloadChild", {"JXTEST_GEO_UNLOAD=1"}, &out),
            0)
      << out.toStdString();
  EXPECT_TRUE(out.contains("leaving\n")) << out.toStdString();
}

}  // namespace
