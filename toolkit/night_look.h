// SPDX-License-Identifier: GPL-3.0-or-later
// The night look of a program's windows while the red filter is on: every
// window, those open now and those opened later, takes the night palette
// (toolkit/night_palette.h); self-drawn controls and pictures show as shades
// of red. Turned off, every window looks exactly as before. Works on any
// application object, the toolkit's or a companion's own.
#pragma once
#include <memory>

namespace tk {

class NightLook {
 public:
  NightLook();
  NightLook(const NightLook&) = delete;
  NightLook& operator=(const NightLook&) = delete;
  ~NightLook();  // turns the look off

  void SetOn(bool on);
  bool On() const;

 private:
  class Watcher;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace tk
