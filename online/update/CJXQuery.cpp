#include "CJXQuery.h"

#include <QDate>
#include <QNetworkInterface>
#include <QString>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "CDlgUpdate.h"
#include "CHttpDownload.h"
#include "CINIFile.h"
#include "CMultiLanguage.h"
#include "PathHelpers.h"
#include "QFileLayer.h"
#include "URLVisit.h"
#include "VersionWildcard.h"
#include "private/UpdateAddress.h"
#include "private/WindowMessageRelay.h"

namespace {

constexpr int kMaxAddress = 1023;  // bytes of the version file's address

const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

// Copies text into a buffer of size characters, cut to fit.
void CopyCut(wchar_t* out, size_t size, const wchar_t* text) {
  std::wcsncpy(out, Text(text), size - 1);
  out[size - 1] = 0;
}

// Reads section/key of the INI into out (size characters); true when the key exists, and
// then out holds its value (empty for an empty value).
bool ReadKey(CINIFile& ini, const wchar_t* section, const wchar_t* key, wchar_t* out, int size) {
  wchar_t value[CINIFile::kItemLimit + 1] = {};
  if (!ini.ReadString(section, key, value, L"", CINIFile::kItemLimit + 1)) return false;
  CopyCut(out, static_cast<size_t>(size), value);
  return true;
}

bool ReadKey(CINIFile& ini, const wchar_t* section, const wchar_t* key, TString<wchar_t, 8>& out) {
  wchar_t value[CINIFile::kItemLimit + 1] = {};
  if (!ini.ReadString(section, key, value, L"", CINIFile::kItemLimit + 1)) return false;
  out = value;
  return true;
}

}  // namespace

CJXQuery::CJXQuery() = default;

CJXQuery::CJXQuery(const CJXQuery& other)
    : CJXQueryFields(other), m_bUpdateDownloading(other.m_bUpdateDownloading.load()) {}

CJXQuery& CJXQuery::operator=(const CJXQuery& other) {
  if (this != &other) {
    StopCheck();  // the check writes the fields
    CJXQueryFields::operator=(other);
    m_bUpdateDownloading = other.m_bUpdateDownloading.load();
  }
  return *this;
}

CJXQuery::~CJXQuery() { StopCheck(); }

void CJXQuery::Init(ST_JXQueryConfig* config) {
  m_pConfig = config;
  if (!config) return;
  m_Cfg.SetAppName(config->szRegAppName);
  m_nQueryPeriod = config->nQueryPeriod;
  m_strDailyUseStat = Text(config->szDailyUseStat);
  m_strMonthUseStat = Text(config->szMonthUseStat);
  m_strFirstUseStat = Text(config->szFirstUseStat);
  m_bUseLocalFile = m_Cfg.GetInt(L"UpdateTest", L"UseLocalFile", 0) != 0;
  m_bStartupUpdate = m_Cfg.GetInt(L"UpdateTest", L"StartupUpdate", 0) != 0;
  m_bStartupStatistics = m_Cfg.GetInt(L"UpdateTest", L"StartupStatistics", 0) != 0;
}

void CJXQuery::SetMainWnd(HWND window) { m_hMainWnd = window; }

void CJXQuery::LoadSetting() {
  m_nQueryPeriod = m_Cfg.GetInt(nullptr, L"QueryPeriod", m_nQueryPeriod);
  TString<wchar_t, 8> value;
  m_strDailyUseStat = m_Cfg.GetString(value, nullptr, L"DailyUseStat", m_strDailyUseStat.c_str());
  m_strMonthUseStat = m_Cfg.GetString(value, nullptr, L"MonthUseStat", m_strMonthUseStat.c_str());
  m_strFirstUseStat = m_Cfg.GetString(value, nullptr, L"FirstUseStat", m_strFirstUseStat.c_str());
  if (!m_pConfig || !m_pConfig->pSrvLatestUpdate) return;
  for (ST_SrvLatestUpdate* row = m_pConfig->pSrvLatestUpdate; row->szName; ++row)
    row->nDate = m_Cfg.GetInt(nullptr, row->szName, row->nDate);
}

void CJXQuery::SaveSetting() {
  m_Cfg.SetInt(nullptr, L"QueryPeriod", m_nQueryPeriod);
  m_Cfg.SetString(nullptr, L"DailyUseStat", m_strDailyUseStat.c_str());
  m_Cfg.SetString(nullptr, L"MonthUseStat", m_strMonthUseStat.c_str());
  m_Cfg.SetString(nullptr, L"FirstUseStat", m_strFirstUseStat.c_str());
  if (!m_pConfig || !m_pConfig->pSrvLatestUpdate) return;
  for (ST_SrvLatestUpdate* row = m_pConfig->pSrvLatestUpdate; row->szName; ++row)
    m_Cfg.SetInt(nullptr, row->szName, row->nDate);
}

void CJXQuery::CheckUpdateStartup() {
  if (m_bChecking) return;
  const int64_t now = jxupdate::Now().toSecsSinceEpoch();
  const int64_t last = m_Cfg.GetInt64(nullptr, L"LastCheckUpdate", 0);
  // The period in seconds is a 32-bit product: a period too large for it wraps.
  const int32_t period = static_cast<int32_t>(static_cast<uint32_t>(m_nQueryPeriod) * 3600u);
  // A time stamp in the future (the clock was turned back) checks at once.
  if (!m_bStartupUpdate && last > 0 && last <= now && now - last <= period) return;
  if (!IsInternetEnabled()) return;
  m_Cfg.SetInt64(nullptr, L"LastCheckUpdate", now);
  StartCheck(true);
}

void CJXQuery::UserQueryLatestVersion() {
  if (m_bChecking) return;
  StartCheck(false);
}

void CJXQuery::StartCheck(bool startup) {
  // The previous check has ended (m_bChecking is down); its thread is only collected here.
  if (m_Check.joinable()) m_Check.join();
  m_bStopCheck = false;
  m_bChecking = true;
  m_Check = std::thread([this, startup] {
    CheckUpdate(startup);
    m_bChecking = false;
  });
}

void CJXQuery::StopCheck() {
  m_bStopCheck = true;
  if (m_Check.joinable()) m_Check.join();
  m_bChecking = false;
}

void CJXQuery::CheckUpdate(bool startup) {
  if (!m_pConfig) return;
  std::vector<char> buffer(kVersionFileSize, 0);
  const wchar_t* language = gMultiLanguage.GetLanguageName(false);
  const bool chinese = language && std::wcsstr(language, L"Chinese");
  const char* file = chinese ? m_pConfig->szVersionFileCN : m_pConfig->szVersionFile;
  if (ReadURLFile(buffer.data(), file, kVersionFileSize) != 0) {
    if (!startup && !m_bStopCheck)
      jxupdate::PostWindowMessage(m_hMainWnd, JXQUERY_EVENT_CHECK_FAILED);
    return;
  }
  if (m_bStopCheck) return;

  CINIFile ini;
  ini.LoadFromBuffer(buffer.data(), static_cast<int64_t>(strnlen(buffer.data(), buffer.size())));
  decltype(m_szLatestVersion) latest = {};
  if (!ReadKey(ini, L"Update", L"LatestVersion", latest, static_cast<int>(std::size(latest))))
    return;
  std::wmemcpy(m_szLatestVersion, latest, std::size(latest));

  m_nQueryPeriod = ini.ReadInt(L"Update", L"QueryPeriod", m_nQueryPeriod);
  ReadKey(ini, L"URL", L"DailyUseStat", m_strDailyUseStat);
  ReadKey(ini, L"URL", L"MonthUseStat", m_strMonthUseStat);
  ReadKey(ini, L"URL", L"FirstUseStat", m_strFirstUseStat);
  ReadKey(ini, L"URL", L"UpdateLog", m_strUpdateLog);
  if (m_pConfig->pSrvLatestUpdate)
    for (ST_SrvLatestUpdate* row = m_pConfig->pSrvLatestUpdate; row->szName; ++row)
      row->nDate = ini.ReadInt(L"SrvLatestUpdate", row->szName, row->nDate);
  SaveSetting();

  if (startup && !m_bStartupUpdate && !CompareVerStr(m_pConfig->szCurVersion, m_szLatestVersion))
    return;
  const struct {
    const wchar_t* key;
    wchar_t* out;
    int size;
  } texts[] = {
      {L"LatestURL", m_szLatestURL, static_cast<int>(std::size(m_szLatestURL))},
      {L"LatestEXE", m_szLatestEXE, static_cast<int>(std::size(m_szLatestEXE))},
      {L"LatestInfo", m_szLatestInfo, static_cast<int>(std::size(m_szLatestInfo))},
      {L"LatestSHA256", m_szLatestSHA256, static_cast<int>(std::size(m_szLatestSHA256))},
  };
  for (const auto& t : texts)
    if (!ReadKey(ini, L"URL", t.key, t.out, t.size)) t.out[0] = 0;
  if (!m_bStopCheck) jxupdate::PostWindowMessage(m_hMainWnd, JXQUERY_EVENT_VERSION_READ);
}

int CJXQuery::ReadURLFile(char* buffer, const char* file, int size) {
  if (!buffer || size <= 0) return -1;
  const std::string name = file ? file : "";
  if (m_bUseLocalFile) {
    wchar_t folder[JX_MAX_PATH] = {};
    GetModulePath(folder, true);
    std::wstring path = folder;
    for (unsigned char c : name) path += static_cast<wchar_t>(c);
    return ReadWholeFile(path.c_str(), buffer, size) > 0 ? 0 : 1;
  }
  const std::string root = m_pConfig && m_pConfig->szServerRoot ? m_pConfig->szServerRoot : "";
  const std::string address = root + name;
  if (address.size() > static_cast<size_t>(kMaxAddress)) return -1;
  CHttpDownload http(&m_bStopCheck);
  int64_t length = 0;
  return http.DownloadToBufferA(address.c_str(), buffer, size, &length) == 0 ? 0 : -1;
}

bool CJXQuery::CompareVersion(const wchar_t* current, const wchar_t* latest) const {
  return m_bStartupUpdate || CompareVerStr(current, latest);
}

int CJXQuery::GetSrvLatestUpdate(const wchar_t* name) const {
  if (!m_pConfig || !m_pConfig->pSrvLatestUpdate || !m_pConfig->pSrvLatestUpdate->szName) return -1;
  for (const ST_SrvLatestUpdate* row = m_pConfig->pSrvLatestUpdate; row->szName; ++row)
    if (jxstr::Compare(row->szName, Text(name), true) == 0)
      return std::min(row->nDate, jxupdate::TodayYMD());
  return -1;
}

void CJXQuery::Statistics() {
  if (!IsInternetEnabled()) return;
  const QDate today = jxupdate::Now().date();
  const std::wstring day = today.toString(QStringLiteral("yyyy-MM-dd")).toStdWString();
  TString<wchar_t, 8> last;
  m_Cfg.GetString(last, nullptr, L"LastDailyUse", L"");
  if (m_bStartupStatistics || last != day.c_str()) {
    m_Cfg.SetString(nullptr, L"LastDailyUse", day.c_str());
    // The first use ever; without an address there is nobody to tell.
    if (last.GetLength() == 0 && m_strFirstUseStat.GetLength() > 0)
      InvokeStatisticsURL(m_strFirstUseStat.c_str());
    if (m_strDailyUseStat.GetLength() > 0) InvokeStatisticsURL(m_strDailyUseStat.c_str());
  }
  const std::wstring month = today.toString(QStringLiteral("yyyy-MM")).toStdWString();
  TString<wchar_t, 8> lastMonth;
  m_Cfg.GetString(lastMonth, nullptr, L"LastMonthUse", L"");
  if (m_bStartupStatistics || lastMonth != month.c_str()) {
    m_Cfg.SetString(nullptr, L"LastMonthUse", month.c_str());
    if (m_strMonthUseStat.GetLength() > 0) InvokeStatisticsURL(m_strMonthUseStat.c_str());
  }
}

void CJXQuery::ActiveStatistics(bool first) {
  if (first) InvokeStatisticsURL(m_strFirstUseStat.c_str());
  if (m_strDailyUseStat.GetLength() > 0) InvokeStatisticsURL(m_strDailyUseStat.c_str());
}

void CJXQuery::InvokeStatisticsURL(const wchar_t* address) {
  QString url = QString::fromWCharArray(Text(address));
  if (url.contains(QLatin1Char('?'))) {
    if (!url.endsWith(QLatin1Char('&')) && !url.endsWith(QLatin1Char('?'))) url += QLatin1Char('&');
  } else {
    url += QLatin1Char('?');
  }
  const auto add = [&url](const wchar_t* text) {
    if (text) url += QString::fromWCharArray(text);
  };
  url += QLatin1String("ver=");
  add(m_pConfig ? m_pConfig->szCurVersion : nullptr);
  url += QLatin1String("&App=");
  add(m_pConfig ? m_pConfig->szAppName : nullptr);
  url += QLatin1String("&Lang=");
  add(gMultiLanguage.GetLanguageName(false));
  url.replace(QLatin1Char(' '), QLatin1Char('_'));
  // The address may come from the version file: nothing but a web request is made of it.
  if (!jxupdate::IsWebAddress(url)) return;
  VisitURLAsync(url.toStdWString().c_str());
}

void CJXQuery::ShowUpdateDialog(HWND parent) {
  auto* dialog = new CDlgUpdate(this, nullptr);  // deletes itself when it closes
  if (!parent) {
    dialog->show();
    return;
  }
  dialog->DoModal(parent);
}

bool IsInternetEnabled() {
  const QByteArray forced = qgetenv("JXCORE_ONLINE");
  if (forced == "1") return true;
  if (forced == "0") return false;
  const auto interfaces = QNetworkInterface::allInterfaces();
  return std::any_of(interfaces.begin(), interfaces.end(), [](const QNetworkInterface& i) {
    const auto flags = i.flags();
    return flags.testFlag(QNetworkInterface::IsUp) &&
           flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack);
  });
}
