#include "QPlayerTimeEdit.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "TextFormat.h"
#include "TextFormatDetail.h"

namespace {

constexpr long long kLastPos = ((99LL * 60 + 59) * 60 + 59) * 1000 + 999;  // 99:59:59.999

// Reads "H:MM:SS.mmm" exactly (a float of seconds would lose milliseconds past a few hours);
// -1 when the text has another form.
long long ReadExact(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(?:\\.(\\d{0,3}))?\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return -1;
  const long long h = m.captured(1).toLongLong(), min = m.captured(2).toLongLong(),
                  s = m.captured(3).toLongLong();
  if (min > 59) return -1;
  const long long ms = m.captured(4).leftJustified(3, QLatin1Char('0')).toLongLong();
  return ((h * 60 + min) * 60 + s) * 1000 + ms;
}

QString PosText(long long milliseconds, int step) {
  long long pos = milliseconds < 0 ? 0 : milliseconds;
  if (step != 0) {
    const long long s = std::llabs(step);
    pos = (pos + s / 2) / s * s;
  }
  // Not a time of day: hours go on past 24 instead of wrapping.
  pos = std::min(pos, kLastPos);
  return QString::asprintf("%02lld:%02lld:%02lld.%03lld", pos / 3600000, pos / 60000 % 60,
                           pos / 1000 % 60, pos % 1000);
}

// Whole milliseconds of a float of seconds, cut toward zero from the float's shortest decimal
// form: 1.26f is a little below 1.26, and multiplying it out would give 1259.
long long SecondsToMs(float seconds) {
  if (!(seconds > 0)) return 0;  // NaN too
  if (!std::isfinite(seconds)) return kLastPos;
  char digits[64];  // the fixed form of the largest float has 39 digits before the point
  const char* end =
      std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed).ptr;
  const char* point = std::find(static_cast<const char*>(digits), end, '.');
  if (point - digits > 9) return kLastPos;
  long long ms = 0;
  for (const char* c = digits; c < point; ++c) ms = ms * 10 + (*c - '0');
  const char* fraction = point < end ? point + 1 : end;
  for (int i = 0; i < 3; ++i) ms = ms * 10 + (fraction + i < end ? fraction[i] - '0' : 0);
  return std::min(ms, kLastPos);
}

}  // namespace

QPlayerTimeEdit::QPlayerTimeEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("00:00:00.000"));
}

void QPlayerTimeEdit::fromPos(int milliseconds, int step) { setText(PosText(milliseconds, step)); }

// The step is accepted and not applied.
void QPlayerTimeEdit::fromPosS(float seconds, int /*step*/) {
  setText(PosText(SecondsToMs(seconds), 0));
}

int QPlayerTimeEdit::toPos(int fallback) {
  const long long exact = ReadExact(text());
  if (exact >= 0) return static_cast<int>(exact);
  const std::wstring t = text().toStdWString();
  float seconds = 0;
  if (!HMSStrToSecond(t.c_str(), &seconds)) seconds = static_cast<float>(fallback);
  // A plain number of seconds may be past what the result holds.
  const float ms = seconds * 1000;
  if (std::isnan(ms)) return 0;
  if (ms <= static_cast<float>(INT_MIN)) return INT_MIN;
  return ms < 2147483648.0f ? static_cast<int>(ms) : INT_MAX;
}

float QPlayerTimeEdit::toPosS(float fallback) {
  const std::wstring t = text().toStdWString();
  float seconds = 0;
  return HMSStrToSecond(t.c_str(), &seconds) ? seconds : fallback;
}
