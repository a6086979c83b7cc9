#pragma once
// A line edit for player positions, "HH:mm:ss.zzz". Hours count on past a day (a 25-hour
// recording reads 25:00:00.000) up to 99:59:59.999, the most the field holds.
#include <QLineEdit>

#include "jxcore_export.h"

class JXCORE_EXPORT QPlayerTimeEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit QPlayerTimeEdit(QWidget* parent = nullptr);

  // Shows a position in milliseconds; a step other than 0 rounds it to the nearest multiple
  // (halves up). Negative positions show as 0.
  void fromPos(int milliseconds, int step);
  void fromPosS(float seconds, int step);
  // The position shown, in milliseconds; fallback (in seconds) when the text cannot be read.
  int toPos(int fallback);
  // The same in seconds.
  float toPosS(float fallback);
};
