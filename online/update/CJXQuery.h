#pragma once
// The new-version check and the usage-statistics requests of a host.
//
// The host fills one ST_JXQueryConfig and hands it to Init. A check fetches the version file
// (INI text, at most 4096 bytes) from the update server on a thread the object owns, keeps
// what it says in the object and in the registry, and tells the host's main window with a
// posted event: JXQUERY_EVENT_VERSION_READ when version information is ready,
// JXQUERY_EVENT_CHECK_FAILED when a check that the user asked for could not read it.
#include <QEvent>

#include <atomic>
#include <cstdint>
#include <thread>

#include "CCfg.h"
#include "PlatformTypes.h"
#include "TString.h"
#include "jxcore_export.h"

// The two window messages, posted to the window of CJXQuery::SetMainWnd as plain QEvents of
// these types (both in Qt's user range; the numbers are the messages' own).
constexpr QEvent::Type JXQUERY_EVENT_VERSION_READ = static_cast<QEvent::Type>(0x1370);
constexpr QEvent::Type JXQUERY_EVENT_CHECK_FAILED = static_cast<QEvent::Type>(0x1373);

// One row of the server-dates table: a name and its date (yyyymmdd). A row whose name is null
// ends the table.
struct ST_SrvLatestUpdate {
  const wchar_t* szName;
  int32_t nDate;
};

// Filled and owned by the host; it must outlive the CJXQuery that uses it.
struct ST_JXQueryConfig {
  const wchar_t* szAppName;       // display name: shown translated, sent as "App="
  const wchar_t* szCurVersion;    // dotted version: compared, sent as "ver="
  const char* szServerRoot;       // the update server's root address, ending in "/"
  const char* szVersionFile;      // relative to the root (or to the program's folder)
  const char* szVersionFileCN;    // instead, when the language name contains "Chinese"
  const wchar_t* szRegAppName;    // key path below "HKCU\Software\" of the object's settings
  const wchar_t* szDailyUseStat;  // default addresses of the statistics requests
  const wchar_t* szMonthUseStat;
  const wchar_t* szFirstUseStat;
  int32_t nQueryPeriod;                  // default hours between two start-up checks
  ST_SrvLatestUpdate* pSrvLatestUpdate;  // may be null; dates are updated in place
  // The maker's pages that the update dialog offers (http or https; null: no button).
  const wchar_t* szHomePage;      // the web site ("the product name and version" link)
  const wchar_t* szDownloadPage;  // the download page ("Download from site")
};

// The settings and results of a CJXQuery: plain values that a copy takes member by member.
struct CJXQueryFields {
  CCfg m_Cfg;  // rooted at "HKCU\Software\" plus the registry application name
  ST_JXQueryConfig* m_pConfig = nullptr;
  HWND m_hMainWnd;
  int32_t m_nQueryPeriod = 0;
  // Test switches (section UpdateTest): read the version file from the program's folder;
  // check at every start and take every version as newer; send the statistics at every call.
  bool m_bUseLocalFile = false;
  bool m_bStartupUpdate = false;
  bool m_bStartupStatistics = false;
  TString<wchar_t, 8> m_strUpdateLog;
  TString<wchar_t, 8> m_strMonthUseStat;
  TString<wchar_t, 8> m_strDailyUseStat;
  TString<wchar_t, 8> m_strFirstUseStat;
  wchar_t m_szLatestVersion[256] = {};
  wchar_t m_szLatestURL[512] = {};    // kept for the host
  wchar_t m_szLatestEXE[512] = {};    // the new setup (HTTP, torrent, magnet) or a web page
  wchar_t m_szLatestInfo[2048] = {};  // "|" stands for a line break
  // SHA-256 of the new setup as the version file publishes it (hex); empty when it does not.
  wchar_t m_szLatestSHA256[128] = {};
};

class JXCORE_EXPORT CJXQuery : public CJXQueryFields {
 public:
  CJXQuery();
  // Copies the settings and results; a copy has no check running. Neither copy nor assign
  // while a check runs on the source.
  CJXQuery(const CJXQuery& other);
  CJXQuery& operator=(const CJXQuery& other);
  // Stops a running check and waits for its thread.
  virtual ~CJXQuery();

  void Init(ST_JXQueryConfig* config);
  // The window that receives the two events; null: no events.
  void SetMainWnd(HWND window);
  void LoadSetting();
  void SaveSetting();

  // A check at start-up, at most once per query period; nothing without a connection.
  // A call while a check runs starts nothing (see IsChecking).
  void CheckUpdateStartup();
  // A check that the user asked for: always, and its failure is reported.
  void UserQueryLatestVersion();
  // True while a check's thread runs.
  bool IsChecking() const { return m_bChecking.load(); }

  // The check itself; runs on the check thread (a host may call it on its own thread).
  void CheckUpdate(bool startup);
  // Reads the version file into buffer (size bytes): 0 on success, else 1 or -1.
  int ReadURLFile(char* buffer, const char* file, int size);
  // True when latest is newer than current (always with the StartupUpdate test switch).
  bool CompareVersion(const wchar_t* current, const wchar_t* latest) const;
  // The server's date of the named row (ASCII case ignored), never later than today; -1
  // without a table or for an unknown name.
  int GetSrvLatestUpdate(const wchar_t* name) const;

  // The first-use, daily and monthly requests, each once per user, day and month.
  void Statistics();
  // The first-use (when first) and daily requests now, without dates or a connection test.
  void ActiveStatistics(bool first);
  // Adds the query part (ver, App, Lang) and sends the request on a thread of the library;
  // the answer is not read. Only http and https addresses are sent.
  void InvokeStatisticsURL(const wchar_t* address);

  // The update dialog: without a parent it is shown at once and this returns; over a host
  // window it runs modally. It deletes itself when it closes; this object must outlive it.
  void ShowUpdateDialog(HWND parent);

  std::atomic<bool> m_bUpdateDownloading{false};  // set by the update dialog while it downloads

  static constexpr int kVersionFileSize = 4096;

 private:
  void StartCheck(bool startup);
  void StopCheck();

  std::thread m_Check;
  std::atomic<bool> m_bChecking{false};
  std::atomic<bool> m_bStopCheck{false};  // ends the check's download
};

// Whether the machine has a network connection: an interface that is up, running and not
// loopback. The environment variable JXCORE_ONLINE set to 1 or 0 overrides the answer.
JXCORE_EXPORT bool IsInternetEnabled();
