// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding to whole pixels, the one way the whole program rounds.
#pragma once
#include <cstdint>

namespace common {

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2),
// whatever rounding mode the floating-point unit is in. NaN gives 0; values
// beyond the 64-bit range give its nearest end.
std::int64_t RoundHalfEven(double value);

}  // namespace common
