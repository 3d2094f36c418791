// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one rounding: halves to the even neighbour, in any FPU mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/rounding.h"

namespace {

// Runs one table of values through RoundHalfEven under four floating-point rounding modes and
// expects the same integer each time. The table covers ties, the doubles right beside a tie, the
// limits of double precision, values outside int64, and NaN.
struct RoundCase {
  double value;
  std::int64_t want;
  const char* why;
};

// No double equals 2^63 - 1; the nearest is 2^63, one past the range, and casting that straight to
// int64 would be undefined.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The neighbours of a half catch the shortcut of adding 0.5 and rounding down: 0.49999999999999994
// + 0.5 gives exactly 1.0 in the default mode, so the result would be 1 instead of 0.
const RoundCase kCases[] = {
    {0.5, 0, "half of an even number goes down"},
    {1.5, 2, "half of an odd number goes up"},
    {2.5, 2, "2.5"},
    {3.5, 4, "3.5"},
    {-0.5, 0, "negative half to even zero"},
    {-1.5, -2, "-1.5"},
    {-2.5, -2, "-2.5"},
    {28.5, 28, "a catalogue width"},
    {967.5, 968, "a catalogue width"},
    {127.5, 128, "black and white mixed half and half"},
    {2.4999999999999996, 2, "just below a half"},
    {2.5000000000000004, 3, "just above a half"},
    {0.49999999999999994, 0, "the largest double below 0.5"},
    {-0.49999999999999994, 0, "its negative"},
    {7.0, 7, "whole numbers stay"},
    {-7.0, -7, "negative whole numbers stay"},
    {4503599627370495.5, 4503599627370496, "the last half a double can hold (2^52 - 0.5)"},
    {9007199254740993.0, 9007199254740992, "past 2^53 every double is whole"},
    {9223372036854775807.0, kMax, "2^63 clamps to the largest int64"},
    {-9223372036854775808.0, kMin, "-2^63 is exact"},
    {1e300, kMax, "far above the range"},
    {-1e300, kMin, "far below the range"},
    {std::numeric_limits<double>::infinity(), kMax, "+inf"},
    {-std::numeric_limits<double>::infinity(), kMin, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), 0, "NaN"},
};

struct Mode {
  int mode;
  const char* name;
};

TEST(RoundHalfEven, TableInEveryRoundingMode) {
  // The toolbar and the switch may run after code that changed the mode; the
  // result must not move with it.
  const Mode modes[] = {{FE_TONEAREST, "to nearest"},
                        {FE_UPWARD, "upward"},
                        {FE_DOWNWARD, "downward"},
                        {FE_TOWARDZERO, "toward zero"}};
  const int saved = std::fegetround();
  for (const Mode& m : modes) {
    // A mode that could not be set would leave the earlier one active and test it twice.
    ASSERT_EQ(std::fesetround(m.mode), 0) << m.name;
    for (const RoundCase& c : kCases) {
      const volatile double value = c.value;  // no folding at compile time
      EXPECT_EQ(common::RoundHalfEven(value), c.want) << c.why << ": " << c.value << " rounding " << m.name;
    }
  }
  // The mode outlives this test, so later tests in the same process would inherit it.
  std::fesetround(saved);
}

}  // namespace
