#pragma once
// What the version check and the update dialog make of the addresses and names that come from
// the version file, and the one clock both go by.
#include <QDateTime>
#include <QString>

namespace jxupdate {

// An http or https address with a host: the only kind the version file may hand to a browser,
// a downloader or a statistics request.
bool IsWebAddress(const QString& address);
// A magnet link ("magnet:" at the start, in these letters).
bool IsMagnetLink(const QString& address);

// The file name of an address: the text after its last "/", or, when it has none, after its
// last "="; found is false when it has neither.
QString AddressFileName(const QString& address, bool* found);
// The text after the last "." of a name (empty without one).
QString FileExtension(const QString& name);
// A name from the server reduced to one component that stays inside its folder: the text after
// its last "/" or "\", control characters as "_", at most 200 characters. Empty when nothing
// usable is left ("", "." or "..").
QString SafeFileName(const QString& name);

// Now, local time: the start-up check's time stamp, "today" of the statistics and of the
// server dates, and the date of the torrent folder all come from here.
QDateTime Now();
// Today as year * 10000 + month * 100 + day (the local date).
int TodayYMD();

}  // namespace jxupdate
