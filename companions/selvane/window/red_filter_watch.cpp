// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/window/red_filter_watch.h"

#include <cstdlib>
#include <filesystem>

#include "companions/carmelle/places.h"

namespace selvane {

// Checks once a second whether the saved-ramps file exists and sets the night look to match. Start
// checks at once, so the look does not wait for the first tick.
RedFilterWatch::RedFilterWatch(std::string rampsFile, QObject* parent)
    : QObject(parent), rampsFile_(std::move(rampsFile)) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &RedFilterWatch::Check);
}

void RedFilterWatch::Start() {
  Check();
  timer_.start();
}

void RedFilterWatch::Check() {
  std::error_code ignored;
  // With an error code, exists returns false on failure instead of throwing, which means the day
  // look.
  look_.SetOn(!rampsFile_.empty() && std::filesystem::exists(rampsFile_, ignored));
}

std::string RedFilterFileOfThisDisplay() {
  const char* display = std::getenv("DISPLAY");
  const auto places =
      carmelle::PlacesFor([](const char* name) { return std::getenv(name); }, display != nullptr ? display : "");
  return places ? places->ramps : std::string();
}

}  // namespace selvane
