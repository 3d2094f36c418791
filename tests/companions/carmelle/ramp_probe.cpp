// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the gamma ramps of every CRTC of the display in $DISPLAY, read with
// XRRGetCrtcGamma, for scripts that check what the red filter did:
//   crtc <screen> <id> <size>
//   R <values>
//   G <values>
//   B <values>
// Status 1 when the display cannot be read.
#include <cstdio>
#include <cstdlib>

#include "xramps.h"

int main() {
  const char* display = std::getenv("DISPLAY");
  auto ramps = carmelle_test::ReadRamps(display ? display : "");
  if (!ramps) {
    std::fputs("ramp_probe: cannot read the display's ramps\n", stderr);
    return 1;
  }
  for (const auto& c : *ramps) {
    std::printf("crtc %d %lu %zu\n", c.id.screen, c.id.crtc, c.ramp.size());
    for (const auto* channel : {&c.ramp.red, &c.ramp.green, &c.ramp.blue}) {
      std::putchar(channel == &c.ramp.red ? 'R' : channel == &c.ramp.green ? 'G' : 'B');
      for (auto v : *channel) std::printf(" %u", static_cast<unsigned>(v));
      std::putchar('\n');
    }
  }
  return 0;
}
