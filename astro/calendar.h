// SPDX-License-Identifier: GPL-3.0-or-later
// UTC instants as Julian Days and as civil dates of the proleptic Gregorian
// calendar; UTC days are taken as 86 400 s (leap seconds ignored).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace moon {

constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01T00:00:00Z

struct CivilTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

bool IsValidDate(int year, int month, int day);
// Days since 1970-01-01 for a civil date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
CivilTime CivilFromDays(std::int64_t days);

double JulianDayFromCivil(const CivilTime& t);
// Rounded to the nearest whole second.
CivilTime CivilFromJulianDay(double jd);

// "JJ/MM/AAAA" as people type a date: the day and the month of one or two
// digits, the year of four; none for anything else or a day the calendar
// has not (31/02/2026). The time of day is left at 0h.
std::optional<CivilTime> ReadDayMonthYear(std::string_view text);

// "YYYY-MM-DD" (nothing else) -> Julian Day of its 0h UTC.
std::optional<double> ParseDate(std::string_view text);
// ISO 8601 in UTC: "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z" or "+00:00".
std::optional<double> ParseUtcInstant(std::string_view text);
// "YYYY-MM-DDTHH:MM:SSZ"
std::string FormatUtc(double jd);

}  // namespace moon
