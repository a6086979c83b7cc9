#pragma once
// Decimal rounding with halves away from zero.
#include <cstdint>

// floor((v + 5 / 10^(d+1)) * 10^d + b) / 10^d with b = +-1e-7: halves go away from zero.
double RoundDecimals(double value, int16_t decimals);
// Halves away from zero.
int32_t RoundToInt(double value);
