#include "ModuleFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "CCfg.h"
#include "PathHelpers.h"
#include "private/ModuleRecord.h"

QString GetJXModPath() {
  // The temporary folder is "Temp" below the per-user data folder; modules live beside it.
  const CTempPathStr temp;
  QString folder = QString::fromWCharArray(temp.c_str());
  while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  const QString path = QFileInfo(folder).absolutePath() + QStringLiteral("/JXMod");
  if (!QFileInfo(path).isDir() && QDir().mkpath(path))
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

QString JSonURLToJXModPath(const QString& path) {
  const bool below = !path.isEmpty() && !path.contains(QLatin1Char(':'));
  return jxmod::PicturePath(path, below ? GetJXModPath() : QString());
}

bool TestFileListExist(const QString& folder, const QString& list) {
  if (list.isEmpty()) return true;
  QString files = list.left(1023);
  if (files.endsWith(QLatin1Char(';'))) files.chop(1);
  for (const QString& entry : files.split(QLatin1Char(';'))) {
    if (!jxmod::StaysInside(entry)) return false;
    QString path = folder + QLatin1Char('/') + entry;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo::exists(path)) return false;
  }
  return true;
}

namespace {

const wchar_t kSection[] = L"JXMod";

QString Setting(const wchar_t* key) {
  TString<wchar_t, 8> value;
  theCfg.GetString(value, kSection, key, L"");
  return QString::fromWCharArray(value.c_str());
}

void SetSetting(const wchar_t* key, const QString& value) {
  const std::wstring v = value.toStdWString();
  theCfg.SetString(kSection, key, v.c_str());
}

}  // namespace

void SetJXModServer(const QString& listUrl, const QString& iconUrl, const QString& queryRoot) {
  SetSetting(L"ListURL", listUrl);
  SetSetting(L"IconURL", iconUrl);
  SetSetting(L"QueryURL", queryRoot);
}

QString GetJXModListURL() { return Setting(L"ListURL"); }
QString GetJXModIconURL() { return Setting(L"IconURL"); }
QString GetJXModQueryRoot() { return Setting(L"QueryURL"); }
