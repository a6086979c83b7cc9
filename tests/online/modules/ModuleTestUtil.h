#pragma once
// Shared pieces of the module tests: a case folder on the test servers (nginx on 127.0.0.1
// serves the list, icons, packages and torrents below www/jxmod/CASE; the python server on
// 127.0.0.2 answers the module query from www/jxmod/CASE/query/NAME.txt), zips written with
// python's zipfile, waiting for conditions, and listings of a folder tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <ostream>

#include "ModuleFolder.h"
#include "PathHelpers.h"
#include "TestSupport.h"
#include "tests/online/http/HttpTestServers.h"

// Failure messages show texts, not bytes (found by argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace modtest {

// Processes events until done() holds or timeoutMs has passed; returns done().
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents();
  }
  return done();
}

// Writes a zip with python's zipfile (see makezip.py for the entry forms).
inline bool MakeZip(const QString& out, const QStringList& entries) {
  QDir().mkpath(QFileInfo(out).absolutePath());
  return jxtest::RunProgram(
             QStringLiteral("python3"),
             QStringList{QStringLiteral(JXTEST_SOURCE_DIR "/online/modules/makezip.py"), out} +
                 entries) == 0;
}

inline bool WriteText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return httptest::WriteAll(path, text);
}

inline QByteArray ListJson(const QJsonArray& modules, const QString& lastUpdate = QString()) {
  QJsonObject root;
  if (!lastUpdate.isNull()) root.insert(QStringLiteral("LastUpdate"), lastUpdate);
  root.insert(QStringLiteral("Modules"), modules);
  return QJsonDocument(root).toJson();
}

// Empties the module folder (the test program's own, below its isolated data folder).
inline void ClearModuleFolder() { DeleteFolderTree(GetJXModPath().toStdWString().c_str(), true); }

inline void SetModified(const QString& path, const QDateTime& time) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// Every path below root (folders end in "/") with the size of files, links shown with their
// target; what is below skip is left out.
inline QStringList Tree(const QString& root, const QString& skip = QString()) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!skip.isEmpty() && (path == skip || path.startsWith(skip + '/'))) continue;
    const QFileInfo fi = it.fileInfo();
    const QString rel = path.mid(root.size());
    if (fi.isSymLink())
      out << rel + " -> " + fi.symLinkTarget();
    else if (fi.isDir())
      out << rel + "/";
    else
      out << rel + " " + QString::number(fi.size());
  }
  out.sort();
  return out;
}

// One folder of the test servers for one test: www/jxmod/<word>-<pid>-<n>.
class ServerCase {
 public:
  explicit ServerCase(const QString& word) {
    static int counter = 0;
    m_Name =
        QStringLiteral("%1-%2-%3").arg(word).arg(QCoreApplication::applicationPid()).arg(++counter);
    QDir(Dir()).removeRecursively();
    QDir().mkpath(Dir());
  }
  QString Dir() const { return httptest::WwwFile(QStringLiteral("jxmod/") + m_Name); }
  QString Uri(const QString& rel) const { return "/jxmod/" + m_Name + "/" + rel; }
  QString Url(const QString& rel) const { return "http://127.0.0.1" + Uri(rel); }
  QString ListUri() const { return Uri("JXMod/JXMod.json"); }
  QString IconUri() const { return Uri("JXMod/Icon.zip"); }
  // The three addresses of this case, with the query root on the python server.
  void Use() const {
    SetJXModServer(Url("JXMod/JXMod.json"), Url("JXMod/Icon.zip"),
                   "http://127.0.0.2/jxmod/" + m_Name + "/");
  }
  bool WriteList(const QByteArray& json) const {
    return WriteText(Dir() + "/JXMod/JXMod.json", json);
  }
  bool WriteIcons(const QStringList& entries) const {
    return MakeZip(Dir() + "/JXMod/Icon.zip", entries);
  }
  // The module query for name answers text.
  bool Answer(const QString& name, const QByteArray& text) const {
    return WriteText(Dir() + "/query/" + name + ".txt", text);
  }
  // The requests nginx logged for uri: once the count expected is there (nginx writes a
  // line after it has answered), a moment more shows any request beyond it.
  int Hits(const QString& uri, int expected) const {
    httptest::AccessLogFor(uri, false, expected);
    WaitFor([] { return false; }, 300);
    return httptest::AccessLogFor(uri, false, 0).size();
  }
  // The module queries that reached the python server, as requested (with their query).
  QStringList Queries() const {
    QStringList out;
    for (const QString& line :
         QString::fromLatin1(httptest::ReadAll(httptest::ServerDir() + "/misbehave.log"))
             .split('\n'))
      if (line.startsWith("/jxmod/" + m_Name + "/JXMod")) out << line.section(' ', 0, 0);
    return out;
  }
  QString Name() const { return m_Name; }

 private:
  QString m_Name;
};

}  // namespace modtest
