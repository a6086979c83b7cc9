#pragma once
// Place names for photo positions. The names learnt so far are kept per language in the SQLite
// file "GeoPlace.db" in the save folder (one table "GEOName_" + the language's two-letter code);
// a position more than 5 km from every known place is asked of a reverse-geocoding service:
// the Baidu service when the language is Chinese, the Google Geocoding service otherwise.
// A separate probe asks the maker's server whether the geo service is open for the user's
// language group.
//
// A CGeoPlace is used from one thread. LalngToString and GetImagePlaceStr block that thread
// for up to 5 s per service request while a local event loop runs.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "TMap.h"
#include "TString.h"
#include "jxcore_export.h"

// The settings, in the section JX_GEO_SECTION below the host's key (theCfg, so after
// CCfg::SetAppName). None has a built-in value: a service whose address or keys are not set is
// not asked, and a probe without its address counts as failed.
inline constexpr const wchar_t* JX_GEO_SECTION = L"GeoPlace";
inline constexpr const wchar_t* JX_GEO_BAIDU_ADDRESS = L"BaiduAddress";  // "http(s)://host"
inline constexpr const wchar_t* JX_GEO_BAIDU_AK = L"BaiduAccessKey";     // sent with requests
inline constexpr const wchar_t* JX_GEO_BAIDU_SK = L"BaiduSigningKey";    // signs, never sent
inline constexpr const wchar_t* JX_GEO_GOOGLE_CN_ADDRESS = L"GoogleCNAddress";  // the one used
inline constexpr const wchar_t* JX_GEO_GOOGLE_ADDRESS = L"GoogleAddress";       // worldwide form
inline constexpr const wchar_t* JX_GEO_GOOGLE_KEY = L"GoogleApiKey";
inline constexpr const wchar_t* JX_GEO_DB_USER = L"DatabaseUser";
inline constexpr const wchar_t* JX_GEO_DB_PASSWORD = L"DatabasePassword";
inline constexpr const wchar_t* JX_GEO_PROBE_ADDRESS = L"ProbeAddress";  // "/Glimmora/..." follows

// One known place.
struct GEO_PLACE_INFO {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  QString name;
  int32_t ref = 0;    // use count
  int64_t rowId = 0;  // the row's id in the table; 0 when the place is not stored
};

namespace jxgeo {
class GeoPlaceStore;

// The fields of a CGeoPlace that a copy takes as they are, the known places entry by entry
// (an assignment empties the target's first). Its connection, its open file and its walk are
// each object's own.
struct GeoPlaceFields {
  int32_t m_nProvider = 0;  // CGeoPlace::kProviderGoogle
  QString m_strTableName;
  TString<wchar_t, 8> m_strLanguage;  // empty: not initialised
  TString<char, 8> m_strLangCode;
  TMap<int32_t, GEO_PLACE_INFO> m_Cache;
  int32_t m_nLastNetworkError = 0;
  QString m_strLastJsonError;
};
}  // namespace jxgeo

class JXCORE_EXPORT CGeoPlace : private jxgeo::GeoPlaceFields {
 public:
  enum { kProviderGoogle = 0, kProviderBaidu = 2 };
  static constexpr double kHitDistanceKm = 5.0;
  static constexpr int kRequestTimeLimitMs = 5000;
  // A service answer longer than this is no place answer (those are a few kilobytes).
  static constexpr int kMaxAnswerBytes = 256 * 1024;

  CGeoPlace();
  // A copy has every field of the original and a connection of its own to the same file, so
  // neither closes the other's.
  CGeoPlace(const CGeoPlace& other);
  CGeoPlace& operator=(const CGeoPlace& other);
  ~CGeoPlace();

  // Opens GeoPlace.db and loads the current language's table (creating it when missing). When
  // the file cannot be opened the result is false and the object stays uninitialised; names
  // still come from the service for the current language and are kept in memory only.
  bool Init();
  // Init when not initialised; true when initialised.
  bool Initialized();
  bool IsInitialized() const { return !m_strLanguage.IsEmpty(); }
  // Closes the file; the object is uninitialised again, the known places stay in memory.
  void Release();
  // Moves to the table, request language and service of `language` (an English language name;
  // Chinese when it contains "Chinese", letter case as written). An unchanged name (compared
  // exactly) does nothing; a new one replaces the known places with those of its table.
  void SwitchLanguage(const wchar_t* language);

  // The place name of a picture file: empty when its metadata cannot be read, the translated
  // "No Location Data" without a GPS position, the translated "Unknown Location" when no name
  // is found.
  TString<wchar_t, 8> GetImagePlaceStr(const wchar_t* path);
  // The name of the known place within 5 km that is used most (its use count goes up), or the
  // service's name for the position (then kept as a new place); empty when none is found.
  QString LalngToString(double latitude, double longitude);

  int32_t GetProvider() const { return m_nProvider; }
  const QString& GetTableName() const { return m_strTableName; }
  const TString<wchar_t, 8>& GetLanguageName() const { return m_strLanguage; }
  const TString<char, 8>& GetLanguageCode() const { return m_strLangCode; }
  // The QNetworkReply::NetworkError of the last service request: TimeoutError after 5 s
  // without an answer, UnknownContentError for an answer longer than kMaxAnswerBytes,
  // ProtocolUnknownError when the service is not configured.
  int32_t GetLastNetworkError() const { return m_nLastNetworkError; }
  // The parser's text for the last answer that was not JSON.
  const QString& GetLastJsonError() const { return m_strLastJsonError; }

  // The distance in kilometres on a sphere of radius 6378.137 km, rounded to four decimals.
  static double Distance(double lat1, double lng1, double lat2, double lng2);

  // The settings (JX_GEO_*): a null or empty value removes the setting.
  static bool SetSetting(const wchar_t* name, const wchar_t* value);
  static QString GetSetting(const wchar_t* name);

 protected:
  // Request addresses; empty when the service's address or keys are not set.
  QString CreateBaiduRequest(double latitude, double longitude);
  QString CreateGoogleCNRequest(double latitude, double longitude);
  QString CreateGoogleRequest(double latitude, double longitude);
  // The signature of a Baidu query: the MD5, in lower-case hexadecimal, of the query followed
  // by the signing key, in UTF-8 and percent-encoded.
  QString CalcBaiduSN(const QString& query);
  QString QueryRemoteGeoAPI(double latitude, double longitude);
  QString GetNameFromBaiduJson(const QByteArray& data);
  QString GetNameFromGoogleJson(const QByteArray& data);

  // Known places by their use count when they were learnt or loaded.
  const TMap<int32_t, GEO_PLACE_INFO>& GetCache() const { return m_Cache; }

 private:
  // One place of the walk: the largest key first, among equal keys the one added last. The
  // latitude is kept beside it, so the walk reads one flat array and looks at a place itself
  // only when it is within reach north or south.
  struct WalkEntry {
    double latitude;
    int32_t key;
    GEO_PLACE_INFO* place;
  };
  void RebuildWalk();

  // The table, request language and service of a language, without touching the file.
  void ChooseLanguage(const wchar_t* language);
  // Creates the current table when missing and loads its places in place of the known ones.
  void LoadTable();
  bool IsStoreOpen() const;
  void OpenStoreLike(const CGeoPlace& other);

  QString m_strConnectionName;                     // of this object alone
  std::vector<WalkEntry> m_Walk;                   // m_Cache in walk order
  std::unique_ptr<jxgeo::GeoPlaceStore> m_pStore;  // null while no file is open
};

// The process-wide geo-place service.
extern JXCORE_EXPORT CGeoPlace gGeoPlace;

// Starts the probe of the current language group on a thread of its own, unless that group's
// probe has been started in this process. The group is open when the maker's server answers
// "yes" (letter case ignored); a failed or timed-out probe closes it.
JXCORE_EXPORT void GEOPlaceSrvRequest();
// The open flag of the current language group: true until a probe says otherwise.
JXCORE_EXPORT bool IsGEOPlaceSrvOpened();
