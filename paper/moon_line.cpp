// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/moon_line.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "astro/calendar.h"
#include "astro/illumination.h"
#include "common/time_text.h"

namespace paper {
namespace {

// Digits only, all of them used: "5/11/2021" and "05/11/2021 " are refused
// alike rather than half read.
bool ReadNumbers(const std::string& text, char separator, int* values, int count, const int* widths) {
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != separator) return false;
      ++at;
    }
    int value = 0;
    for (int d = 0; d < widths[i]; ++d, ++at) {
      if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
      value = value * 10 + (text[at] - '0');
    }
    values[i] = value;
  }
  return at == text.size();
}

}  // namespace

std::optional<double> SheetInstant(const std::string& date, const std::string& time) {
  static constexpr int kWidths[] = {2, 2, 4};
  int dmy[3] = {0, 0, 0};
  if (!ReadNumbers(date, '/', dmy, 3, kWidths) || !moon::IsValidDate(dmy[2], dmy[1], dmy[0])) return std::nullopt;
  // Midday stands for a time that cannot be read: the Moon's share then
  // errs by half a day at most.
  const common::ClockTime at = common::ReadClockTime(time).value_or(common::ClockTime{12, 0, 0});
  std::tm local{};
  local.tm_year = dmy[2] - 1900;
  local.tm_mon = dmy[1] - 1;
  local.tm_mday = dmy[0];
  local.tm_hour = at.hour;
  local.tm_min = at.minute;
  local.tm_sec = at.second;
  local.tm_isdst = -1;  // the zone's own rule for that day
  const std::time_t utc = std::mktime(&local);
  if (utc == static_cast<std::time_t>(-1)) return std::nullopt;
  return moon::kUnixEpochJd + static_cast<double>(utc) / 86400.0;
}

std::string MoonLine(const std::string& date, const std::string& time) {
  const std::optional<double> jd = SheetInstant(date, time);
  if (!jd) return {};
  const int percent = static_cast<int>(std::lround(moon::MoonAt(*jd).fraction * 100.0));
  std::string when = "le " + date;
  if (const std::optional<common::ClockTime> at = common::ReadClockTime(time)) {
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", at->hour % 100, at->minute % 100);
    when += std::string(" à ") + clock;
  } else {
    when += " à midi";
  }
  return std::string(moon::PhaseNameAt(*jd)) + ", éclairée à " + std::to_string(percent) + " % (" + when + ")";
}

}  // namespace paper
