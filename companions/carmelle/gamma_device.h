// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's colour tables as the filter sees them: every CRTC that has a
// gamma ramp, read and written whole. X11 RandR in the program, a table in
// the tests.
#pragma once
#include <vector>

#include "companions/carmelle/ramps.h"

namespace carmelle {

class GammaDevice {
 public:
  virtual ~GammaDevice() = default;
  // Every CRTC of every screen that has a ramp, with its ramp as read back.
  // False when the device cannot be read at all.
  virtual bool ReadAll(std::vector<CrtcRamp>& out) = 0;
  // False when the ramp was refused (wrong size, CRTC gone, lost display).
  virtual bool Write(const CrtcId& crtc, const Ramp& ramp) = 0;
};

}  // namespace carmelle
