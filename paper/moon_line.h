// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon on a sheet's date and time, as a line of the printed sheet.
#pragma once
#include <optional>
#include <string>

namespace paper {

// The instant a sheet names: its date "dd/mm/yyyy" and its time as
// common::ReadClockTime reads it ("22:10", "22h10", ...), both in the
// computer's local time zone, as a UT Julian Day.
// A time that cannot be read counts as midday. None when the date cannot be read.
std::optional<double> SheetInstant(const std::string& date, const std::string& time);

// « Premier quartier, éclairée à 52 % (le 05/11/2021 à 22:10) »; "" when the
// date cannot be read.
std::string MoonLine(const std::string& date, const std::string& time);

}  // namespace paper
