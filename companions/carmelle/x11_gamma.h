// SPDX-License-Identifier: GPL-3.0-or-later
// The gamma ramps of an X11 display through RandR (1.2 or later): every CRTC
// of every screen. Also the display's connection, watched by the main loop
// for changes of outputs and for the server going away.
#pragma once
#include <memory>
#include <string>

#include "companions/carmelle/gamma_device.h"

namespace carmelle {

class X11Gamma : public GammaDevice {
 public:
  // Connects to `displayName` (nullptr: $DISPLAY). nullptr and a French
  // reason when there is no display or it has no RandR gamma.
  static std::unique_ptr<X11Gamma> Open(const char* displayName, std::string& whyNot);
  ~X11Gamma() override;

  bool ReadAll(std::vector<CrtcRamp>& out) override;
  bool Write(const CrtcId& crtc, const Ramp& ramp) override;

  // The name the connection resolved to (":1", "host:10.0").
  std::string Name() const;
  int ConnectionFd() const;
  // Asks to be told when CRTCs or outputs change.
  void WatchOutputs();
  // Reads what the server sent. Sets `changed` when outputs or CRTCs
  // changed; false when the server has gone.
  bool Drain(bool& changed);

 private:
  struct Impl;
  explicit X11Gamma(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace carmelle
