#include "CJXModList.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonParseError>

#include "CCfg.h"
#include "CJXCore.h"
#include "ModuleFolder.h"
#include "PathHelpers.h"
#include "Unzip.h"
#include "VersionWildcard.h"
#include "VersionWildcardDetail.h"
#include "private/DownloadStopper.h"
#include "private/ModuleRecord.h"

namespace {

std::wstring W(const QString& s) { return s.toStdWString(); }

// Linux keeps a folder's time when files in it are overwritten: adding and removing an entry
// renews it, so that the icons count as fresh after every unpack.
void RenewFolderTime(const QString& folder) {
  const QString marker = folder + QStringLiteral("/.renewed");
  QFile f(marker);
  if (f.open(QIODevice::WriteOnly)) f.close();
  QFile::remove(marker);
}

}  // namespace

bool TestModuleTypeVer(const QJsonObject& record) {
  if (record.contains(QLatin1String("Type"))) {
    const QString type = jxmod::Text(record, "Type");
    if (type.compare(QLatin1String("VIP"), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("Test"), Qt::CaseInsensitive) == 0)
      return false;
  }
  if (!record.contains(QLatin1String("ReqVer"))) return true;
  return gJXCore.IsThisVerGreaterThan(W(jxmod::Text(record, "ReqVer")).c_str());
}

CJXModList::CJXModList(QObject* parent) : QObject(parent), m_pStopper(new DownloadStopper) {}

CJXModList::~CJXModList() = default;

void CJXModList::Stop() { m_pStopper->Stop(); }

void CJXModList::Resume() { m_pStopper->Lower(); }

QVector<QJsonObject> CJXModList::Records() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Records;
}

bool CJXModList::Download(const QString& url, const QString& file, int timeLimitMs,
                          QString* error) {
  if (url.isEmpty()) {
    *error = QStringLiteral("No module server address is set");
    return false;
  }
  return m_pStopper->Download(url, file, timeLimitMs, error);
}

void CJXModList::Update(bool forced) {
  emit SignalClearModulesList();
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Records.clear();
  }
  const QString list = GetJXModPath() + QStringLiteral("/JXMod.json");
  bool download = forced || IsFileOlderThanDays(list, kListMaxAgeDays);
  for (bool firstParse = true;; firstParse = false) {
    if (download) {
      QString error;
      if (!Download(GetJXModListURL(), list, kListTimeLimitMs, &error)) {
        if (m_pStopper->Stopped()) return;  // the owner is going away
        emit SignalShowMsg(error);
      }
    }
    if (!QFileInfo::exists(list)) {
      qDebug() << "Error";
      return;
    }
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly)) {
      qDebug() << "could't open json";
      return;
    }
    QJsonParseError parse;
    m_Document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error == QJsonParseError::NoError) {
      Load(m_Document);
      return;
    }
    if (!firstParse) {
      qDebug() << "json parse error!";
      return;
    }
    emit SignalShowMsg(QStringLiteral("Error: Fail to parse JXMod.json in locate!"));
    download = true;
  }
}

bool CJXModList::Load(const QJsonDocument& document) {
  const QString icons = GetJXModPath() + QStringLiteral("/Icon");
  const QString archive = icons + QStringLiteral(".zip");
  const QJsonObject root = document.object();

  bool fetch = !QFileInfo(icons).isDir();
  if (!fetch) {
    const QDate date = QDate::fromString(root.value(QLatin1String("LastUpdate")).toString(),
                                         QStringLiteral("yyyy-MM-dd"));
    fetch = date.isValid() && IsFileModifiedBefore(icons, QDateTime(date, QTime(0, 0)));
  }
  if (fetch) {
    QString error;
    if (Download(GetJXModIconURL(), archive, kIconTimeLimitMs, &error)) {
      if (UnzipToFolder(W(archive).c_str(), W(icons).c_str()))
        RenewFolderTime(icons);
      else
        emit SignalIconArchiveBroken();
    }
  }

  TString<wchar_t, 8> appName;
  theCfg.GetAppName(appName);
  QVector<QJsonObject> records;
  for (const QJsonValue& value : root.value(QLatin1String("Modules")).toArray()) {
    const QJsonObject record = value.toObject();
    if (!TestModuleTypeVer(record)) continue;
    if (record.contains(QLatin1String("AppName")) &&
        !MatchWildcard(W(jxmod::Text(record, "AppName")).c_str(), appName.c_str(), true))
      continue;
    records.append(record);
  }
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Records.swap(records);
  emit SignalShowModulesList();
  return true;
}
