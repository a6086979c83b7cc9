// The geo places against the python geocoding server of the fixture: the cache in GeoPlace.db
// (read back with python's sqlite3), the two services' answers, languages, failures, pictures.
#include "CGeoPlace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "AppFolders.h"
#include "CCfg.h"
#include "CMultiLanguage.h"
#include "GeoTestServer.h"
#include "PictureFixtures.h"
#include "online/geo/private/GeoPlaceStore.h"

namespace {

using geotest::Count;
using geotest::ReadDb;
using geotest::Rows;
using geotest::UseScenario;

constexpr double kPiF = 3.1415927410125732;  // pi in single precision
constexpr double kRadiusKm = 6378.137;

// Degrees of latitude that make `km` along a meridian (there the distance is radius x angle).
double NorthDegrees(double km) { return km / kRadiusKm * 180.0 / kPiF; }

// The protected parts, for the tests.
class TestPlace : public CGeoPlace {
 public:
  using CGeoPlace::GetCache;
};

// Every message Qt writes while it lives.
class MessageCapture {
 public:
  MessageCapture() { m_previous = qInstallMessageHandler(&MessageCapture::Handle); }
  ~MessageCapture() { qInstallMessageHandler(m_previous); }
  static QStringList& Messages() {
    static QStringList messages;
    return messages;
  }

 private:
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) {
    Messages() << text;
  }
  QtMessageHandler m_previous;
};

class GeoPlace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { theCfg.SetAppName(L"GeoPlaceTest"); }

  void SetUp() override {
    JX_REQUIRE_GEO_SERVER();
    ASSERT_TRUE(m_folder.isValid());
    SetLanguage(L"English");
    UseFolder(m_folder.path());
    UseScenario("g-ok");
  }
  void TearDown() override { SetLanguage(L"English"); }

  static void SetLanguage(const wchar_t* name) { gMultiLanguage.m_EffectiveName = name; }
  // The save folder, where GeoPlace.db goes.
  static void UseFolder(const QString& folder) {
    SetGFFolder(folder.toStdWString().c_str(), GF_FOLDER_USERDATA);
  }
  QString DbFile() const { return m_folder.filePath("GeoPlace.db"); }
  QString Photo(const QString& name) const { return m_folder.filePath(name); }

  QTemporaryDir m_folder;
};

// "d/1 m/1 s/1000", the form exiv2 takes a GPS coordinate in.
QString Dms(double degrees) {
  const long long thousandths = std::llround(std::fabs(degrees) * 3600 * 1000);
  return QStringLiteral("%1/1 %2/1 %3/1000")
      .arg(thousandths / 3600000)
      .arg(thousandths / 60000 % 60)
      .arg(thousandths % 60000);
}

bool MakePhoto(const QString& path, double latitude, double longitude) {
  return jxtest::MakeGpsJpeg(path, Dms(latitude), latitude < 0 ? "S" : "N", Dms(longitude),
                             longitude < 0 ? "W" : "E");
}

std::wstring W(const QString& s) { return s.toStdWString(); }
QString Q(const TString<wchar_t, 8>& s) { return QString::fromWCharArray(s.c_str()); }

TEST_F(GeoPlace, DistanceIsTheRoundedHaversine) {
  struct Row {
    double lat1, lng1, lat2, lng2, km;
  } rows[] = {
      {12.5, 45.25, 12.5, 45.25, 0.0},
      {0, 0, 1, 0, 111.3195},  // one degree of a meridian: radius x angle
      {0, 0, 0, 1, 111.3195},  // one degree of the equator
      {-30, 170, -29, 170, 111.3195},
      {90, 0, -90, 0, 20037.5078},  // pole to pole: radius x pi
      // Across the date line the short way; 359 degrees in radians of the rounded pi miss the
      // turn by a little, which comes out as 1.1 m.
      {0, -179.5, 0, 179.5, 111.3184},
      // A degree of longitude at 60 degrees: a little less than half the equator's, the great
      // circle being shorter than the parallel (55.6597).
      {60, 0, 60, 1, 55.6592},
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(CGeoPlace::Distance(r.lat1, r.lng1, r.lat2, r.lng2), r.km)
        << r.lat1 << "," << r.lng1 << " to " << r.lat2 << "," << r.lng2;
    EXPECT_DOUBLE_EQ(CGeoPlace::Distance(r.lat2, r.lng2, r.lat1, r.lng1), r.km);
  }
}

TEST_F(GeoPlace, TwoPhotosCloseTogetherAskOnceAndCountTheSecondUse) {
  const double lat = 40.0, lng = 116.0, north = lat + NorthDegrees(4.9);
  ASSERT_TRUE(MakePhoto(Photo("a.jpg"), lat, lng));
  ASSERT_TRUE(MakePhoto(Photo("b.jpg"), north, lng));
  ASSERT_NEAR(CGeoPlace::Distance(lat, lng, north, lng), 4.9, 0.001);

  TestPlace place;
  ASSERT_TRUE(place.Init());
  EXPECT_TRUE(place.IsInitialized());
  const int before = Count("g-ok");
  EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("a.jpg")).c_str())), "Place 40.000000,116.000000");
  EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("b.jpg")).c_str())), "Place 40.000000,116.000000");
  EXPECT_EQ(Count("g-ok"), before + 1);

  const QJsonArray rows = Rows(ReadDb(DbFile()), "GEOName_en");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][1].toInt(), 1);  // ref
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 40.0);
  EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 116.0);
  EXPECT_EQ(rows[0][4].toString(), "Place 40.000000,116.000000");
}

TEST_F(GeoPlace, FiveKilometresIsStillAHitAndOneDecimetreMoreIsNot) {
  const double lat = 10.0, lng = 20.0;
  const double at5 = lat + NorthDegrees(5.0), past5 = lat - NorthDegrees(5.0001);
  ASSERT_EQ(CGeoPlace::Distance(lat, lng, at5, lng), 5.0);
  ASSERT_EQ(CGeoPlace::Distance(lat, lng, past5, lng), 5.0001);

  TestPlace place;  // in memory: no Init
  const int before = Count("g-ok");
  const QString name = place.LalngToString(lat, lng);
  ASSERT_FALSE(name.isEmpty());
  EXPECT_EQ(place.LalngToString(at5, lng), name);
  EXPECT_EQ(Count("g-ok"), before + 1);
  EXPECT_NE(place.LalngToString(past5, lng), name);
  EXPECT_EQ(Count("g-ok"), before + 2);
  EXPECT_EQ(place.GetCache().GetCount(), 2);
  // A position that is not a number is near nothing, and nobody is asked about it.
  EXPECT_EQ(place.LalngToString(std::nan(""), lng), "");
  EXPECT_EQ(place.LalngToString(lat, HUGE_VAL), "");
  EXPECT_EQ(Count("g-ok"), before + 2);
}

TEST_F(GeoPlace, ANameWithAnApostropheAndOtherScriptsSurvivesARestart) {
  UseScenario("g-quote");
  const QString expected = QString::fromUtf8("L'Aquila · Αθήνα · 東京");
  {
    TestPlace place;
    ASSERT_TRUE(place.Init());
    EXPECT_EQ(place.LalngToString(42.35, 13.4), expected);
  }
  const QJsonArray rows = Rows(ReadDb(DbFile()), "GEOName_en");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][4].toString(), expected);

  const int before = Count("g-quote");
  TestPlace again;
  ASSERT_TRUE(again.Init());
  EXPECT_EQ(again.LalngToString(42.35, 13.4), expected);
  EXPECT_EQ(Count("g-quote"), before);
  EXPECT_EQ(Rows(ReadDb(DbFile()), "GEOName_en").at(0)[1].toInt(), 1);
}

TEST_F(GeoPlace, TheLanguageChoosesTableRequestLanguageAndService) {
  struct Row {
    const wchar_t* language;
    const char* table;
    const char* code;
    int provider;
  } rows[] = {
      {L"English", "GEOName_en", "en", CGeoPlace::kProviderGoogle},
      {L"German", "GEOName_de", "de", CGeoPlace::kProviderGoogle},
      {L"Klingon", "GEOName_", "en", CGeoPlace::kProviderGoogle},  // no two-letter code
      {L"Chinese", "GEOName_zh", "zh", CGeoPlace::kProviderBaidu},
      {L"Chinese-Traditional", "GEOName_zh", "zh", CGeoPlace::kProviderBaidu},
      // The code is found without regard to case, the service by "Chinese" as written.
      {L"chinese", "GEOName_zh", "zh", CGeoPlace::kProviderGoogle},
      // Nothing of a language name reaches SQL but a code from the language table.
      {L"English\"; drop table \"GEOName_en\"; --", "GEOName_", "en", CGeoPlace::kProviderGoogle},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(QString::fromWCharArray(r.language).toStdString());
    QTemporaryDir folder;
    UseFolder(folder.path());
    UseScenario(r.provider == CGeoPlace::kProviderBaidu ? "b-ok" : "g-ok");
    SetLanguage(r.language);
    TestPlace place;
    ASSERT_TRUE(place.Init());
    EXPECT_EQ(place.GetTableName(), r.table);
    EXPECT_STREQ(place.GetLanguageCode().c_str(), r.code);
    EXPECT_EQ(place.GetProvider(), r.provider);
    EXPECT_STREQ(place.GetLanguageName().c_str(), r.language);
    ASSERT_FALSE(place.LalngToString(30.5, 114.25).isEmpty());
    if (r.provider == CGeoPlace::kProviderGoogle)
      EXPECT_TRUE(geotest::LastRequest("g-ok").startsWith(
          QStringLiteral("/maps/api/geocode/json?language=%1&latlng=30.500000,114.250000&key=")
              .arg(r.code)));
    const QJsonObject db = ReadDb(folder.filePath("GeoPlace.db"));
    EXPECT_EQ(db.value("tables").toArray(), QJsonArray({r.table}));
    EXPECT_EQ(Rows(db, r.table).size(), 1);
  }
}

TEST_F(GeoPlace, BaiduAnswersGiveProvinceCityAndDistrict) {
  struct Row {
    const char* scenario;
    const char* name;
  } rows[] = {
      {"b-ok", "广东省深圳市南山区"},
      {"b-municipality", "北京市海淀区"},  // the city is its own province
      {"b-formatted", "广东省深圳市南山区深南大道"},
      {"b-emptyparts", "广东省深圳市南山区深南大道"},
      {"b-status", ""},      // an error status
      {"b-statustext", ""},  // the status must be the number 0
      {"b-noresult", ""},
  };
  SetLanguage(L"Chinese");
  const QJsonObject start = geotest::Stats();
  double lat = 22.5;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scenario);
    UseScenario(r.scenario);
    TestPlace place;
    place.SwitchLanguage(L"Chinese");
    const int before = Count(r.scenario);
    EXPECT_EQ(place.LalngToString(lat, 113.94), QString::fromUtf8(r.name));
    EXPECT_EQ(Count(r.scenario), before + 1);
    lat += 0.5;
  }
  const QJsonObject end = geotest::Stats();
  EXPECT_EQ(end.value("bad_signature").toInt(), start.value("bad_signature").toInt());
  EXPECT_EQ(end.value("bad_key").toInt(), start.value("bad_key").toInt());
  EXPECT_EQ(end.value("signing_key_seen").toInt(), 0);

  // The request as the service documents it, signed.
  const QRegularExpression form(
      "^/reverse_geocoding/v3/\\?output=json&coordtype=wgs84ll&location=22\\.500000,113\\.940002"
      "&ak=" +
      geotest::Key("baidu_ak") + "&sn=[0-9a-f]{32}$");
  EXPECT_TRUE(form.match(geotest::LastRequest("b-ok")).hasMatch())
      << geotest::LastRequest("b-ok").toStdString();
}

TEST_F(GeoPlace, BaiduRefusesAWrongSignatureOrAccessKey) {
  TestPlace place;
  place.SwitchLanguage(L"Chinese");
  struct Row {
    const wchar_t* setting;
    const char* counter;
  } rows[] = {{JX_GEO_BAIDU_SK, "bad_signature"}, {JX_GEO_BAIDU_AK, "bad_key"}};
  double lat = 31.0;
  for (const Row& r : rows) {
    UseScenario("b-ok");
    geotest::Set(r.setting, "0123456789abcdef0123456789abcdef");
    const int before = geotest::Stats().value(r.counter).toInt();
    EXPECT_EQ(place.LalngToString(lat += 1, 121.0), "");
    EXPECT_EQ(geotest::Stats().value(r.counter).toInt(), before + 1) << r.counter;
  }
}

TEST_F(GeoPlace, GoogleAnswersGiveThePlaceAfterTheCompoundCode) {
  struct Row {
    const char* scenario;
    const char* name;
  } rows[] = {
      {"g-ok", "Place 51.500000,-0.120000"},
      {"g-noblank", "P27Q+MC"},  // without a blank: the whole code
      {"g-trailing", ""},        // nothing after the blank
      {"g-zero", ""},            // status other than "OK"
      {"g-nocompound", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scenario);
    UseScenario(r.scenario);
    TestPlace place;
    const int before = Count(r.scenario);
    EXPECT_EQ(place.LalngToString(51.5, -0.12), QString::fromUtf8(r.name));
    EXPECT_EQ(Count(r.scenario), before + 1);
  }
  // A key the service does not know.
  UseScenario("g-ok");
  geotest::Set(JX_GEO_GOOGLE_KEY, "AIzaNotTheKeyOfThisRunAtAll-0123456789_");
  const int denied = geotest::Stats().value("bad_key").toInt();
  TestPlace place;
  EXPECT_EQ(place.LalngToString(51.5, -0.12), "");
  EXPECT_EQ(geotest::Stats().value("bad_key").toInt(), denied + 1);
}

TEST_F(GeoPlace, AFailedRequestStoresNothingAndNamesNoKey) {
  struct Row {
    const char* scenario;
    int error;
    bool jsonError;
  } rows[] = {
      {"notjson", QNetworkReply::NoError, true},
      {"fail", QNetworkReply::InternalServerError, false},
      {"slow", QNetworkReply::TimeoutError, false},      // past the 5 s
      {"", QNetworkReply::ProtocolUnknownError, false},  // no service address: no request
  };
  ASSERT_TRUE(MakePhoto(Photo("gps.jpg"), 48.85, 2.35));
  const QStringList keys{geotest::Key("baidu_ak"), geotest::Key("baidu_sk"),
                         geotest::Key("google_key")};
  for (const bool baidu : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.scenario) + (baidu ? " (Baidu)" : " (Google)"));
      MessageCapture capture;
      QTemporaryDir folder;
      UseFolder(folder.path());
      UseScenario(r.scenario);
      if (!*r.scenario) {
        ASSERT_TRUE(CGeoPlace::SetSetting(JX_GEO_BAIDU_ADDRESS, nullptr));
        ASSERT_TRUE(CGeoPlace::SetSetting(JX_GEO_GOOGLE_CN_ADDRESS, nullptr));
      }
      SetLanguage(baidu ? L"Chinese" : L"English");
      TestPlace place;
      ASSERT_TRUE(place.Init());
      const int before = Count(r.scenario);
      EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("gps.jpg")).c_str())), "Unknown Location");
      EXPECT_EQ(place.GetLastNetworkError(), r.error);
      EXPECT_EQ(!place.GetLastJsonError().isEmpty(), r.jsonError);
      if (*r.scenario) EXPECT_EQ(Count(r.scenario), before + 1);
      EXPECT_EQ(place.GetCache().GetCount(), 0);
      const QString table = baidu ? "GEOName_zh" : "GEOName_en";
      EXPECT_EQ(Rows(ReadDb(folder.filePath("GeoPlace.db")), table).size(), 0);
      for (const QString& key : keys) {
        EXPECT_FALSE(place.GetLastJsonError().contains(key));
        for (const QString& message : MessageCapture::Messages())
          EXPECT_FALSE(message.contains(key)) << message.toStdString();
      }
    }
  }
  EXPECT_EQ(geotest::Stats().value("signing_key_seen").toInt(), 0);
}

TEST_F(GeoPlace, AnAnswerLongerThanAnyPlaceIsGivenUp) {
  // One that never ends and one that announces 10 GB: both end at the cap, long before the
  // time limit, and the service is asked to stop sending.
  const auto sent = [](const char* kind) {
    return geotest::Stats().value("sent").toObject().value(kind).toArray();
  };
  for (const char* kind : {"endless", "huge"}) {
    SCOPED_TRACE(kind);
    const int before = sent(kind).size();
    UseScenario(kind);
    TestPlace place;
    EXPECT_TRUE(place.LalngToString(48.85, 2.35).isEmpty());
    EXPECT_EQ(place.GetLastNetworkError(), QNetworkReply::UnknownContentError);
    EXPECT_EQ(place.GetCache().GetCount(), 0);
    ASSERT_TRUE(jxtest::WaitUntil([&] { return sent(kind).size() > before; }, 20000));
    // Some megabytes sit in the sockets' buffers; the whole answer would be gigabytes.
    EXPECT_LT(sent(kind).last().toDouble(), 64.0 * 1024 * 1024);
  }
  // A long but sound answer is still read.
  UseScenario("g-ok-padded");
  TestPlace place;
  EXPECT_EQ(place.LalngToString(40, 116), QStringLiteral("Padded 40.000000,116.000000"));
}

TEST_F(GeoPlace, PicturesWithoutAPositionAskNobody) {
  ASSERT_TRUE(jxtest::Convert({"-size", "16x16", "xc:white", Photo("bare.jpg")}));
  ASSERT_TRUE(jxtest::Convert({"-size", "16x16", "xc:white", Photo("plain.jpg")}));
  ASSERT_TRUE(jxtest::Exiv2({"-M", "set Exif.Image.Make JXCore test", Photo("plain.jpg")}));
  ASSERT_FALSE(jxtest::Exiv2Value(Photo("plain.jpg"), "Exif.Image.Make").isEmpty());
  QFile text(Photo("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture here");
  text.close();

  TestPlace place;
  ASSERT_TRUE(place.Init());
  const int before = Count("g-ok");
  EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("plain.jpg")).c_str())), "No Location Data");
  EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("bare.jpg")).c_str())), "");  // no EXIF block
  EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("notes.txt")).c_str())), "");
  EXPECT_EQ(Q(place.GetImagePlaceStr(W(Photo("missing.jpg")).c_str())), "");
  EXPECT_EQ(Q(place.GetImagePlaceStr(nullptr)), "");
  EXPECT_EQ(Count("g-ok"), before);
}

TEST_F(GeoPlace, WithoutTheDatabaseTheServiceStillAnswersFromMemory) {
  QFile file(m_folder.filePath("a-file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QStringList folders{m_folder.filePath("a-file/below")};  // no folder can be made there
  if (geteuid() != 0) {                                    // root writes into read-only folders
    const QString locked = m_folder.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    folders << locked;
  }
  SetLanguage(L"Chinese");
  UseScenario("b-ok");
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    UseFolder(folder);
    TestPlace place;
    EXPECT_FALSE(place.Init());
    EXPECT_FALSE(place.IsInitialized());
    // The service of the language all the same.
    EXPECT_EQ(place.GetProvider(), CGeoPlace::kProviderBaidu);
    const int before = Count("b-ok");
    EXPECT_EQ(place.LalngToString(23.1, 113.3), QString::fromUtf8("广东省深圳市南山区"));
    EXPECT_EQ(place.LalngToString(23.11, 113.3), QString::fromUtf8("广东省深圳市南山区"));
    EXPECT_EQ(Count("b-ok"), before + 1);
    EXPECT_FALSE(QFileInfo::exists(folder + "/GeoPlace.db"));
  }
  // An object that had its file and cannot open it again is uninitialised, not half open.
  UseFolder(m_folder.path());
  TestPlace place;
  ASSERT_TRUE(place.Init());
  UseFolder(folders.first());
  EXPECT_FALSE(place.Init());
  EXPECT_FALSE(place.IsInitialized());
}

TEST_F(GeoPlace, ALinkInPlaceOfTheDatabaseIsNotWrittenThrough) {
  const QString victim = m_folder.filePath("elsewhere.txt");
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("keep me");
  f.close();
  ASSERT_TRUE(QFile::link(victim, DbFile()));
  TestPlace place;
  EXPECT_FALSE(place.Init());
  EXPECT_FALSE(place.LalngToString(1.0, 2.0).isEmpty());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "keep me");
}

TEST_F(GeoPlace, ACopyHasAConnectionOfItsOwn) {
  auto place = std::make_unique<TestPlace>();
  ASSERT_TRUE(place->Init());
  ASSERT_FALSE(place->LalngToString(1.0, 1.0).isEmpty());
  {
    TestPlace copy(*place);
    EXPECT_TRUE(copy.IsInitialized());
    EXPECT_EQ(copy.GetCache().GetCount(), 1);
    const int before = Count("g-ok");
    EXPECT_FALSE(copy.LalngToString(1.0, 1.01).isEmpty());  // known: the use is counted
    EXPECT_EQ(Count("g-ok"), before);
    EXPECT_FALSE(copy.LalngToString(2.0, 2.0).isEmpty());
  }
  {
    TestPlace assigned;
    assigned = *place;
    EXPECT_EQ(assigned.GetCache().GetCount(), 1);
    EXPECT_FALSE(assigned.LalngToString(3.0, 3.0).isEmpty());
  }
  // The original still writes after both have closed theirs.
  EXPECT_FALSE(place->LalngToString(4.0, 4.0).isEmpty());
  const QJsonArray rows = Rows(ReadDb(DbFile()), "GEOName_en");
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0][1].toInt(), 1);
  EXPECT_EQ(rows[3][4].toString(), "Place 4.000000,4.000000");
}

TEST_F(GeoPlace, ACopyOrAnAssignmentTakesEveryField) {
  SetLanguage(L"German");
  TestPlace place;
  ASSERT_TRUE(place.Init());
  ASSERT_FALSE(place.LalngToString(10.0, 10.0).isEmpty());
  ASSERT_FALSE(place.LalngToString(20.0, 20.0).isEmpty());
  ASSERT_FALSE(place.LalngToString(10.0, 10.01).isEmpty());  // a use of the first
  UseScenario("notjson");
  EXPECT_TRUE(place.LalngToString(30.0, 30.0).isEmpty());  // leaves its JSON error
  UseScenario("fail");
  EXPECT_TRUE(place.LalngToString(30.0, 30.0).isEmpty());  // and a network error
  UseScenario("g-ok");
  const auto same = [&](TestPlace& q) {
    EXPECT_TRUE(q.IsInitialized());
    EXPECT_EQ(q.GetProvider(), place.GetProvider());
    EXPECT_EQ(q.GetTableName(), QStringLiteral("GEOName_de"));
    EXPECT_STREQ(q.GetLanguageName().c_str(), L"German");
    EXPECT_STREQ(q.GetLanguageCode().c_str(), "de");
    EXPECT_EQ(q.GetLastNetworkError(), QNetworkReply::InternalServerError);
    EXPECT_EQ(q.GetLastJsonError(), place.GetLastJsonError());
    EXPECT_FALSE(q.GetLastJsonError().isEmpty());
    QStringList names, theirs;
    for (const auto& n : q.GetCache()) names << n.value.name + QString::number(n.value.ref);
    for (const auto& n : place.GetCache()) theirs << n.value.name + QString::number(n.value.ref);
    EXPECT_EQ(names, theirs);
    EXPECT_EQ(names.size(), 2);
    // Its own walk: the known places answer without a request.
    const int before = Count("g-ok");
    EXPECT_EQ(q.LalngToString(20.0, 20.01), QStringLiteral("Place 20.000000,20.000000"));
    EXPECT_EQ(Count("g-ok"), before);
  };
  {
    SCOPED_TRACE("copy");
    TestPlace copy(place);
    same(copy);
  }
  {
    SCOPED_TRACE("assignment");
    SetLanguage(L"Chinese");
    TestPlace assigned;
    ASSERT_TRUE(assigned.Init());
    UseScenario("b-ok");
    ASSERT_FALSE(assigned.LalngToString(22.5, 113.9).isEmpty());
    UseScenario("g-ok");
    assigned = place;
    same(assigned);
  }
}

TEST_F(GeoPlace, SwitchingBackToALanguageKnowsItsPlaces) {
  TestPlace place;
  ASSERT_TRUE(place.Init());
  const QString english = place.LalngToString(35.0, 139.0);
  ASSERT_FALSE(english.isEmpty());
  const int before = Count("g-ok");
  place.SwitchLanguage(L"German");
  EXPECT_EQ(place.GetTableName(), "GEOName_de");
  EXPECT_EQ(place.GetCache().GetCount(), 0);
  EXPECT_FALSE(place.LalngToString(35.0, 139.0).isEmpty());  // asked again, in German
  EXPECT_EQ(Count("g-ok"), before + 1);
  EXPECT_TRUE(geotest::LastRequest("g-ok").contains("language=de&"));

  place.SwitchLanguage(L"English");
  EXPECT_EQ(place.LalngToString(35.0, 139.0), english);
  EXPECT_EQ(Count("g-ok"), before + 1);
  const QJsonObject db = ReadDb(DbFile());
  ASSERT_EQ(Rows(db, "GEOName_en").size(), 1);
  EXPECT_EQ(Rows(db, "GEOName_en").at(0)[1].toInt(), 1);
  EXPECT_EQ(Rows(db, "GEOName_de").size(), 1);
}

TEST_F(GeoPlace, KnownPlacesAreWalkedMostUsedFirstAndUpdatedByTheirRow) {
  // A table as an earlier run leaves it: row ids with gaps.
  ReadDb(DbFile(),
         "create table GEOName_en (ref integer,latitude real,longitude real,Name nvarchar(128));"
         "insert into GEOName_en (rowid, ref, latitude, longitude, Name) values"
         " (4, 5, 30.0, 100.0, 'Used'), (9, 0, 30.01, 100.0, 'Fresh'),"
         " (12, 2, 35.0, 100.0, 'Far'), (20, 1, 45.0, 10.0, 'Twin A'), (21, 1, 45.001, 10.0, 'Twin "
         "B');");
  TestPlace place;
  ASSERT_TRUE(place.Init());
  EXPECT_EQ(place.GetCache().GetCount(), 5);
  const int before = Count("g-ok");
  EXPECT_EQ(place.LalngToString(30.01, 100.0), "Used");  // both in reach: the most used
  EXPECT_EQ(place.LalngToString(35.0, 100.0), "Far");
  EXPECT_EQ(place.LalngToString(45.0005, 10.0), "Twin B");  // equal use: the later one
  EXPECT_EQ(Count("g-ok"), before);
  // A place learnt now has key 0 and comes before the loaded places with key 0.
  EXPECT_EQ(place.LalngToString(30.09, 100.0), "Place 30.090000,100.000000");
  EXPECT_EQ(place.LalngToString(30.05, 100.0), "Place 30.090000,100.000000");  // Fresh as near
  EXPECT_EQ(Count("g-ok"), before + 1);
  const QJsonArray rows = Rows(ReadDb(DbFile()), "GEOName_en");
  ASSERT_EQ(rows.size(), 6);
  const int refs[][2] = {{4, 6}, {9, 0}, {12, 3}, {20, 1}, {21, 2}, {22, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rows[i][0].toInt(), refs[i][0]);
    EXPECT_EQ(rows[i][1].toInt(), refs[i][1]) << "row " << refs[i][0];
  }
}

TEST_F(GeoPlace, AUseCountAtItsLimitStaysThere) {
  // Counts as large as a count can be, and one larger than an int that another program wrote.
  ReadDb(DbFile(),
         "create table GEOName_en (ref integer,latitude real,longitude real,Name nvarchar(128));"
         "insert into GEOName_en (rowid, ref, latitude, longitude, Name) values"
         " (1, 2147483647, 30.0, 100.0, 'Busy'), (2, 4294967296, 40.0, 100.0, 'Busier');");
  TestPlace place;
  ASSERT_TRUE(place.Init());
  EXPECT_EQ(place.LalngToString(30.0, 100.0), "Busy");
  EXPECT_EQ(place.LalngToString(40.0, 100.0), "Busier");
  int places = 0;
  for (const auto& node : place.GetCache()) {
    EXPECT_EQ(node.value.ref, INT32_MAX) << node.value.name.toStdString();
    ++places;
  }
  EXPECT_EQ(places, 2);
  const QJsonArray rows = Rows(ReadDb(DbFile()), "GEOName_en");
  ASSERT_EQ(rows.size(), 2);
  for (const QJsonValue& row : rows) EXPECT_EQ(row[1].toDouble(), 2147483647.0);
}

TEST(GeoPlaceStore, TableNamesAreTheLanguageTablesOnly) {
  struct Row {
    const char* name;
    bool valid;
  } rows[] = {{"GEOName_en", true},   {"GEOName_", true},      {"GEOName_EN", false},
              {"GEOName_e", false},   {"GEOName_eng", false},  {"geoname_en", false},
              {"GEOName_e\"", false}, {"GEOName_en\n", false}, {"", false}};
  for (const Row& r : rows)
    EXPECT_EQ(jxgeo::GeoPlaceStore::IsValidTableName(r.name), r.valid) << r.name;
}

TEST(GeoPlaceGlobal, TheProcessWideObjectStartsUninitialised) {
  EXPECT_FALSE(gGeoPlace.IsInitialized());
  EXPECT_EQ(gGeoPlace.GetTableName(), "GEOName_");
}

}  // namespace
