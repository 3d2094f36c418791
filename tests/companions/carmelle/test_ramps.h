// SPDX-License-Identifier: GPL-3.0-or-later
// Ramps the tests start from: what a fresh Xvfb reports, a calibrated screen,
// and a screen some earlier filter left red.
#pragma once
#include <cmath>
#include <string>

#include "companions/carmelle/ramps.h"

namespace carmelle_test {

inline carmelle::Ramp ZeroRamp(std::size_t n) {
  return {carmelle::Channel(n, 0), carmelle::Channel(n, 0), carmelle::Channel(n, 0)};
}

inline carmelle::Ramp IdentityRamp(std::size_t n) {
  const auto c = carmelle::IdentityChannel(n);
  return {c, c, c};
}

// A display calibrated with a different power curve per channel.
inline carmelle::Ramp CalibratedRamp(std::size_t n) {
  carmelle::Ramp r;
  const double powers[3] = {0.8, 0.9, 1.1};
  carmelle::Channel* channels[3] = {&r.red, &r.green, &r.blue};
  for (int c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < n; ++i) {
      const double x = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 1.0;
      channels[c]->push_back(static_cast<std::uint16_t>(std::lround(65535.0 * std::pow(x, powers[c]) * 0.97)));
    }
  }
  return r;
}

}  // namespace carmelle_test
