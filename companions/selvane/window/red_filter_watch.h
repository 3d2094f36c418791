// SPDX-License-Identifier: GPL-3.0-or-later
// Selvane's windows follow the notebook's night-vision switch: while the red
// filter keeps the screen's ramps saved (its file exists for this display),
// they wear the toolkit's night look. The file is looked at once a second:
// it is there exactly while the screen is red, whoever started the filter.
#pragma once
#include <QObject>
#include <QTimer>
#include <string>

#include "toolkit/night_look.h"

namespace selvane {

class RedFilterWatch : public QObject {
 public:
  // `rampsFile`: the filter's saved-ramps file for this display; empty when
  // there is none to find (no folder for it), and the look stays by day.
  explicit RedFilterWatch(std::string rampsFile, QObject* parent = nullptr);
  // Starts looking once a second.
  void Start();
  // Looks now; the timer calls this.
  void Check();
  bool Night() const { return look_.On(); }

 private:
  std::string rampsFile_;
  QTimer timer_;
  tk::NightLook look_;
};

// The saved-ramps file of the display named by DISPLAY, as the filter names it.
std::string RedFilterFileOfThisDisplay();

}  // namespace selvane
