#pragma once
// Decimal rounding with halves away from zero.
#include <cstdint>

#include "jxcore_export.h"

// floor((v + 5 / 10^(d+1)) * 10^d + b) / 10^d with b = +-1e-7: halves go away from zero.
JXCORE_EXPORT double RoundDecimals(double value, int16_t decimals);
// Halves away from zero.
JXCORE_EXPORT int32_t RoundToInt(double value);
