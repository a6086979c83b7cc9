#include "GeoPlaceStore.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

namespace jxgeo {

namespace {

// The table name as an SQL identifier, or empty when it is not one of ours.
QString QuotedTable(const QString& table) {
  if (!GeoPlaceStore::IsValidTableName(table)) return QString();
  return QLatin1Char('"') + table + QLatin1Char('"');
}

// A hit writes its use count at once: in WAL mode with NORMAL syncs that is an append to the
// log, not a flush of the disk per photo. A crash may lose the last counts, never the file.
// Where the mode cannot be set (a file another program holds) the cache works as it is.
bool Configure(QSqlDatabase& db) {
  if (!db.open()) return false;
  QSqlQuery(db).exec(QStringLiteral("pragma journal_mode=WAL"));
  QSqlQuery(db).exec(QStringLiteral("pragma synchronous=NORMAL"));
  return true;
}

// The stores with a connection, for the exit handler. Never destroyed: the handler and the
// destructors of static stores use it while the process ends.
struct OpenStores {
  std::mutex mutex;
  std::set<GeoPlaceStore*> stores;
};
OpenStores& OpenStoreList() {
  static OpenStores* const open = new OpenStores;
  return *open;
}

void CloseStoresAtExit() {
  std::lock_guard<std::mutex> lock(OpenStoreList().mutex);
  for (GeoPlaceStore* store : OpenStoreList().stores) store->Close();
  OpenStoreList().stores.clear();
}

// Called after a connection was added, so after Qt SQL made its connection list: exit handlers
// run in the reverse order of their registration, so this one runs before that list goes.
void Register(GeoPlaceStore* store) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(&CloseStoresAtExit); });
  std::lock_guard<std::mutex> lock(OpenStoreList().mutex);
  OpenStoreList().stores.insert(store);
}

void Unregister(GeoPlaceStore* store) {
  std::lock_guard<std::mutex> lock(OpenStoreList().mutex);
  OpenStoreList().stores.erase(store);
}

}  // namespace

GeoPlaceStore::GeoPlaceStore(const QString& connectionName) : m_connectionName(connectionName) {}

GeoPlaceStore::~GeoPlaceStore() {
  Unregister(this);
  Close();
}

void GeoPlaceStore::Close() {
  if (!m_added) return;
  m_added = false;
  if (m_db.isOpen()) m_db.close();
  // The handle goes first: a connection still referenced would be reported as in use.
  m_db = QSqlDatabase();
  QSqlDatabase::removeDatabase(m_connectionName);
}

bool GeoPlaceStore::Open(const QString& file, const QString& user, const QString& password) {
  if (m_added) return m_db.isOpen();
  // SQLite follows links; the cache is written only where its own name points.
  if (QFileInfo(file).isSymLink()) return false;
  m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
  m_added = true;
  Register(this);
  m_db.setDatabaseName(file);
  m_db.setHostName(QStringLiteral("localhost"));
  m_db.setUserName(user);
  m_db.setPassword(password);
  return Configure(m_db);
}

bool GeoPlaceStore::OpenLike(const GeoPlaceStore& other) {
  if (m_added || !other.IsOpen()) return false;
  m_db = QSqlDatabase::cloneDatabase(other.m_db, m_connectionName);
  m_added = true;
  Register(this);
  return Configure(m_db);
}

bool GeoPlaceStore::IsValidTableName(const QString& table) {
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("GEOName_([a-z]{2})?")));
  return pattern.match(table).hasMatch();
}

bool GeoPlaceStore::EnsureTable(const QString& table) {
  const QString quoted = QuotedTable(table);
  if (quoted.isEmpty() || !IsOpen()) return false;
  QSqlQuery find(m_db);
  find.prepare(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"));
  find.addBindValue(table);
  if (!find.exec()) return false;
  if (find.next()) return true;
  QSqlQuery create(m_db);
  return create.exec(
      QStringLiteral(
          "create table %1 (ref integer,latitude real,longitude real,Name nvarchar(128))")
          .arg(quoted));
}

std::vector<GEO_PLACE_INFO> GeoPlaceStore::Load(const QString& table) {
  std::vector<GEO_PLACE_INFO> places;
  const QString quoted = QuotedTable(table);
  if (quoted.isEmpty() || !IsOpen()) return places;
  QSqlQuery query(m_db);
  query.setForwardOnly(true);
  if (!query.exec(
          QStringLiteral("select rowid, ref, latitude, longitude, Name from %1 order by rowid")
              .arg(quoted)))
    return places;
  while (query.next()) {
    GEO_PLACE_INFO place;
    place.rowId = query.value(0).toLongLong();
    // A count another program wrote may not fit: it counts as the largest there is.
    place.ref =
        static_cast<int32_t>(qBound<qlonglong>(INT32_MIN, query.value(1).toLongLong(), INT32_MAX));
    // Positions are kept in single precision, as the cache has always held them.
    place.latitude = static_cast<float>(query.value(2).toDouble());
    place.longitude = static_cast<float>(query.value(3).toDouble());
    place.name = query.value(4).toString();
    places.push_back(std::move(place));
  }
  return places;
}

int64_t GeoPlaceStore::Insert(const QString& table, double latitude, double longitude,
                              const QString& name) {
  const QString quoted = QuotedTable(table);
  if (quoted.isEmpty() || !IsOpen()) return 0;
  QSqlQuery query(m_db);
  query.prepare(
      QStringLiteral("insert into %1 (ref, latitude, longitude, Name) values (0, ?, ?, ?)")
          .arg(quoted));
  // Six decimals, about 0.1 m.
  query.addBindValue(std::round(latitude * 1e6) / 1e6);
  query.addBindValue(std::round(longitude * 1e6) / 1e6);
  query.addBindValue(name);
  if (!query.exec()) return 0;
  return query.lastInsertId().toLongLong();
}

bool GeoPlaceStore::SetRef(const QString& table, int64_t rowId, int32_t ref) {
  const QString quoted = QuotedTable(table);
  if (quoted.isEmpty() || !IsOpen() || rowId <= 0) return false;
  QSqlQuery query(m_db);
  query.prepare(QStringLiteral("update %1 set ref = ? where rowid = ?").arg(quoted));
  query.addBindValue(ref);
  query.addBindValue(static_cast<qlonglong>(rowId));
  return query.exec() && query.numRowsAffected() == 1;
}

}  // namespace jxgeo
