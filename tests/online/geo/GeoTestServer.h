#pragma once
// Shared pieces of the geo-place tests: the geocoding server the fixture started (its port, this
// run's made-up keys and what it has seen), the settings that point the library at it, and a
// GeoPlace.db read back with python's sqlite3.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "CGeoPlace.h"
#include "QueryServerRequest.h"
#include "TestSupport.h"

namespace geotest {

inline QString ServerDir() {
  const QByteArray env = qgetenv("JXTEST_GEO_DIR");
  return env.isEmpty() ? QStringLiteral(JXTEST_BINARY_DIR "/online_geo_server")
                       : QString::fromLocal8Bit(env);
}

inline QJsonObject State() {
  QFile f(ServerDir() + "/state.json");
  if (!f.open(QIODevice::ReadOnly)) return QJsonObject();
  return QJsonDocument::fromJson(f.readAll()).object();
}

inline QString Key(const char* name) { return State().value(QLatin1String(name)).toString(); }

// The service address of a scenario: the server answers by the first path segment.
inline QString Url(const QString& scenario) {
  return QStringLiteral("http://127.0.0.1:%1/%2").arg(State().value("port").toInt()).arg(scenario);
}

inline void Set(const wchar_t* name, const QString& value) {
  ASSERT_TRUE(CGeoPlace::SetSetting(name, value.toStdWString().c_str()));
}

// Points both services at a scenario and gives them this run's keys.
inline void UseScenario(const QString& scenario) {
  Set(JX_GEO_BAIDU_ADDRESS, Url(scenario));
  Set(JX_GEO_GOOGLE_CN_ADDRESS, Url(scenario));
  Set(JX_GEO_BAIDU_AK, Key("baidu_ak"));
  Set(JX_GEO_BAIDU_SK, Key("baidu_sk"));
  Set(JX_GEO_GOOGLE_KEY, Key("google_key"));
}

// What the server has seen: {"counts": {scenario or path: n}, "last": {scenario: request},
// "bad_signature": n, "bad_key": n, "signing_key_seen": n}.
inline QJsonObject Stats() {
  const QString text = QueryServerRequest(Url("_stats"), 5000);
  return QJsonDocument::fromJson(text.toUtf8()).object();
}

inline int Count(const QString& scenarioOrPath) {
  return Stats().value("counts").toObject().value(scenarioOrPath).toInt();
}

inline QString LastRequest(const QString& scenario) {
  return Stats().value("last").toObject().value(scenario).toString();
}

// The tables and rows of a GeoPlace.db, read by python's sqlite3 (readdb.py); with sql, that
// script runs on the file first.
inline QJsonObject ReadDb(const QString& file, const QString& sql = QString()) {
  QStringList args{QStringLiteral(JXTEST_SOURCE_DIR "/online/geo/readdb.py"), file};
  if (!sql.isEmpty()) args << "sql" << sql;
  QByteArray out;
  EXPECT_EQ(jxtest::RunProgram("python3", args, &out), 0) << out.toStdString();
  return QJsonDocument::fromJson(out).object();
}

inline QJsonArray Rows(const QJsonObject& db, const QString& table) {
  return db.value("rows").toObject().value(table).toArray();
}

}  // namespace geotest

// Fails the test when the fixture's server is not there.
#define JX_REQUIRE_GEO_SERVER()                                                        \
  do {                                                                                 \
    if (geotest::State().value("port").toInt() <= 0)                                   \
      FAIL() << "the geocoding test server is not running (ctest starts it; by hand: " \
                "tests/online/geo/servers.sh start "                                   \
             << geotest::ServerDir().toStdString() << " and set JXTEST_GEO_DIR)";      \
  } while (0)
