#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

#include "FileSystem.h"
#include "Shell.h"
#include "VersionWildcard.h"
#include "VersionWildcardDetail.h"

// The listing behind a FOLDER_FIND_RECORD: the matching entries of one folder, sorted.
struct FolderFindData {
  std::vector<jxplatform::FolderEntry> entries;
};

namespace {

inline bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

QString ToQ(const wchar_t* path) { return WidePathToQString(path); }

std::wstring ToW(const QString& s) { return s.toStdWString(); }

bool HasWildcard(const QString& s) {
  return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void CopyName(wchar_t* dst, const QString& name) {
  const std::wstring w = name.toStdWString();
  const size_t n = std::min(w.size(), static_cast<size_t>(JX_MAX_PATH - 1));
  std::wmemcpy(dst, w.data(), n);
  dst[n] = 0;
}

void FillRecord(FOLDER_FIND_RECORD& rec, const jxplatform::FolderEntry& e) {
  CopyName(rec.szName, e.name);
  uint32_t a = 0;
  if (e.isReadOnly) a |= FFA_READONLY;
  if (e.isHidden) a |= FFA_HIDDEN;
  if (e.isFolder) a |= FFA_FOLDER;
  rec.nAttrib = a;
  rec.nSize = e.size;
}

// Windows-style name pattern: "*.*" means every name, as it does there.
bool NameMatches(const std::wstring& pattern, const QString& name) {
  if (pattern.empty() || pattern == L"*" || pattern == L"*.*") return true;
  return MatchWildcardRec(pattern.c_str(), name.toStdWString().c_str(), true);
}

int32_t NothingToDo(const wchar_t*, int64_t, void*) { return 0; }

int32_t EnumFolder(const QString& folder, const QString& pattern, PFN_ENUM_FOLDER_FILE callback,
                   void* context, bool recurse, int32_t* stop, bool reportFolders,
                   const volatile uint8_t* cancel) {
  std::vector<jxplatform::FolderEntry> entries;
  if (!jxplatform::ListFolder(folder, entries)) return 0;
  std::wstring patterns = pattern.toStdWString();
  int32_t count = 0;
  for (const auto& e : entries) {
    if (cancel && *cancel) {
      *stop = 1;
      break;
    }
    const QString full = JoinPath(folder, e.name);
    const std::wstring wfull = full.toStdWString();
    // A link to a folder is reported as a folder but never entered (no walks outside the
    // tree, no endless loops).
    const bool linkedFolder = e.isLink && QFileInfo(full).isDir();
    if (e.isFolder || linkedFolder) {
      int32_t r = 0;
      if (reportFolders) {
        r = callback(wfull.c_str(), -1, context);
        if (r == 1) {
          *stop = 1;
          break;
        }
      }
      if (recurse && r == 0 && !linkedFolder) {
        count +=
            EnumFolder(full, pattern, callback, context, recurse, stop, reportFolders, nullptr);
        if (*stop == 1) break;
      }
      continue;
    }
    // Files, and links to files or to nothing.
    if (!patterns.empty() && !MatchWildcard(patterns.c_str(), wfull.c_str(), true)) continue;
    int64_t size = static_cast<int64_t>(e.size);
    if (e.isLink) {
      const QFileInfo target(full);
      size = target.isFile() ? target.size() : 0;
    }
    const int32_t r = callback(wfull.c_str(), size, context);
    if (r == 1) {
      *stop = 1;
      break;
    }
    if (r == 0) ++count;
  }
  return count;
}

bool DeleteTree(const QString& folder, bool keepTop) {
  std::vector<jxplatform::FolderEntry> entries;
  jxplatform::ListFolder(folder, entries);
  for (const auto& e : entries) {
    const QString full = JoinPath(folder, e.name);
    if (e.isFolder) {
      if (!DeleteTree(full, false)) return false;
    } else {
      QFile::remove(full);  // a link goes as a link; a file that stays shows below
    }
  }
  if (keepTop) return true;
  return jxplatform::RemoveEmptyFolder(folder);
}

}  // namespace

QString FolderPart(const QString& path) {
  int i = path.lastIndexOf(QLatin1Char('/'));
  if (i < 0) return QString();
  while (i > 0 && path[i - 1] == QLatin1Char('/')) --i;
  return i == 0 ? QStringLiteral("/") : path.left(i);
}

uint32_t GetModulePath(wchar_t* buffer, bool keepSeparator) {
  if (!buffer) return 0;
  buffer[0] = 0;
  const QString exe = jxplatform::ExecutableFilePath();
  const int sep = exe.lastIndexOf(QLatin1Char('/'));
  const QString folder = sep < 0 ? exe : exe.left(keepSeparator ? sep + 1 : sep);
  const std::wstring w = folder.toStdWString();
  if (w.size() >= static_cast<size_t>(JX_MAX_PATH)) return 0;
  std::wmemcpy(buffer, w.data(), w.size());
  buffer[w.size()] = 0;
  return static_cast<uint32_t>(w.size());
}

void GetTempPathStr(TString<wchar_t, 8>& str) {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::tempPath();
  const QString temp = base + QStringLiteral("/Temp/");
  if (!QFileInfo(temp).isDir()) {
    QDir().mkpath(temp);
    QFile::setPermissions(temp,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  str = ToW(temp).c_str();
}

const wchar_t* GetPathFileName(const wchar_t* path) {
  if (!path || !*path) return nullptr;
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; ++p)
    if (IsSep(*p)) name = p + 1;
  return name;
}

bool CreateFolder(const wchar_t* path) {
  const QString p = ToQ(path);
  if (p.isEmpty()) return false;
  return QDir().mkpath(p);
}

bool CreateFolderPath(const wchar_t* path) {
  const QString p = ToQ(path);
  if (p.isEmpty()) return false;
  if (QFileInfo(p).isDir()) return true;
  if (p.startsWith(QLatin1String("//"))) return false;  // a network path: no such thing here
  CreateFolder(path);
  return QFileInfo(p).isDir();
}

bool DeleteFolderTree(const wchar_t* path, bool keepTop) {
  QString p = ToQ(path);
  if (p.isEmpty()) return false;
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  jxplatform::FolderEntry top;
  if (jxplatform::StatNoFollow(p, top) && top.isLink) {
    // A link to a folder is not the folder: remove the link, never what it points at.
    return !keepTop && QFile::remove(p);
  }
  return DeleteTree(p, keepTop);
}

bool RemoveFile(const wchar_t* path) {
  const QString p = ToQ(path);
  return !p.isEmpty() && QFile::remove(p);
}

bool IsFolder(const wchar_t* path) {
  const QString p = ToQ(path);
  return !p.isEmpty() && QFileInfo(p).isDir();
}

bool IsFileExist(const wchar_t* path) {
  const QString p = ToQ(path);
  return !p.isEmpty() && QFileInfo::exists(p);
}

uint32_t GetFileAttrib(const wchar_t* path) {
  const QString p = ToQ(path);
  if (p.isEmpty()) return 0;
  const QFileInfo fi(p);
  uint32_t a = 0;
  if (fi.isDir()) a |= FILE_ATTR_FOLDER;
  if (fi.isSymLink()) a |= FILE_ATTR_SYMLINK;
  if (fi.isHidden()) a |= FILE_ATTR_HIDDEN;
  if (!fi.isWritable()) a |= FILE_ATTR_READONLY;
  return a;
}

int64_t GetPathSize(const wchar_t* path) {
  if (!path || !*path) return 0;
  const size_t n = wcslen(path);
  if ((n == 2 || n == 3) && path[1] == L':') {
    uint64_t total = 0;
    if (!jxplatform::VolumeSpace(QDir::homePath(), &total, nullptr)) return 0;
    return static_cast<int64_t>(total);
  }
  return QFileInfo(ToQ(path)).size();
}

// A QString path may carry "\" too.
static QDateTime LastModified(QString path) {
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(path).lastModified();
}

bool IsFileModifiedBefore(const QString& path, const QDateTime& time) {
  const QDateTime m = LastModified(path);
  return !m.isValid() || m < time;
}

bool IsFileOlderThanDays(const QString& path, int32_t days) {
  const QDateTime m = LastModified(path);
  return !m.isValid() || m.daysTo(QDateTime::currentDateTime()) >= days;
}

bool FolderFindFirst(const wchar_t* path, FOLDER_FIND_RECORD& record) {
  FolderFindClose(record);
  QString p = ToQ(path);
  if (p.isEmpty()) return false;
  QString folder = p, pattern;
  const int sep = p.lastIndexOf(QLatin1Char('/'));
  const QString name = sep < 0 ? p : p.mid(sep + 1);
  if (HasWildcard(name) || !QFileInfo(p).isDir()) {
    // "folder/pattern", or one named entry.
    folder = sep < 0 ? QStringLiteral(".") : FolderPart(p);
    pattern = name;
  }
  auto data = std::make_unique<FolderFindData>();
  std::vector<jxplatform::FolderEntry> all;
  if (!jxplatform::ListFolder(folder, all)) return false;
  const std::wstring wpattern = pattern.toStdWString();
  for (auto& e : all) {
    if (!NameMatches(wpattern, e.name)) continue;
    // A link to a folder is listed as the folder it names.
    if (e.isLink && QFileInfo(JoinPath(folder, e.name)).isDir()) e.isFolder = true;
    data->entries.push_back(std::move(e));
  }
  if (data->entries.empty()) return false;
  record.pFindData = data.release();
  record.hFind = 1;
  FillRecord(record, record.pFindData->entries[0]);
  return true;
}

bool FolderFindNext(FOLDER_FIND_RECORD& record) {
  if (!record.pFindData) return false;
  const auto& entries = record.pFindData->entries;
  if (record.hFind < 0 || static_cast<size_t>(record.hFind) >= entries.size()) return false;
  FillRecord(record, entries[static_cast<size_t>(record.hFind)]);
  ++record.hFind;
  return true;
}

FOLDER_FIND_RECORD::~FOLDER_FIND_RECORD() { delete pFindData; }

bool FolderFindClose(FOLDER_FIND_RECORD& record) {
  delete record.pFindData;
  record.pFindData = nullptr;
  record.hFind = 0;
  return true;
}

int32_t EnumFolderFiles(const wchar_t* path, PFN_ENUM_FOLDER_FILE callback, void* context,
                        bool recurse, int32_t* stop, bool reportFolders,
                        const volatile uint8_t* cancel) {
  const QString p = ToQ(path);
  if (p.isEmpty()) return 0;
  int32_t localStop = 0;
  if (!stop) stop = &localStop;
  if (!callback) callback = NothingToDo;
  const int sep = p.lastIndexOf(QLatin1Char('/'));
  const QString name = sep < 0 ? p : p.mid(sep + 1);
  QString folder = p, pattern;
  if (HasWildcard(name)) {
    pattern = name;
    folder = sep < 0 ? QStringLiteral(".") : FolderPart(p);
    if (pattern.endsWith(QLatin1Char(';'))) pattern.chop(1);
  } else {
    jxplatform::FolderEntry e;
    if (!jxplatform::StatNoFollow(p, e)) return 0;
    // The path the caller names is scanned even through a link (a linked Documents folder);
    // links met inside are never entered.
    if (!e.isFolder && !(e.isLink && QFileInfo(p).isDir())) {
      const std::wstring w = p.toStdWString();
      return callback(w.c_str(), GetPathSize(w.c_str()), context) == 0 ? 1 : 0;
    }
  }
  return EnumFolder(folder, pattern, callback, context, recurse, stop, reportFolders, cancel);
}

bool GetFolderFirstFile(TString<wchar_t, 8>& str) {
  FOLDER_FIND_RECORD rec;
  const bool found = FolderFindFirst(str.c_str(), rec);
  QString answer;
  if (found) answer = JoinPath(FolderPart(ToQ(str.c_str())), QString::fromWCharArray(rec.szName));
  FolderFindClose(rec);
  if (!found) return false;
  str = ToW(answer).c_str();
  return true;
}

wchar_t GetMaxFreeSpaceDrive() { return L'C'; }

bool ShellOpenAndWait(const wchar_t* file, const wchar_t* params, const wchar_t* workFolder,
                      bool wait, bool hidden, bool elevated) {
  const QString f = ToQ(file);
  if (f.isEmpty()) return false;
  QString dir = ToQ(workFolder);
  if (dir.isEmpty()) dir = FolderPart(f);
  return jxplatform::ShellStart(f, params ? QString::fromWCharArray(params) : QString(), dir, wait);
}

CModulePathStr::CModulePathStr() {
  wchar_t buf[JX_MAX_PATH];
  if (GetModulePath(buf, true) > 0) TString::operator=(static_cast<const wchar_t*>(buf));
}

CTempPathStr::CTempPathStr() { GetTempPathStr(*this); }
