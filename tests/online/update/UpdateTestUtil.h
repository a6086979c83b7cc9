#pragma once
// Shared pieces of the version-check and update-dialog tests: a folder of the test servers'
// update/ tree for one test's files, a host configuration that keeps its strings alive, a
// window that counts the check's events, and bounded waits that keep the event loop going.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <string>
#include <vector>

#include "CJXQuery.h"
#include "TestSupport.h"
#include "tests/online/http/HttpTestServers.h"

namespace updatetest {

// A folder of its own below the servers' update/cases/ (unique to this run), for the version
// files and setups one test serves.
class ServerCase {
 public:
  ServerCase() {
    static int counter = 0;
    m_Name = QStringLiteral("c%1x%2x%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QDateTime::currentMSecsSinceEpoch())
                 .arg(++counter);
    QDir().mkpath(Dir());
  }
  QString Dir() const { return httptest::WwwFile("update/cases/" + m_Name); }
  // The path as requested (and logged), and its address.
  QString Path(const QString& file) const { return "/update/cases/" + m_Name + "/" + file; }
  QString Url(const QString& file) const { return "http://127.0.0.1" + Path(file); }
  // Writes the lines with CR LF ends.
  void Write(const QString& file, const QStringList& lines) const {
    ASSERT_TRUE(httptest::WriteAll(Dir() + "/" + file, (lines.join("\r\n") + "\r\n").toLatin1()));
  }
  void WriteBytes(const QString& file, const QByteArray& data) const {
    ASSERT_TRUE(httptest::WriteAll(Dir() + "/" + file, data));
  }
  // Requests of the file in the access log; waits (bounded) until there are atLeast.
  int Hits(const QString& file, int atLeast = 0) const {
    return httptest::AccessLogFor(Path(file), false, atLeast).size();
  }

 private:
  QString m_Name;
};

// A host's configuration whose strings live as long as it does.
struct HostConfig {
  std::wstring app = L"My App";
  std::wstring version = L"5.2.0";
  std::wstring reg;
  std::string root = "http://127.0.0.1/";
  std::string file = "Version.ini";
  std::string fileCN = "VersionCN.ini";
  std::wstring daily, month, first, home, download;
  int period = 24;
  std::vector<std::wstring> rowNames;
  std::vector<ST_SrvLatestUpdate> rows;
  ST_JXQueryConfig config{};

  HostConfig() {
    static int counter = 0;
    reg = L"Jaxtorin\\UpdateTest" + std::to_wstring(++counter);
  }
  // The version files' paths relative to the root of a case folder.
  void ServeFrom(const ServerCase& c) {
    root = "http://127.0.0.1" + c.Path(QString()).toStdString();
  }
  ST_JXQueryConfig* Make() {
    rows.clear();
    for (const std::wstring& n : rowNames) rows.push_back({n.c_str(), 20000101});
    rows.push_back({nullptr, 0});
    const auto opt = [](const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); };
    config =
        ST_JXQueryConfig{app.c_str(), version.c_str(), root.c_str(), file.c_str(), fileCN.c_str(),
                         reg.c_str(), opt(daily),      opt(month),   opt(first),   period,
                         rows.data(), opt(home),       opt(download)};
    return &config;
  }
};

// A real widget that counts the two events of the check.
class MessageWindow : public QWidget {
 public:
  int read = 0;
  int failed = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == JXQUERY_EVENT_VERSION_READ) ++read;
    if (e->type() == JXQUERY_EVENT_CHECK_FAILED) ++failed;
    return QWidget::event(e);
  }
};

// Keeps the event loop going for ms, so relayed and posted events arrive.
inline void Settle(int ms = 300) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

// Waits for the query's check to end, then lets its event through.
inline bool WaitChecked(const CJXQuery& query) {
  const bool ended = jxtest::WaitUntil([&] { return !query.IsChecking(); });
  Settle();
  return ended;
}

}  // namespace updatetest
