#pragma once
// The SQLite side of the geo places: one named connection to GeoPlace.db and the statements on
// a language's table. Table names are checked ("GEOName_" and two lower-case letters, or the
// bare "GEOName_") and quoted; every value is a bound parameter. A statement that fails does
// nothing and is reported by its result only.
//
// Stores still open when the process exits (gGeoPlace above all) are closed by an exit handler
// that runs before Qt SQL's own clean-up: closing them later would reach its connection list
// after it is gone.
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <vector>

#include "CGeoPlace.h"

namespace jxgeo {

class GeoPlaceStore {
 public:
  explicit GeoPlaceStore(const QString& connectionName);
  // Closes the file and removes the connection.
  ~GeoPlaceStore();
  void Close();
  GeoPlaceStore(const GeoPlaceStore&) = delete;
  GeoPlaceStore& operator=(const GeoPlaceStore&) = delete;

  // Opens (creating) the file. A file name that is a symbolic link is refused.
  bool Open(const QString& file, const QString& user, const QString& password);
  // Opens the file that other has open, under this store's connection name.
  bool OpenLike(const GeoPlaceStore& other);
  bool IsOpen() const { return m_db.isOpen(); }

  static bool IsValidTableName(const QString& table);
  // Creates the table unless it exists.
  bool EnsureTable(const QString& table);
  // Every row, in row order; empty when the table cannot be read.
  std::vector<GEO_PLACE_INFO> Load(const QString& table);
  // A new row with use count 0; returns its row id, 0 when it could not be stored.
  int64_t Insert(const QString& table, double latitude, double longitude, const QString& name);
  bool SetRef(const QString& table, int64_t rowId, int32_t ref);

 private:
  QString m_connectionName;
  bool m_added = false;  // the connection is registered with Qt under m_connectionName
  QSqlDatabase m_db;
};

}  // namespace jxgeo
