// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/ramps.h"

#include <algorithm>

namespace carmelle {

// Pure arithmetic on gamma tables: checks a ramp's shape, replaces all-zero channels by a straight
// line and derives the dimmed red. RedFilter needs a ramp that went through Normalised, because
// zeros stay zero when scaled.
bool WellFormed(const Ramp& ramp) {
  return !ramp.red.empty() && ramp.green.size() == ramp.red.size() &&
         ramp.blue.size() == ramp.red.size();
}

// A single entry gets 65535, as the formula would divide by n - 1 = 0. For n = 3 the middle one is
// (65535 * 2 + 2) / 4 = 32768.
Channel IdentityChannel(std::size_t n) {
  Channel out(n, 0);
  if (n == 1) out[0] = 65535;
  for (std::size_t i = 0; n > 1 && i < n; ++i) {
    // Rounded to nearest so that the last entry is exactly 65535.
    out[i] = static_cast<std::uint16_t>((i * 65535u * 2 + (n - 1)) / (2 * (n - 1)));
  }
  return out;
}

namespace {
void ZeroToIdentity(Channel& channel) {
  if (std::all_of(channel.begin(), channel.end(), [](std::uint16_t v) { return v == 0; })) {
    channel = IdentityChannel(channel.size());
  }
}
}  // namespace

Ramp Normalised(Ramp ramp) {
  ZeroToIdentity(ramp.red);
  ZeroToIdentity(ramp.green);
  ZeroToIdentity(ramp.blue);
  return ramp;
}

Ramp RedFilter(const Ramp& original, int percent) {
  percent = std::clamp(percent, 1, 100);
  Ramp out;
  out.red.reserve(original.size());
  for (std::uint16_t v : original.red) {
    // Adding 50 rounds to nearest: 65535 at 60 % gives 3932150 / 100 = 39321.
    out.red.push_back(static_cast<std::uint16_t>((static_cast<std::uint32_t>(v) * percent + 50) / 100));
  }
  out.green.assign(original.size(), 0);
  out.blue.assign(original.size(), 0);
  return out;
}

}  // namespace carmelle
