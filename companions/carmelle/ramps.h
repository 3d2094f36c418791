// SPDX-License-Identifier: GPL-3.0-or-later
// Gamma ramps of one CRTC and the arithmetic of the red filter: what counts as
// the screen's own ramps and what the filter puts in their place.
#pragma once
#include <compare>
#include <cstdint>
#include <vector>

namespace carmelle {

using Channel = std::vector<std::uint16_t>;

struct Ramp {
  Channel red, green, blue;
  std::size_t size() const { return red.size(); }
  bool operator==(const Ramp&) const = default;
};

// Which CRTC: the X screen it belongs to and its RandR id.
struct CrtcId {
  int screen = 0;
  unsigned long crtc = 0;
  auto operator<=>(const CrtcId&) const = default;
};

struct CrtcRamp {
  CrtcId id;
  Ramp ramp;
  bool operator==(const CrtcRamp&) const = default;
};

// Three channels of one and the same non-zero length.
bool WellFormed(const Ramp& ramp);

// n entries rising evenly from 0 to 65535.
Channel IdentityChannel(std::size_t n);

// A channel that reads back as all zeros is taken as the identity. Servers
// without a real colour table (Xvfb) report zeros, and no display is ever
// calibrated to show none of a primary; so this also keeps a screen that some
// earlier filter left with green and blue off from being "restored" that way.
Ramp Normalised(Ramp ramp);

// The filter for a CRTC whose own ramp is `original` (already normalised):
// red follows the screen's red curve scaled to `percent` (1 to 100), green
// and blue are off.
Ramp RedFilter(const Ramp& original, int percent);

}  // namespace carmelle
