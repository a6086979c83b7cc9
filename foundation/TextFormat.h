#pragma once
// Times and colours as text, in the C locale. The fixed-buffer formatters, byte counts and time
// texts the library builds on are its own (TextFormatDetail.h).
#include <QColor>
#include <QString>
#include <cstdint>

#include "TString.h"
#include "jxcore_export.h"

JXCORE_EXPORT QString SecondToHMSStr(float seconds);  // 3725.4 -> "01:02:05"
JXCORE_EXPORT QString SecondToLenStr(float seconds);  // "5s", "01:05", "01:01:01"
JXCORE_EXPORT QString MSToMPStr(int32_t milliseconds, bool showFractions);  // "01:01.50"
JXCORE_EXPORT QString rgb2HexStr(const QColor& color);                      // "#0123ab"
