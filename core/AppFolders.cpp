#include "AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cwchar>
#include <string>

#include "CCfg.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "PathHelpers.h"
#include "ProcessIds.h"
#include "RegistryPath.h"
#include "Ticks.h"

namespace {

constexpr int kMaxChars = JX_MAX_PATH - 1;

const wchar_t* const kOverridePaths[JX_GF_FOLDER_COUNT] = {
    L"HKCU\\Software\\Jaxtorin\\Glimmora\\UserDataFolder",
    L"HKCU\\Software\\Jaxtorin\\Glimmora\\WallpaperFolder",
    L"HKCU\\Software\\Jaxtorin\\Glimmora\\ThumbnailFolder",
    L"HKCU\\Software\\Jaxtorin\\Glimmora\\GlimmoraCacheFolder",
    nullptr,
    L"HKCU\\Software\\Jaxtorin\\GlimmoraUserData\\GlimmoraShows\\ImportDesFolder",
};

bool ValidType(GF_FOLDER_TYPE type) { return type >= 0 && type < JX_GF_FOLDER_COUNT; }

void CopyOut(wchar_t* buffer, const wchar_t* text) {
  int n = 0;
  for (; text && text[n] && n < kMaxChars; ++n) buffer[n] = text[n];
  buffer[n] = 0;
}

void CopyOut(wchar_t* buffer, const QString& text) {
  const std::wstring wide = text.toStdWString();
  CopyOut(buffer, wide.c_str());
}

void AppendOut(wchar_t* buffer, const wchar_t* text) {
  int n = static_cast<int>(std::wcslen(buffer));
  for (int i = 0; text[i] && n < kMaxChars; ++i) buffer[n++] = text[i];
  buffer[n] = 0;
}

QString DocumentsFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  QDir().mkpath(docs);
  return docs;
}

QString AppDataFolder() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QLatin1String("/.local/share");
  QDir().mkpath(data);
  return data;
}

// One path component made from a (translated) name: separators, NUL and control characters
// become "_", and "." or ".." cannot climb out of the parent.
QString SafeComponent(const QString& name) {
  QString out;
  out.reserve(name.size());
  for (QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
      out.append(QLatin1Char('_'));
    else
      out.append(c);
  }
  if (out == QLatin1String(".") || out == QLatin1String("..")) out = QStringLiteral("_");
  return out;
}

void MakeFolder(const wchar_t* path) {
  if (!IsFolder(path)) CreateFolderPath(path);
}

// The type's default into buffer, creating the folders the table says are created.
void DefaultFolder(wchar_t* buffer, GF_FOLDER_TYPE type) {
  switch (type) {
    case GF_FOLDER_USERDATA:
      GetAppSavePath(buffer);
      break;
    case GF_FOLDER_WALLPAPER:
      GetAppSavePath(buffer);
      AppendOut(buffer, L"/Wallpaper");
      MakeFolder(buffer);
      break;
    case GF_FOLDER_THUMBNAIL:
      GetAppSavePath(buffer);
      AppendOut(buffer, L"/Thumbnail");
      break;
    case GF_FOLDER_CACHE:
      GetAppSavePath(buffer);
      AppendOut(buffer, L"/Glimmora/Cache");
      MakeFolder(buffer);
      break;
    case GF_FOLDER_IMAGECACHE: {
      TString<wchar_t, 8> temp;
      GetTempPathStr(temp);
      TString<wchar_t, 8> out;
      out.Format(L"%sGlimmoraImageCache_%X", temp.c_str(), jxplatform::CurrentProcessId());
      CopyOut(buffer, out.c_str());
      break;
    }
    case GF_FOLDER_SHOWS: {
      // Windows puts it on the fixed drive with the most free space; here it goes below the
      // user's Pictures.
      QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
      if (pictures.isEmpty()) pictures = QDir::homePath();
      const QString name =
          SafeComponent(jxstr::ToQString(gMultiLanguage.TranslateString(L"Glimmora Shows")));
      CopyOut(buffer, pictures + QLatin1Char('/') + name);
      break;
    }
  }
}

}  // namespace

const wchar_t* GetGFFolderRegPath(GF_FOLDER_TYPE type) {
  return ValidType(type) ? kOverridePaths[type] : nullptr;
}

void GetAppSavePath(wchar_t* buffer) {
  QString path = DocumentsFolder() + QLatin1Char('/');
  const Qt::CaseSensitivity cs =
      gJXCore.m_AppNameTr.IsNoCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
  if (jxstr::ToQString(gJXCore.m_AppNameTr).contains(QLatin1String("Glimmora"), cs))
    path += QLatin1String("Glimmora");
  else if (!gJXCore.m_AppName.IsEmpty())
    path += SafeComponent(jxstr::ToQString(gJXCore.m_AppName));
  CopyOut(buffer, path);
  MakeFolder(buffer);
}

TString<wchar_t, 8> GetAppSavePath() {
  wchar_t buffer[JX_MAX_PATH];
  GetAppSavePath(buffer);
  return TString<wchar_t, 8>(buffer);
}

QString GetAppSavePathStrQ() {
  wchar_t buffer[JX_MAX_PATH];
  GetAppSavePath(buffer);
  return QString::fromWCharArray(buffer);
}

TString<wchar_t, 8> GetVXSavePath() {
  const QString path = DocumentsFolder() + QLatin1String("/Veltrabox");
  return TString<wchar_t, 8>(path.left(kMaxChars).toStdWString().c_str());
}

static TString<wchar_t, 8> DataSubFolder(const char* name, const wchar_t* sub) {
  QString path = AppDataFolder() + QLatin1Char('/') + QLatin1String(name);
  if (sub) path += QLatin1Char('/') + jxstr::ToQString(sub);
  return TString<wchar_t, 8>(path.left(kMaxChars).toStdWString().c_str());
}

TString<wchar_t, 8> GetModFolder(const wchar_t* sub) { return DataSubFolder("JXMod", sub); }

TString<wchar_t, 8> GetGFDataFolder(const wchar_t* sub) { return DataSubFolder("Glimmora", sub); }

void GetGFFolder(wchar_t* buffer, GF_FOLDER_TYPE type, bool defaultOnly, bool withSeparator,
                 bool create) {
  if (!buffer || !ValidType(type)) return;
  TString<wchar_t, 8>& remembered = gJXCore.m_GFFolder[type];
  if (!remembered.IsEmpty() && !defaultOnly) {
    CopyOut(buffer, remembered.c_str());
    if (create) MakeFolder(buffer);
    if (withSeparator) AppendOut(buffer, L"/");
    return;
  }
  DefaultFolder(buffer, type);
  remembered = buffer;
  if (withSeparator) AppendOut(buffer, L"/");
  if (create) MakeFolder(buffer);
}

TString<wchar_t, 8> GetGFFolder(GF_FOLDER_TYPE type, bool defaultOnly, bool withSeparator,
                                bool create) {
  wchar_t buffer[JX_MAX_PATH] = {};
  GetGFFolder(buffer, type, defaultOnly, withSeparator, create);
  return TString<wchar_t, 8>(buffer);
}

void LoadGFFolder() {
  for (int t = 0; t < JX_GF_FOLDER_COUNT; ++t) {
    if (!kOverridePaths[t]) continue;
    TString<wchar_t, 8> value;
    RegGetPathString(kOverridePaths[t], value, L"");
    gJXCore.m_GFFolder[t] = value;
  }
}

void SetGFFolder(const wchar_t* folder, GF_FOLDER_TYPE type) {
  if (!ValidType(type)) return;
  const wchar_t* regPath = kOverridePaths[type];
  TString<wchar_t, 8>& remembered = gJXCore.m_GFFolder[type];
  if (!folder && type == GF_FOLDER_IMAGECACHE) {
    remembered.Empty();
    return;
  }
  wchar_t buffer[JX_MAX_PATH] = {};
  if (folder)
    CopyOut(buffer, folder);
  else
    DefaultFolder(buffer, type);
  remembered = buffer;
  if (regPath) {
    if (!folder)
      RegDeletePathValue(regPath);
    else
      RegSetPathValue(regPath, remembered.c_str(), REG_SZ, 0);
  }
  MakeFolder(buffer);
}

void GetGFTempFileName(wchar_t* buffer, const wchar_t* ext, const wchar_t* base) {
  if (!buffer) return;
  buffer[0] = 0;
  TString<wchar_t, 8> temp;
  GetTempPathStr(temp);
  TString<wchar_t, 8> tick;
  if (!base) {
    tick.Format(L"%08X", jxplatform::TickCount32());
    base = tick.c_str();
  }
  const uint32_t tid = jxplatform::CurrentThreadId();
  const bool withExt = ext && *ext;
  // The name alone: the caller creates the file (an empty file there would make a copy to
  // the name fail). A name that is taken gets a suffix; a base too long for the path limit is
  // shortened so that the suffix, the thread id and the extension always stay whole.
  TString<wchar_t, 8> rest;
  if (withExt)
    rest.Format(L"_%X_.%s", tid, ext);
  else
    rest.Format(L"_%X_", tid);
  const int room = kMaxChars - temp.GetLength() - 1 - rest.GetLength();
  const int baseLength = static_cast<int>(std::wcslen(base));
  for (int attempt = 0; attempt < 10000; ++attempt) {
    TString<wchar_t, 8> suffix;
    if (attempt > 0) suffix.Format(L"-%d", attempt);
    if (suffix.GetLength() > room) return;  // no unique name fits
    TString<wchar_t, 8> name(temp.c_str());
    name += L"_";
    name += TString<wchar_t, 8>(base, std::min(baseLength, room - suffix.GetLength()));
    name += suffix;
    name += rest;
    const QFileInfo taken(QString::fromWCharArray(name.c_str()));
    if (taken.exists() || taken.isSymLink()) continue;
    CopyOut(buffer, name.c_str());
    return;
  }
}

TString<wchar_t, 8> GetGFTempFileName(const wchar_t* ext, const wchar_t* base) {
  wchar_t buffer[JX_MAX_PATH] = {};
  GetGFTempFileName(buffer, ext, base);
  return TString<wchar_t, 8>(buffer);
}

QString GetLastOpenFolder() { return gJXCore.m_qLastOpenFolder; }

void SetLastOpenFolder(const QString& folder) {
  if (folder == gJXCore.m_qLastOpenFolder) return;
  gJXCore.m_qLastOpenFolder = folder;
  const std::wstring wide = folder.toStdWString();
  gJXCore.m_LastOpenFolder = wide.c_str();
  theCfg.SetString(nullptr, L"LastOpenFolder", wide.c_str());
}
