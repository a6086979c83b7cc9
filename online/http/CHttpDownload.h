#pragma once
// Internal: never installed, not exported. A small HTTP/1.1 client on plain sockets: one GET
// per connection, redirects followed, downloads to a file (resumed with a byte range from
// "<target>.tmp") or into a caller's buffer. Stages and byte counts go to one callback; a stop flag
// raised by another thread ends a download within about 100 ms.
#include <atomic>
#include <cstdint>
#include <string>

#include <QString>

#include "Sockets.h"
#include "TString.h"

class CHttpDownload {
 public:
  // Callback: the downloader, an event number and a value; the result is ignored.
  //   101 with 201..207: a stage (request starts, connecting, request built, sent, redirect,
  //                      body follows, download ended successfully)
  //   102 with the size of the whole file
  //   103 with the bytes so far
  using Callback = bool (*)(CHttpDownload* downloader, int event, int64_t value);

  // Stages and results kept in m_nStatus besides an answer's HTTP status code.
  enum Status {
    kIdle = 300,
    kPreparing = 301,
    kConnecting = 302,
    kRequestBuilt = 303,
    kRequestSent = 304,
    kReceiving = 305,
    kCancelled = 306
  };

  // stop: the owner's stop flag, or null for the object's own.
  explicit CHttpDownload(std::atomic<bool>* stop = nullptr);
  virtual ~CHttpDownload();
  CHttpDownload(const CHttpDownload&) = delete;
  CHttpDownload& operator=(const CHttpDownload&) = delete;

  // Null restores the callback that does nothing.
  void SetCallback(Callback callback);
  // From any thread while a download runs: marks it cancelled and raises the stop flag.
  void Cancel();

  // 0: downloaded; 1: the target already holds the server's file; -1: failure or stop.
  int DownloadToFile(const wchar_t* url, const wchar_t* file);
  // The same with an ANSI URL and file name.
  int DownloadToFileA(const char* url, const char* file);

  // Fills buffer (size bytes, one kept for a terminator) with the answer's body and sets
  // *length. 0 on success, -1 on failure or stop.
  int DownloadToBuffer(const wchar_t* url, char* buffer, int64_t size, int64_t* length);
  int DownloadToBufferA(const char* url, char* buffer, int64_t size, int64_t* length);

  // The transfer rate of the last body transfer, for example "1.50M/S".
  const wchar_t* GetRateText();

  // Why the last download failed: one line of plain text in UTF-8; empty after a success.
  const std::string& GetErrorText() const { return m_strError; }

  // ---- state that owners may read, and set before a download ----
  void* m_pOwner = nullptr;
  TString<wchar_t, 8> m_strTarget;  // wide target of the last wide file download
  int32_t m_nTimeout = 10;          // seconds of one wait for the connection or for data
  int32_t m_nRetries = 1;           // further waits before a wait counts as failed
  wchar_t m_szRate[256] = {};
  uint64_t m_nStartTick = 0;  // tick counter at the start of the body transfer
  uint64_t m_nTick = 0;       // tick counter at the last received block
  int64_t m_nBytes = 0;       // body bytes received in the current transfer
  jxplatform::SocketHandle m_Socket = jxplatform::kInvalidSocket;
  std::string m_szAgent = "HttpDownload/1.00";
  std::string m_szUrl;       // the current URL; redirects rewrite it
  std::string m_szHost;      // host of the current URL
  QString m_szTmpFile;       // temporary file of a file download; empty for a buffer download
  int32_t m_nHeaderLen = 0;  // bytes of the answer's header, blank line included
  int64_t m_nContentLen = 0;
  int64_t m_nTotalSize = 0;  // size of the whole file
  int64_t m_FileTime = 0;    // Last-Modified, else the time of the answer (s since 1970 UTC)
  // Requests one download may make; -1 means the default bound (kDefaultAttempts).
  int32_t m_nAttempts = -1;
  std::atomic<bool>* m_pStop = nullptr;
  std::atomic<bool> m_Stop{false};
  bool m_bDone = false;
  std::atomic<int> m_nStatus{kIdle};
  Callback m_pfnCallback = nullptr;
  bool m_bProxy = false;
  std::string m_szProxyHost;
  uint16_t m_nProxyPort = 0;
  bool m_bAuth = false;
  std::string m_szUser;
  std::string m_szPassword;

  static constexpr int kDefaultAttempts = 5;
  static constexpr int kAttemptPauseMs = 500;  // pause before a repeated request
  static constexpr int kMaxRedirects = 10;

 private:
  enum class Answer { Whole, Partial, Failed };
  enum class BodyEnd { Complete, Stopped, Interrupted, Unwritable };
  Answer SendRequest(int64_t rangeFrom, const std::string& authHost);
  std::string BuildRequest(const std::string& path, int64_t rangeFrom,
                           const std::string& authHost) const;
  bool ParseResponseHeader(const std::string& header, int64_t rangeFrom, std::string* location);
  int DownloadFileImpl(const char* url, const QString& target);
  // Receives the accepted answer's body into the temporary file; offset: bytes already there.
  // A whole answer begins the temporary file anew, noting url and the answer's validator beside
  // it.
  BodyEnd ReceiveToFile(Answer answer, int64_t offset, const std::string& url, std::string* error);
  int Fail(const std::string& why);
  void Event(int event, int64_t value);
  bool StopRaised() const { return m_pStop->load(std::memory_order_relaxed); }
  bool PauseBeforeAttempt();
  void StartDownload(const char* url);
  void MarkTick(bool start);  // reads the tick counter into m_nTick (and m_nStartTick)

  std::string m_strError;
  std::string m_Pending;        // body bytes that arrived with the header
  std::string m_strIfRange;     // the validator sent with a range: only the same file resumes
  std::string m_strAnswerETag;  // validator fields of the last accepted answer, as sent
  std::string m_strAnswerModified;
  int64_t m_nRangeTotal = -1;   // total size from a 416's Content-Range
  uint64_t m_nTickCounter = 0;  // the millisecond counter behind m_nStartTick and m_nTick
  uint32_t m_nTickBase = 0;     // platform tick count at its last advance
};
