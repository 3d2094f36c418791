// Values fixed once at start-up and kept for the whole run: the start moment's
// time and date texts and the desktop scale factors.
#pragma once
#include <cstdint>
#include <string>
#include "common/formats.h"

namespace app {

using common::kDateMask;
using common::kTimeMask;

// Reads the clock once; both texts come from that one reading, so a start
// just before midnight cannot pair one day's time with the next day's date.
void CaptureStartMoment();
const std::string& StartTimeText();
const std::string& StartDateText();

// Reads the toolkit's scale factors once.
void CaptureScaleFactors();
double StartScaleX();
double StartScaleY();

}  // namespace app
