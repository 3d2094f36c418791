// SPDX-License-Identifier: GPL-3.0-or-later
// Moments in OAL documents: xsd:dateTime texts with the system's offset from
// UT, and the sheet's "dd/mm/yyyy" date and "hh:mm:ss" time texts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

struct WallClock {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const WallClock&) const = default;
};

// A valid calendar date written exactly "dd/mm/yyyy" (years 1 to 9999).
bool ParseSheetDate(std::string_view text, WallClock& into);
std::string SheetDateText(const WallClock& moment);
std::string SheetTimeText(const WallClock& moment);

// The system's offset from UT in minutes at that local moment (summer time included).
int LocalOffsetMinutes(const WallClock& local);
// The offset without summer time in the given year, as OAL sites want it.
int StandardOffsetMinutes(int year);

// "2026-03-14T22:10:00+01:00".
std::string DateTimeText(const WallClock& moment, int offsetMinutes);

struct DateTime {
  WallClock wall;
  std::optional<int> offsetMinutes;  // none: the text named no zone
};
// An xsd:dateTime: seconds may carry a fraction (dropped), the zone is
// optional ("Z" or ±hh:mm).
bool ParseDateTime(std::string_view text, DateTime& into);
// The moment on the system's clock: converted when the text named a zone,
// taken as it is otherwise.
WallClock ToLocalClock(const DateTime& moment);

}  // namespace exchange
