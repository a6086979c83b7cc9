#include "CGeoPlace.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cwchar>

#include "AppFolders.h"
#include "CCfg.h"
#include "CMultiLanguage.h"
#include "CVXImage.h"
#include "LangCodes.h"
#include "private/GeoPlaceStore.h"
#include "MD5.h"

namespace {

constexpr wchar_t kChinese[] = L"Chinese";
constexpr double kPi = static_cast<float>(3.14159265358979323846);  // pi in single precision
constexpr double kEarthRadiusKm = 6378.137;
// Not a QString: gGeoPlace is built before this file's own static objects would be.
constexpr char kTablePrefix[] = "GEOName_";

// Every object has a connection of its own: the first one is "GEOPlace".
QString NewConnectionName() {
  static std::atomic<int> made{0};
  const int n = made.fetch_add(1) + 1;
  return n == 1 ? QStringLiteral("GEOPlace") : QStringLiteral("GEOPlace_%1").arg(n);
}

// Positions go through single precision before they are printed, six decimals, C locale.
QString Coordinate(double degrees) {
  return QString::number(static_cast<double>(static_cast<float>(degrees)), 'f', 6);
}

// A key as it goes into a query: keys are letters, digits, "-" and "_", which pass unchanged;
// anything else cannot add parameters of its own.
QString QueryValue(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The service address of a setting: http or https with a host, else empty.
QString ServiceBase(const wchar_t* setting) {
  const QString base = CGeoPlace::GetSetting(setting);
  const QUrl url(base);
  if (!url.isValid() || url.host().isEmpty()) return QString();
  if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
    return QString();
  return base;
}

}  // namespace

CGeoPlace::CGeoPlace() : m_strConnectionName(NewConnectionName()) {
  m_strTableName = QLatin1String(kTablePrefix);
  m_strLangCode = "en";
}

CGeoPlace::CGeoPlace(const CGeoPlace& other)
    : jxgeo::GeoPlaceFields(other), m_strConnectionName(NewConnectionName()) {
  RebuildWalk();
  OpenStoreLike(other);
}

CGeoPlace& CGeoPlace::operator=(const CGeoPlace& other) {
  if (this == &other) return *this;
  m_pStore.reset();
  jxgeo::GeoPlaceFields::operator=(other);
  RebuildWalk();
  OpenStoreLike(other);
  return *this;
}

CGeoPlace::~CGeoPlace() { Release(); }

void CGeoPlace::OpenStoreLike(const CGeoPlace& other) {
  if (!other.IsStoreOpen()) return;
  auto store = std::make_unique<jxgeo::GeoPlaceStore>(m_strConnectionName);
  if (store->OpenLike(*other.m_pStore)) m_pStore = std::move(store);
}

bool CGeoPlace::IsStoreOpen() const { return m_pStore && m_pStore->IsOpen(); }

bool CGeoPlace::Init() {
  Release();  // a second Init starts over
  const wchar_t* language = gMultiLanguage.GetLanguageName(false);
  const QString file =
      jxstr::ToQString(GetGFFolder(GF_FOLDER_USERDATA, false, true, true).c_str()) +
      QLatin1String("GeoPlace.db");
  auto store = std::make_unique<jxgeo::GeoPlaceStore>(m_strConnectionName);
  if (!store->Open(file, GetSetting(JX_GEO_DB_USER), GetSetting(JX_GEO_DB_PASSWORD))) {
    // Uninitialised, but the service and the request language are those of the language.
    ChooseLanguage(language);
    return false;
  }
  m_pStore = std::move(store);
  ChooseLanguage(language);
  m_strLanguage = language;
  LoadTable();
  return true;
}

bool CGeoPlace::Initialized() { return IsInitialized() || Init(); }

void CGeoPlace::Release() {
  m_pStore.reset();
  m_strLanguage.Empty();
}

void CGeoPlace::ChooseLanguage(const wchar_t* language) {
  if (!language) language = L"";
  char narrow[32];
  int n = 0;
  for (; n < 31 && language[n]; ++n) narrow[n] = static_cast<char>(language[n] & 0xFF);
  narrow[n] = 0;
  const char* code = GetLang2Str(narrow);
  m_strLangCode = code && *code ? code : "en";
  m_strTableName = QLatin1String(kTablePrefix) + QLatin1String(code ? code : "");
  m_nProvider = std::wcsstr(language, kChinese) ? kProviderBaidu : kProviderGoogle;
}

void CGeoPlace::SwitchLanguage(const wchar_t* language) {
  if (m_strLanguage == language) return;
  ChooseLanguage(language);
  m_strLanguage = language;
  LoadTable();
}

void CGeoPlace::LoadTable() {
  m_Cache.RemoveAll();
  if (IsStoreOpen() && m_pStore->EnsureTable(m_strTableName))
    for (const GEO_PLACE_INFO& place : m_pStore->Load(m_strTableName))
      m_Cache.Insert(place.ref, place);
  RebuildWalk();
}

void CGeoPlace::RebuildWalk() {
  m_Walk.clear();
  m_Walk.reserve(static_cast<size_t>(m_Cache.GetCount()));
  for (TMapNodeBase* n = m_Cache.Prev(m_Cache.head); n != m_Cache.head; n = m_Cache.Prev(n)) {
    auto* node = static_cast<TMap<int32_t, GEO_PLACE_INFO>::Node*>(n);
    m_Walk.push_back({node->value.latitude, node->key, &node->value});
  }
}

double CGeoPlace::Distance(double lat1, double lng1, double lat2, double lng2) {
  const double rLat1 = lat1 * kPi / 180.0, rLat2 = lat2 * kPi / 180.0;
  const double rLng1 = lng1 * kPi / 180.0, rLng2 = lng2 * kPi / 180.0;
  const double sLng = std::sin((rLng1 - rLng2) / 2), sLat = std::sin((rLat1 - rLat2) / 2);
  const double a = sLng * sLng * std::cos(rLat2) * std::cos(rLat1) + sLat * sLat;
  const double d = 2 * std::asin(std::sqrt(a)) * kEarthRadiusKm;
  return std::round(d * 10000) / 10000;
}

QString CGeoPlace::LalngToString(double latitude, double longitude) {
  // The distance is at least the radius times the difference of latitude in radians: a place
  // further north or south than that (with a metre to spare for the rounding) is out of reach
  // whatever its longitude, and needs no trigonometry.
  constexpr double kDegreesInReach = (kHitDistanceKm + 0.001) / kEarthRadiusKm * 180.0 / kPi;
  // No distance to a position that is not a number is more than 5 km: it would match any place.
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return QString();
  for (const WalkEntry& entry : m_Walk) {
    if (std::fabs(entry.latitude - latitude) > kDegreesInReach) continue;
    GEO_PLACE_INFO& place = *entry.place;
    if (Distance(latitude, longitude, place.latitude, place.longitude) > kHitDistanceKm) continue;
    if (place.ref < INT32_MAX) ++place.ref;  // the most used place stays the most used
    if (IsStoreOpen()) m_pStore->SetRef(m_strTableName, place.rowId, place.ref);
    return place.name;  // its key stays, and with it its place in the walk
  }

  const QString name = QueryRemoteGeoAPI(latitude, longitude);
  if (name.isEmpty()) return QString();
  GEO_PLACE_INFO place;
  place.latitude = latitude;
  place.longitude = longitude;
  place.name = name;
  if (IsStoreOpen()) place.rowId = m_pStore->Insert(m_strTableName, latitude, longitude, name);
  // Key 0: after every place with a larger key, first of those with key 0.
  GEO_PLACE_INFO* added = &m_Cache.Insert(0, place)->value;
  const auto at = std::partition_point(m_Walk.begin(), m_Walk.end(),
                                       [](const WalkEntry& e) { return e.key > 0; });
  m_Walk.insert(at, {latitude, 0, added});
  return name;
}

TString<wchar_t, 8> CGeoPlace::GetImagePlaceStr(const wchar_t* path) {
  CVXImage picture;
  if (!picture.LoadImageExif(path)) return TString<wchar_t, 8>();
  TString<wchar_t, 8> result;
  if (!picture.HasGPS()) {
    result = gMultiLanguage.TranslateString(L"No Location Data");
  } else {
    const QString name =
        LalngToString(picture.GetGPSLatitude() / 3600.0, picture.GetGPSLongitude() / 3600.0);
    if (name.isEmpty())
      result = gMultiLanguage.TranslateString(L"Unknown Location");
    else
      result = name.toStdWString().c_str();
  }
  picture.Close();
  return result;
}

QString CGeoPlace::CreateBaiduRequest(double latitude, double longitude) {
  const QString base = ServiceBase(JX_GEO_BAIDU_ADDRESS);
  const QString ak = GetSetting(JX_GEO_BAIDU_AK);
  if (base.isEmpty() || ak.isEmpty() || GetSetting(JX_GEO_BAIDU_SK).isEmpty()) return QString();
  const QString query =
      QStringLiteral("/reverse_geocoding/v3/?output=json&coordtype=wgs84ll&location=%1,%2&ak=%3")
          .arg(Coordinate(latitude), Coordinate(longitude), QueryValue(ak));
  return base + query + QLatin1String("&sn=") + CalcBaiduSN(query);
}

namespace {

QString GoogleRequest(const wchar_t* baseSetting, const TString<char, 8>& language, double latitude,
                      double longitude) {
  const QString base = ServiceBase(baseSetting);
  const QString key = CGeoPlace::GetSetting(JX_GEO_GOOGLE_KEY);
  if (base.isEmpty() || key.isEmpty()) return QString();
  return base + QStringLiteral("/maps/api/geocode/json?language=%1&latlng=%2,%3&key=%4")
                    .arg(QString::fromLatin1(language.c_str()), Coordinate(latitude),
                         Coordinate(longitude), QueryValue(key));
}

}  // namespace

QString CGeoPlace::CreateGoogleCNRequest(double latitude, double longitude) {
  return GoogleRequest(JX_GEO_GOOGLE_CN_ADDRESS, m_strLangCode, latitude, longitude);
}

QString CGeoPlace::CreateGoogleRequest(double latitude, double longitude) {
  return GoogleRequest(JX_GEO_GOOGLE_ADDRESS, m_strLangCode, latitude, longitude);
}

QString CGeoPlace::CalcBaiduSN(const QString& query) {
  const QByteArray encoded = (query + GetSetting(JX_GEO_BAIDU_SK)).toUtf8().toPercentEncoding();
  char hex[33];
  MD5HexString(encoded.constData(), static_cast<uint32_t>(encoded.size()), hex);
  return QString::fromLatin1(hex).toLower();
}

QString CGeoPlace::QueryRemoteGeoAPI(double latitude, double longitude) {
  const QString address = m_nProvider == kProviderBaidu
                              ? CreateBaiduRequest(latitude, longitude)
                              : CreateGoogleCNRequest(latitude, longitude);
  if (address.isEmpty()) {
    m_nLastNetworkError = QNetworkReply::ProtocolUnknownError;
    return QString();
  }
  QNetworkAccessManager manager;
  // Declared after the manager, so it goes first; freed on every path.
  const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(address))));
  // Qt stops reading from the socket while this much waits unread.
  reply->setReadBufferSize(kMaxAnswerBytes + 1);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QByteArray data;
  bool tooLarge = false;
  // The answer is read as it comes and given up once it is longer than any place answer.
  const auto take = [&] {
    data += reply->read(kMaxAnswerBytes + 1 - data.size());
    if (data.size() > kMaxAnswerBytes) tooLarge = true;
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
    if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxAnswerBytes) {
      tooLarge = true;
      loop.quit();
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
    take();
    if (tooLarge) loop.quit();
  });
  QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(kRequestTimeLimitMs);
  if (!reply->isFinished()) loop.exec();
  reply->disconnect(&loop);
  if (!tooLarge && reply->isFinished()) take();
  if (tooLarge || !reply->isFinished()) {
    // What came within the time is no answer to parse, nor is an answer of that size. A reply
    // that has failed ends by itself: ending it again would be a second error.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) reply->abort();
    m_nLastNetworkError =
        tooLarge ? QNetworkReply::UnknownContentError : QNetworkReply::TimeoutError;
    return QString();
  }
  m_nLastNetworkError = reply->error();
  if (reply->error() != QNetworkReply::NoError) return QString();
  return m_nProvider == kProviderBaidu ? GetNameFromBaiduJson(data) : GetNameFromGoogleJson(data);
}

namespace {

// The document's top-level object, or an empty one with the parser's text in error.
QJsonObject ParseAnswer(const QByteArray& data, QString& error) {
  QJsonParseError parsed{};
  const QJsonDocument doc = QJsonDocument::fromJson(data, &parsed);
  if (parsed.error != QJsonParseError::NoError) {
    error = parsed.errorString();
    return QJsonObject();
  }
  return doc.object();
}

}  // namespace

QString CGeoPlace::GetNameFromBaiduJson(const QByteArray& data) {
  const QJsonObject top = ParseAnswer(data, m_strLastJsonError);
  const QJsonValue status = top.value(QLatin1String("status"));
  if (!status.isDouble() || status.toDouble() != 0 || !top.contains(QLatin1String("result")))
    return QString();
  const QJsonObject result = top.value(QLatin1String("result")).toObject();
  if (result.contains(QLatin1String("addressComponent"))) {
    const QJsonObject parts = result.value(QLatin1String("addressComponent")).toObject();
    const QString province = parts.value(QLatin1String("province")).toString();
    const QString city = parts.value(QLatin1String("city")).toString();
    // A municipality is its own province: named once.
    QString text = province;
    if (city != province) text += city;
    text += parts.value(QLatin1String("district")).toString();
    if (!text.isEmpty()) return text;
  }
  return result.value(QLatin1String("formatted_address")).toString();
}

QString CGeoPlace::GetNameFromGoogleJson(const QByteArray& data) {
  const QJsonObject top = ParseAnswer(data, m_strLastJsonError);
  const QJsonValue status = top.value(QLatin1String("status"));
  const QJsonObject plusCode = top.value(QLatin1String("plus_code")).toObject();
  if (!status.isString() || status.toString() != QLatin1String("OK") ||
      !plusCode.contains(QLatin1String("compound_code")))
    return QString();
  // "P27Q+MC New York, NY, USA": the place after the code.
  const QString compound = plusCode.value(QLatin1String("compound_code")).toString();
  const int blank = compound.indexOf(QLatin1Char(' '));
  return blank < 0 ? compound : compound.mid(blank + 1);
}

bool CGeoPlace::SetSetting(const wchar_t* name, const wchar_t* value) {
  if (!name || !*name) return false;
  if (!value || !*value)
    return theCfg.DeleteValue(JX_GEO_SECTION, name) || !theCfg.IsValueExist(JX_GEO_SECTION, name);
  return theCfg.SetString(JX_GEO_SECTION, name, value);
}

QString CGeoPlace::GetSetting(const wchar_t* name) {
  if (!name || !*name) return QString();
  TString<wchar_t, 8> value;
  theCfg.GetString(value, JX_GEO_SECTION, name, L"");
  return jxstr::ToQString(value.c_str());
}
