#pragma once
// Reading one record of the module list, and the path rules for everything in it. The list,
// the query answer and the packages come from a server: every name that becomes a path must be
// a relative path that stays inside its folder.
#include <QJsonObject>
#include <QString>

#include "ModuleFolder.h"

namespace jxmod {

// The text of a record's key (a value of another type reads as empty).
inline QString Text(const QJsonObject& record, const char* key) {
  return record.value(QLatin1String(key)).toString();
}

// Whether path, with "\" read as "/", stays below the folder it is joined to: not absolute, no
// drive letter, no ".." part, no control character. "" and "." name the folder itself.
bool StaysInside(const QString& path);
// path with "\" read as "/" and "." parts dropped, or a null string when it does not stay
// inside or names the folder itself.
QString SafeRelativePath(const QString& path);
// A name that can be one file in a folder: not empty, no "/" or "\", not "." or "..".
bool IsSafeFileName(const QString& name);

// The name of the record's folder below the module folder (Location, else Name), or a null
// string when it is unsafe or names one of the module folder's own entries (the list, the
// icons, the download work folders).
QString FolderName(const QJsonObject& record);
// Whether root/name, or a folder on the way to it below root, is a symbolic link: writing
// there could land outside root.
bool ReachesThroughLink(const QString& root, const QString& name);
// root ("the module folder"), "/" and FolderName; null when FolderName is. Callers that go
// over many records find the module folder once.
QString Folder(const QJsonObject& record, const QString& root = GetJXModPath());
// JSonURLToJXModPath with the module folder given.
QString PicturePath(const QString& path, const QString& root);

enum class State { Absent, Installed, Incomplete };
// Installed: the folder exists and holds every file of FileCheckList.
State ModuleState(const QJsonObject& record, const QString& root = GetJXModPath());
// The same for the record's folder as Folder gives it.
State FolderState(const QJsonObject& record, const QString& folder);

// Version in the unnamed section of folder/Mod.ini; null when there is no such file.
QString LocalVersion(const QString& folder);
// Writes folder/Mod.ini holding only Version; false when it cannot be written.
bool WriteVersionFile(const QString& folder, const QString& version);

// Why the record's names cannot be used (its first unsafe Name, Location, IconURL, TagIcon or
// FileCheckList entry), or an empty text.
QString Refusal(const QJsonObject& record);

}  // namespace jxmod
