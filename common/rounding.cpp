// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/rounding.h"

#include <cmath>
#include <limits>

namespace common {

std::int64_t RoundHalfEven(double value) {
  // 2^63 is exactly representable; anything at or past it cannot be converted.
  constexpr double kLimit = 9223372036854775808.0;
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  // floor and the subtraction are exact, so the decision below does not depend
  // on the current rounding mode (std::nearbyint would).
  double result = std::floor(value);
  const double fraction = value - result;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(result, 2.0) != 0.0)) result += 1.0;
  return static_cast<std::int64_t>(result);
}

}  // namespace common
