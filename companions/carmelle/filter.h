// SPDX-License-Identifier: GPL-3.0-or-later
// The red filter's life on one display: give back what a killed run left,
// save the screen's own ramps, turn every CRTC red, keep new CRTCs red, and
// give everything back. The saved file is written before anything changes and
// removed only once the screen has its own ramps again.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "companions/carmelle/gamma_device.h"

namespace carmelle {

struct Outcome {
  bool ok = true;
  std::string message;  // French; a failure's reason or a warning, else empty
};

class Filter {
 public:
  Filter(GammaDevice& device, std::string rampsPath, int brightness);

  // Gives back the ramps a previous run left saved (it was killed), then
  // removes the file. A file that cannot be read is replaced by the identity
  // on every CRTC, since the screen is likely still red. Nothing saved:
  // nothing done. With `keepFile` the file stays (for another running filter).
  Outcome RestoreSaved(bool keepFile = false);
  // Saves the present ramps, then makes every CRTC red. On failure the screen
  // is as it was and nothing stays saved.
  Outcome Engage();
  // After outputs changed: CRTCs not seen before are saved and turned red,
  // and known ones whose ramp no longer is the filter get it again.
  Outcome Refresh();
  // Gives every CRTC its saved ramp back and removes the file. On failure the
  // file stays so that the next start or --reset can try again.
  Outcome Release();
  // A new brightness (1 to 100): every CRTC this filter turned red gets the
  // filter again at once; before Engage it only takes effect there.
  Outcome SetBrightness(int percent);
  int brightness() const { return brightness_; }

  bool engaged() const { return engaged_; }

 private:
  bool Apply(const CrtcRamp& current);

  GammaDevice& device_;
  std::string path_;
  int brightness_;
  bool engaged_ = false;
  std::vector<CrtcRamp> originals_;     // normalised, as saved
  std::map<CrtcId, Ramp> applied_;      // the filter as last written
};

}  // namespace carmelle
