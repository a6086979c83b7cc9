#include "Rounding.h"

#include <cmath>

#include "private/Saturate.h"

using jxnum::ClampToInt32;

double RoundDecimals(double value, int16_t decimals) {
  const double p = std::pow(10.0, decimals);
  const double b = value >= 0 ? 1e-7 : -1e-7;
  return std::floor((value + 5.0 / std::pow(10.0, decimals + 1)) * p + b) / p;
}

int32_t RoundToInt(double value) { return ClampToInt32(value < 0 ? value - 0.5 : value + 0.5); }
