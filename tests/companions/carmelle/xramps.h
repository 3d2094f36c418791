// SPDX-License-Identifier: GPL-3.0-or-later
// Test side of the X display: a private Xvfb, and the CRTC gamma ramps read
// and written straight through XRRGetCrtcGamma / XRRSetCrtcGamma, apart from
// the code under test.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "companions/carmelle/ramps.h"

namespace carmelle_test {

// An Xvfb of its own, found with -displayfd; ended with the object.
class PrivateXvfb {
 public:
  explicit PrivateXvfb(std::vector<std::string> extraArgs = {});
  ~PrivateXvfb();
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;
  bool running() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N"
  const std::string& failure() const { return failure_; }
  void Kill();

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string failure_;
};

// Every CRTC with a ramp on every screen; nullopt when the display cannot be
// opened or has no RandR.
std::optional<std::vector<carmelle::CrtcRamp>> ReadRamps(const std::string& display);
bool WriteRamps(const std::string& display, const std::vector<carmelle::CrtcRamp>& ramps);

// What a mode change does on drivers that reset the colour table: every
// CRTC of screen 0 gets the identity ramp and is switched off and on again
// (which the server announces to RandR clients). False when refused.
bool ResetByModeChange(const std::string& display);

// A few entries of a channel, for failure messages.
std::string Sketch(const carmelle::Ramp& ramp);

}  // namespace carmelle_test
