#include "private/ModuleRecord.h"

#include <QFileInfo>
#include <QStringList>

#include "CINIFile.h"

namespace jxmod {

namespace {
QStringList Parts(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}
}  // namespace

bool StaysInside(const QString& path) {
  if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))) return false;
  if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) return false;
  for (const QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return !Parts(path).contains(QStringLiteral(".."));
}

QString SafeRelativePath(const QString& path) {
  if (!StaysInside(path)) return QString();
  QStringList kept = Parts(path);
  kept.removeAll(QStringLiteral("."));
  return kept.isEmpty() ? QString() : kept.join(QLatin1Char('/'));
}

bool IsSafeFileName(const QString& name) {
  return !name.isEmpty() && SafeRelativePath(name) == name && !name.contains(QLatin1Char('/'));
}

QString FolderName(const QJsonObject& record) {
  const QString given =
      record.contains(QLatin1String("Location")) ? Text(record, "Location") : Text(record, "Name");
  const QString name = SafeRelativePath(given);
  const QString top = name.section(QLatin1Char('/'), 0, 0);
  for (const char* own : {"JXMod.json", "Icon", "Icon.zip", "Download"})
    if (top == QLatin1String(own)) return QString();
  return name;
}

bool ReachesThroughLink(const QString& root, const QString& name) {
  QString path = root;
  for (const QString& part : Parts(name)) {
    path += QLatin1Char('/') + part;
    if (QFileInfo(path).isSymLink()) return true;
  }
  return false;
}

QString Folder(const QJsonObject& record, const QString& root) {
  const QString name = FolderName(record);
  return name.isNull() ? QString() : root + QLatin1Char('/') + name;
}

QString PicturePath(const QString& path, const QString& root) {
  if (path.isEmpty()) return QString();
  if (path.contains(QLatin1Char(':'))) return path;
  const QString relative = SafeRelativePath(path);
  return relative.isNull() ? QString() : root + QLatin1Char('/') + relative;
}

State ModuleState(const QJsonObject& record, const QString& root) {
  return FolderState(record, Folder(record, root));
}

State FolderState(const QJsonObject& record, const QString& folder) {
  if (folder.isNull() || !QFileInfo(folder).isDir()) return State::Absent;
  const QString list = Text(record, "FileCheckList");
  return list.isEmpty() || TestFileListExist(folder, list) ? State::Installed : State::Incomplete;
}

QString LocalVersion(const QString& folder) {
  CINIFile ini;
  const std::wstring path = (folder + QStringLiteral("/Mod.ini")).toStdWString();
  if (!ini.Open(path.c_str())) return QString();
  TString<wchar_t, 8> version;
  ini.GetString(version, L"", L"Version", L"");
  return QString::fromWCharArray(version.c_str());
}

bool WriteVersionFile(const QString& folder, const QString& version) {
  CINIFile ini;
  const std::wstring v = version.toStdWString();
  ini.WriteString(L"", L"Version", v.c_str());
  const std::wstring path = (folder + QStringLiteral("/Mod.ini")).toStdWString();
  return ini.Save(path.c_str());
}

QString Refusal(const QJsonObject& record) {
  auto refused = [](const char* key, const QString& value) {
    return QStringLiteral(
               "Refused %1 \"%2\" of the module list: not a safe name inside the module folder")
        .arg(QLatin1String(key), value);
  };
  // A record without a name is refused by the download itself ("Modules name is empty!").
  const QString name = Text(record, "Name");
  if (!name.isEmpty() && SafeRelativePath(name).isNull()) return refused("Name", name);
  const bool located = record.contains(QLatin1String("Location"));
  if ((located || !name.isEmpty()) && FolderName(record).isNull())
    return refused(located ? "Location" : "Name", located ? Text(record, "Location") : name);
  for (const char* key : {"IconURL", "TagIcon"}) {
    const QString v = Text(record, key);
    if (!v.isEmpty() && !v.contains(QLatin1Char(':')) && SafeRelativePath(v).isNull())
      return refused(key, v);
  }
  for (const QString& entry : Text(record, "FileCheckList").split(QLatin1Char(';'))) {
    if (!StaysInside(entry)) return refused("FileCheckList", entry);
  }
  return QString();
}

}  // namespace jxmod
