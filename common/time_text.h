// SPDX-License-Identifier: GPL-3.0-or-later
// A time of day as people write it on a sheet: "21:30", "9:05", "21.30",
// "21h30", "21 h 30", "21h", "21:30:15", "21h30m15s", "21 h 30 min 15 s".
#pragma once
#include <optional>
#include <string_view>

namespace common {

struct ClockTime {
  int hour = 0, minute = 0, second = 0;
  bool operator==(const ClockTime&) const = default;
};

// The time a text writes, on the 24-hour clock; none when the text is no
// time ("soir", "vers minuit", "24:00", "21:60", "21:30 environ"). Blanks
// (no-break spaces too) may stand around the text and between its parts;
// ':' and '.' want two-digit minutes and seconds, and one kind of separator
// throughout.
std::optional<ClockTime> ReadClockTime(std::string_view text);

}  // namespace common
