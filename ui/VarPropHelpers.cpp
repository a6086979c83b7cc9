#include "VarPropHelpers.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "CLocale.h"
#include "WidgetHelpers.h"
#include "qtvariantproperty.h"

namespace {
// The value's text as 8-bit text, for the C library's number readers.
QByteArray ValueBytes(QtVariantProperty* property) {
  return property ? property->value().toString().toLocal8Bit() : QByteArray();
}
}  // namespace

void AddVarPropOption(QtVariantProperty* property, const wchar_t* const* items, bool translate) {
  if (!property || !items) return;
  QStringList names;
  for (const wchar_t* const* item = items; *item; ++item)
    names << (translate ? WordsToTranslatedStr(*item) : QString::fromWCharArray(*item));
  property->setAttribute(QStringLiteral("enumNames"), names);
}

void FloatToQVProp(QtVariantProperty* property, float value, int decimals, const char* suffix) {
  if (!property) return;
  // QString::number writes "." in every locale; + 0.0 turns -0 into 0.
  const double v = double(value) + 0.0;
  QString text =
      v == std::trunc(v) ? QString::number(v, 'f', 0) : QString::number(v, 'f', decimals);
  if (suffix && *suffix) text += QString::fromUtf8(suffix);
  property->setValue(text);
}

float QVPropToFloat(QtVariantProperty* property) {
  const QByteArray text = ValueBytes(property);
  const jxplatform::CLocaleScope numericC;  // "12.5" is 12.5 for a German host too
  return float(std::atof(text.constData()));
}

int QVPropToInt(QtVariantProperty* property) {
  const QByteArray text = ValueBytes(property);
  return std::atoi(text.constData());
}
