#include "Translate.h"

#include <QCoreApplication>

#include "CMultiLanguage.h"

namespace jxcore {

QString Tr(const char* english) { return Tr(QString::fromUtf8(english)); }

QString Tr(const QString& english) { return gMultiLanguage.TranslateQ(english); }

QString Tr(const char* context, const char* english) {
  const QString qt = QCoreApplication::translate(context, english);
  const QString source = QString::fromUtf8(english);
  return qt != source ? qt : Tr(source);
}

}  // namespace jxcore
