#include "private/KitText.h"

#include <QCoreApplication>

#include "CMultiLanguage.h"

namespace jxkit {

QString Text(const char* context, const char* english) {
  const QString qt = QCoreApplication::translate(context, english);
  const QString source = QString::fromUtf8(english);
  return qt != source ? qt : gMultiLanguage.TranslateQ(source);
}

}  // namespace jxkit
