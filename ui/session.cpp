// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session.h"

#include "toolkit/clock.h"
#include "toolkit/drawing.h"

namespace ui {

// Fills the values fixed at start-up; the day is parsed back from the date text, so the two agree,
// or is -1 when that fails.
void Session::CaptureStartMoment() {
  const std::int64_t now = tk::Now();
  startTime_ = tk::FormatDate(kTimeMask, now);
  startDate_ = tk::FormatDate(kDateMask, now);
  std::int64_t day = 0;
  startDay_ = tk::ParseDate(kDateMask, startDate_, day) ? day : -1;
}

void Session::CaptureScaleFactors() {
  scaleX_ = tk::ScaleX();
  scaleY_ = tk::ScaleY();
}

}  // namespace ui
