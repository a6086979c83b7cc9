#include "Registry.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jxplatform {

namespace {

constexpr int kBusyTimeoutMs = 15000;
constexpr int kSchemaVersion = 1;

// Keys exist on their own (a key may hold no values); the root key of each root is implicit.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS reg_key ("
    " root INTEGER NOT NULL,"
    " path TEXT NOT NULL COLLATE NOCASE,"
    " PRIMARY KEY (root, path)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS reg_value ("
    " root INTEGER NOT NULL,"
    " path TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY (root, path, name)) WITHOUT ROWID;";

enum Stmt {
  kKeyExists,
  kKeyInsert,
  kValueSelect,
  kValueUpsert,
  kValueDelete,
  kTreeDeleteValues,
  kTreeDeleteKeys,
  kBegin,
  kCommit,
  kRollback,
  kStmtCount
};

const char* const kStmtSql[kStmtCount] = {
    "SELECT 1 FROM reg_key WHERE root = ?1 AND path = ?2",
    "INSERT OR IGNORE INTO reg_key (root, path) VALUES (?1, ?2)",
    "SELECT type, data FROM reg_value WHERE root = ?1 AND path = ?2 AND name = ?3",
    // Writes only into an existing key; the value keeps the spelling of its first name.
    "INSERT INTO reg_value (root, path, name, type, data)"
    " SELECT ?1, ?2, ?3, ?4, ?5"
    " WHERE ?2 = '' OR EXISTS (SELECT 1 FROM reg_key WHERE root = ?1 AND path = ?2)"
    " ON CONFLICT (root, path, name) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM reg_value WHERE root = ?1 AND path = ?2 AND name = ?3",
    "DELETE FROM reg_value WHERE root = ?1 AND (path = ?2"
    " OR substr(path, 1, length(?2) + 1) = (?2 || '\\') COLLATE NOCASE)",
    "DELETE FROM reg_key WHERE root = ?1 AND (path = ?2"
    " OR substr(path, 1, length(?2) + 1) = (?2 || '\\') COLLATE NOCASE)",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Key paths are "\"-separated names. A trailing "\" is ignored; an empty name inside the
// path (a leading "\" or "\\") makes it malformed.
bool NormaliseKeyPath(const std::wstring& path, std::string* out) {
  std::wstring p = path;
  if (!p.empty() && p.back() == L'\\') p.pop_back();
  if (!p.empty()) {
    if (p.front() == L'\\' || p.find(L"\\\\") != std::wstring::npos) return false;
    if (p.find(L'\0') != std::wstring::npos) return false;
  }
  *out = ToUtf8(p);
  return true;
}

// Creates every missing folder of `dir`, each new one with mode 0700.
bool MakeFolders(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
  if (::mkdir(dir.c_str(), 0700) != 0) return errno == EEXIST;
  ::chmod(dir.c_str(), 0700);  // the umask may have taken bits away
  return true;
}

// Makes sure the file exists with mode 0600 before SQLite opens it; SQLite gives its
// -wal and -shm files the mode of the database file.
bool PrepareFile(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(file.substr(0, slash))) return false;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
  }
  return errno == EEXIST;
}

class Connection {
 public:
  ~Connection() { Close(); }

  // The connection for the current registry file, (re)opened when needed; null on failure.
  sqlite3* Get() {
    const std::string file = RegistryFilePath();
    if (m_db && file == m_file) return m_db;
    Close();
    if (file.empty() || !PrepareFile(file)) return nullptr;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!Configure(db)) {
      sqlite3_close(db);
      return nullptr;
    }
    m_db = db;
    m_file = file;
    return m_db;
  }

  sqlite3_stmt* Statement(Stmt which) {
    if (!m_stmts[which]) {
      if (sqlite3_prepare_v3(m_db, kStmtSql[which], -1, SQLITE_PREPARE_PERSISTENT, &m_stmts[which],
                             nullptr) != SQLITE_OK) {
        m_stmts[which] = nullptr;
      }
    }
    return m_stmts[which];
  }

 private:
  void Close() {
    for (sqlite3_stmt*& s : m_stmts) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_file.clear();
  }

  static int IntPragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return value;
  }

  // The journal mode after running sql: 1 WAL, 0 another mode, -1 busy (worth retrying),
  // -2 any other failure (not a database, unreadable, ...).
  static int JournalMode(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    int result = -2;
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* mode = sqlite3_column_text(s, 0);
      result = mode && std::strcmp(reinterpret_cast<const char*>(mode), "wal") == 0 ? 1 : 0;
    } else if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
      result = -1;
    }
    sqlite3_finalize(s);
    return result;
  }

  static bool Configure(sqlite3* db) {
    // Switching to WAL needs the file to itself for a moment; another process opening the
    // same new file at the same time can make the first attempts fail.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
      int mode = JournalMode(db, "PRAGMA journal_mode");
      if (mode == 0) mode = JournalMode(db, "PRAGMA journal_mode=WAL");
      if (mode == 1) break;
      if (mode == -2 || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // FULL syncs the log on every commit: a write is durable once it returns.
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
      return false;
    if (IntPragma(db, "PRAGMA user_version") == kSchemaVersion) return true;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    const std::string sql =
        std::string(kSchema) + "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  sqlite3* m_db = nullptr;
  std::string m_file;
  sqlite3_stmt* m_stmts[kStmtCount] = {};
};

thread_local Connection tConnection;

// One use of a prepared statement; resets it and drops its bindings when done.
class Query {
 public:
  explicit Query(Stmt which) {
    if (tConnection.Get()) m_stmt = tConnection.Statement(which);
  }
  ~Query() {
    if (m_stmt) {
      sqlite3_reset(m_stmt);
      sqlite3_clear_bindings(m_stmt);
    }
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  explicit operator bool() const { return m_stmt != nullptr; }
  sqlite3_stmt* get() const { return m_stmt; }

  Query& Bind(int i, int v) {
    sqlite3_bind_int(m_stmt, i, v);
    return *this;
  }
  Query& Bind(int i, const std::string& text) {
    sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& BindBlob(int i, const void* data, uint32_t size) {
    // A zero-length blob still has to be a blob, not NULL.
    static const char kEmpty = 0;
    sqlite3_bind_blob(m_stmt, i, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
  }
  int Step() { return sqlite3_step(m_stmt); }

 private:
  sqlite3_stmt* m_stmt = nullptr;
};

bool Exec(Stmt which) {
  Query q(which);
  return q && q.Step() == SQLITE_DONE;
}

RegStatus KeyExists(RegRoot root, const std::string& path) {
  if (path.empty()) return tConnection.Get() ? RegStatus::Ok : RegStatus::Failed;
  Query q(kKeyExists);
  if (!q) return RegStatus::Failed;
  q.Bind(1, static_cast<int>(root)).Bind(2, path);
  switch (q.Step()) {
    case SQLITE_ROW:
      return RegStatus::Ok;
    case SQLITE_DONE:
      return RegStatus::NotFound;
    default:
      return RegStatus::Failed;
  }
}

RegStatus CreateKeyPath(RegRoot root, const std::string& path) {
  const RegStatus exists = KeyExists(root, path);
  if (exists != RegStatus::NotFound) return exists;
  if (!Exec(kBegin)) return RegStatus::Failed;
  bool ok = true;
  // The key and each of its parents ("a", "a\b", "a\b\c").
  for (size_t end = path.find('\\'); ok; end = path.find('\\', end + 1)) {
    Query q(kKeyInsert);
    ok = q && q.Bind(1, static_cast<int>(root)).Bind(2, path.substr(0, end)).Step() == SQLITE_DONE;
    if (end == std::string::npos) break;
  }
  if (ok && Exec(kCommit)) return RegStatus::Ok;
  Exec(kRollback);
  return RegStatus::Failed;
}

}  // namespace

bool RegParseRoot(const wchar_t* text, size_t len, RegRoot* out) {
  static const struct {
    const wchar_t* name;
    RegRoot root;
  } kRoots[] = {
      {L"HKCR", RegRoot::ClassesRoot},   {L"HKCU", RegRoot::CurrentUser},
      {L"HKLM", RegRoot::LocalMachine},  {L"HKU", RegRoot::Users},
      {L"HKCC", RegRoot::CurrentConfig}, {L"HKDD", RegRoot::DynData},
  };
  if (!text) return false;
  for (const auto& r : kRoots) {
    if (std::wcslen(r.name) == len && std::wmemcmp(r.name, text, len) == 0) {
      if (out) *out = r.root;
      return true;
    }
  }
  return false;
}

RegStatus RegKey::Open(RegRoot root, const std::wstring& path, RegKey* out) {
  std::string p;
  if (!NormaliseKeyPath(path, &p)) return RegStatus::Failed;
  const RegStatus st = KeyExists(root, p);
  if (st == RegStatus::Ok && out) {
    out->m_root = root;
    out->m_path = path;
    out->m_valid = true;
  }
  return st;
}

RegStatus RegKey::Create(RegRoot root, const std::wstring& path, RegKey* out) {
  std::string p;
  if (!NormaliseKeyPath(path, &p)) return RegStatus::Failed;
  const RegStatus st = CreateKeyPath(root, p);
  if (st == RegStatus::Ok && out) {
    out->m_root = root;
    out->m_path = path;
    out->m_valid = true;
  }
  return st;
}

RegStatus RegQueryValue(RegRoot root, const std::wstring& keyPath, const std::wstring& name,
                        uint32_t* type, void* data, uint32_t* size) {
  std::string p;
  if (!NormaliseKeyPath(keyPath, &p)) return RegStatus::Failed;
  Query q(kValueSelect);
  if (!q) return RegStatus::Failed;
  q.Bind(1, static_cast<int>(root)).Bind(2, p).Bind(3, ToUtf8(name));
  const int rc = q.Step();
  if (rc == SQLITE_DONE) return RegStatus::NotFound;
  if (rc != SQLITE_ROW) return RegStatus::Failed;
  const void* bytes = sqlite3_column_blob(q.get(), 1);
  const uint32_t stored = static_cast<uint32_t>(sqlite3_column_bytes(q.get(), 1));
  if (type) *type = static_cast<uint32_t>(sqlite3_column_int64(q.get(), 0));
  const uint32_t room = size ? *size : 0;
  if (size) *size = stored;
  if (!data) return RegStatus::Ok;
  if (stored > room) return RegStatus::MoreData;
  if (stored) std::memcpy(data, bytes, stored);
  return RegStatus::Ok;
}

RegStatus RegKey::SetValue(const std::wstring& name, uint32_t type, const void* data,
                           uint32_t size) const {
  std::string p;
  if (!m_valid || !NormaliseKeyPath(m_path, &p)) return RegStatus::Failed;
  if (size && !data) return RegStatus::Failed;
  Query q(kValueUpsert);
  if (!q) return RegStatus::Failed;
  q.Bind(1, static_cast<int>(m_root)).Bind(2, p).Bind(3, ToUtf8(name));
  sqlite3_bind_int64(q.get(), 4, type);
  q.BindBlob(5, data, size);
  if (q.Step() != SQLITE_DONE) return RegStatus::Failed;
  return sqlite3_changes(sqlite3_db_handle(q.get())) > 0 ? RegStatus::Ok : RegStatus::NotFound;
}

RegStatus RegDeleteValue(RegRoot root, const std::wstring& keyPath, const std::wstring& name) {
  std::string p;
  if (!NormaliseKeyPath(keyPath, &p)) return RegStatus::Failed;
  Query q(kValueDelete);
  if (!q) return RegStatus::Failed;
  q.Bind(1, static_cast<int>(root)).Bind(2, p).Bind(3, ToUtf8(name));
  if (q.Step() != SQLITE_DONE) return RegStatus::Failed;
  return sqlite3_changes(sqlite3_db_handle(q.get())) > 0 ? RegStatus::Ok : RegStatus::NotFound;
}

RegStatus RegKey::QueryValue(const std::wstring& name, uint32_t* type, void* data,
                             uint32_t* size) const {
  if (!m_valid) return RegStatus::Failed;
  return RegQueryValue(m_root, m_path, name, type, data, size);
}

RegStatus RegKey::DeleteValue(const std::wstring& name) const {
  if (!m_valid) return RegStatus::Failed;
  return RegDeleteValue(m_root, m_path, name);
}

RegStatus RegDeleteKeyTree(RegRoot root, const std::wstring& path) {
  std::string p;
  if (!NormaliseKeyPath(path, &p) || p.empty()) return RegStatus::Failed;
  const RegStatus exists = KeyExists(root, p);
  if (exists != RegStatus::Ok) return exists;
  if (!Exec(kBegin)) return RegStatus::Failed;
  bool ok = true;
  for (Stmt s : {kTreeDeleteValues, kTreeDeleteKeys}) {
    Query q(s);
    ok = ok && q && q.Bind(1, static_cast<int>(root)).Bind(2, p).Step() == SQLITE_DONE;
  }
  if (ok && Exec(kCommit)) return RegStatus::Ok;
  Exec(kRollback);
  return RegStatus::Failed;
}

std::string RegistryFilePath() {
  if (const char* file = std::getenv("JXCORE_REGISTRY"); file && *file) return file;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    config = xdg;
  } else {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
      home = h;
    } else {
      std::vector<char> buf(16384);
      passwd pw{};
      passwd* found = nullptr;
      if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found)
        home = found->pw_dir;
    }
    if (home.empty()) return std::string();
    config = home + "/.config";
  }
  return config + "/jxcore/registry.sqlite3";
}

std::string RegEncodeString(const wchar_t* text, size_t len) {
  std::string out;
  if (!text) return out;
  out.reserve(len * 2);
  auto put = [&out](uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
  };
  for (size_t i = 0; i < len; ++i) {
    uint32_t c = static_cast<uint32_t>(text[i]);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      put(0xD800 | (c >> 10));
      put(0xDC00 | (c & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

std::wstring RegDecodeString(const void* bytes, size_t size) {
  std::wstring out;
  if (!bytes) return out;
  const auto* b = static_cast<const unsigned char*>(bytes);
  const size_t units = size / 2;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = b[2 * i] | (b[2 * i + 1] << 8);
    if (u == 0) break;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const uint32_t lo = b[2 * i + 2] | (b[2 * i + 3] << 8);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    out += static_cast<wchar_t>((u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  return out;
}

}  // namespace jxplatform
