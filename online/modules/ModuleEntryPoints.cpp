#include "ModuleEntryPoints.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "CMultiLanguage.h"
#include "ModuleFolder.h"
#include "MsgBox.h"
#include "QDlgJXModDL.h"
#include "private/ModuleRecord.h"

bool ShowDownloadJXModDlg(const QString& name) {
  {
    QDlgJXModDL dlg(name, nullptr);
    dlg.Show();
  }  // destroyed here: its threads are joined and its work folder deleted
  return !GetInstalledJXModPath(name).isEmpty();
}

QString GetInstalledJXModPath(const QString& name) {
  QString path = GetJXModPath() + QStringLiteral("/JXMod.json");
  if (!QFileInfo::exists(path)) path = QStringLiteral(":/res/JXMod.json");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
  if (parse.error != QJsonParseError::NoError) return QString();
  const QJsonObject root = document.object();
  if (!root.contains(QLatin1String("Modules"))) return QString();
  for (const QJsonValue& value : root.value(QLatin1String("Modules")).toArray()) {
    const QJsonObject record = value.toObject();
    if (!record.contains(QLatin1String("Name")) || jxmod::Text(record, "Name") != name) continue;
    return jxmod::ModuleState(record) == jxmod::State::Installed ? jxmod::Folder(record)
                                                                 : QString();
  }
  return QString();
}

QString QueryInstalledJXModPath(const QString& name) {
  const QString path = GetInstalledJXModPath(name);
  if (!path.isEmpty()) return path;
  const QString text =
      QStringLiteral("\"%1\" %2\r\n%3")
          .arg(name, gMultiLanguage.TranslateQ(QStringLiteral("Module is not installed !")),
               gMultiLanguage.TranslateQ(QStringLiteral("Do you want to download ?")));
  if (!ShowMsgYesNo(text, gMultiLanguage.TranslateQ(QStringLiteral("Warning")))) return QString();
  ShowDownloadJXModDlg(name);
  return GetInstalledJXModPath(name);
}
