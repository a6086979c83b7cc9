#include "UpdateAddress.h"

#include <QUrl>

namespace jxupdate {

bool IsWebAddress(const QString& address) {
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

bool IsMagnetLink(const QString& address) { return address.startsWith(QLatin1String("magnet:")); }

QString AddressFileName(const QString& address, bool* found) {
  int cut = address.lastIndexOf(QLatin1Char('/'));
  if (cut < 0) cut = address.lastIndexOf(QLatin1Char('='));
  if (found) *found = cut >= 0;
  return cut < 0 ? QString() : address.mid(cut + 1);
}

QString FileExtension(const QString& name) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString SafeFileName(const QString& name) {
  const int cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  QString out = name.mid(cut + 1).left(200);
  for (QChar& c : out)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('_');
  if (out == QLatin1String(".") || out == QLatin1String("..")) out.clear();
  return out;
}

QDateTime Now() { return QDateTime::currentDateTime(); }

int TodayYMD() {
  const QDate today = Now().date();
  return today.year() * 10000 + today.month() * 100 + today.day();
}

}  // namespace jxupdate
