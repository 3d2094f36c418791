// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/colors.h"

#include "common/rounding.h"

namespace tk {

Color MixColor(Color first, Color second, int percent) {
  const float f = static_cast<float>(percent) / 100.0f;
  const float rest = 1.0f - f;
  const auto mix = [f, rest](int a, int b) {
    // The sum is formed in float on purpose: the tints were chosen with it.
    const float v = static_cast<float>(a) * f + static_cast<float>(b) * rest;
    return static_cast<int>(common::RoundHalfEven(v));
  };
  return Rgb(mix(Red(first), Red(second)), mix(Green(first), Green(second)), mix(Blue(first), Blue(second)));
}

}  // namespace tk
