// SPDX-License-Identifier: GPL-3.0-or-later
// Values fixed once at start-up and kept for the whole run: the start moment's
// time and date texts and the desktop scale factors.
#pragma once
#include <cstdint>
#include <string>
#include "common/formats.h"

namespace ui {

using common::kDateMask;
using common::kTimeMask;

class Session {
 public:
  // Reads the clock once; both texts come from that one reading, so a start
  // just before midnight cannot pair one day's time with the next day's date.
  void CaptureStartMoment();
  const std::string& StartTimeText() const { return startTime_; }
  const std::string& StartDateText() const { return startDate_; }
  // The start-up day as the date field holds it; -1 before the capture.
  std::int64_t StartDay() const { return startDay_; }

  // Reads the toolkit's scale factors once.
  void CaptureScaleFactors();
  double StartScaleX() const { return scaleX_; }
  double StartScaleY() const { return scaleY_; }

 private:
  std::string startTime_;
  std::string startDate_;
  std::int64_t startDay_ = -1;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
};

}  // namespace ui
