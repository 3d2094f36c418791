// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/calendar.h"

#include <cmath>
#include <cstdio>

#include "common/civil_days.h"

namespace moon {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must already be 1 to 12, since it indexes the table; IsValidDate tests the month before it
// calls this.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` decimal digits at `pos`.
bool Digits(std::string_view s, std::size_t pos, std::size_t width, int& value) {
  if (pos + width > s.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

// Checks the first ten characters and ignores what follows, so that ParseUtcInstant can go on from
// there; ParseDate tests the length itself.
bool DatePart(std::string_view s, int& y, int& m, int& d) {
  return s.size() >= 10 && Digits(s, 0, 4, y) && s[4] == '-' && Digits(s, 5, 2, m) &&
         s[7] == '-' && Digits(s, 8, 2, d) && IsValidDate(y, m, d);
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

std::int64_t DaysFromCivil(int year, int month, int day) { return common::DaysFromCivil(year, month, day); }

CivilTime CivilFromDays(std::int64_t days) {
  const common::CivilDay civil = common::CivilFromDays(days);
  CivilTime t;
  t.year = civil.year;
  t.month = civil.month;
  t.day = civil.day;
  return t;
}

double JulianDayFromCivil(const CivilTime& t) {
  const double days = static_cast<double>(DaysFromCivil(t.year, t.month, t.day));
  return kUnixEpochJd + days + (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
}

CivilTime CivilFromJulianDay(double jd) {
  // Rounding comes before the split into fields, so 23:59:59.7 carries into 00:00:00 of the next
  // day and no field ever reads 60.
  const auto seconds = static_cast<std::int64_t>(std::llround((jd - kUnixEpochJd) * 86400.0));
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Integer division truncates towards zero. One second before 1970 gives days 0 and rest -1,
  // which become day -1 and 86399, that is 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  CivilTime t = CivilFromDays(days);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::optional<double> ParseDate(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || !DatePart(text, y, m, d)) return std::nullopt;
  return JulianDayFromCivil(CivilTime{y, m, d, 0, 0, 0});
}

std::optional<double> ParseUtcInstant(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!DatePart(text, y, mo, d) || text.size() < 16 || text[10] != 'T' ||
      !Digits(text, 11, 2, h) || text[13] != ':' || !Digits(text, 14, 2, mi) || h > 23 ||
      mi > 59)
    return std::nullopt;
  std::size_t pos = 16;
  double fraction = 0.0;
  if (pos < text.size() && text[pos] == ':') {
    if (!Digits(text, pos + 1, 2, s) || s > 59) return std::nullopt;
    pos += 3;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
      double scale = 0.1;
      std::size_t digits = 0;
      // For ".25" this adds 2 × 0.1, then 5 × 0.01. The count of digits serves to refuse a
      // separator with nothing after it.
      for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
        fraction += (text[pos] - '0') * scale;
        scale /= 10.0;
      }
      if (digits == 0) return std::nullopt;
    }
  }
  // The whole remainder must be the zone, so trailing text is refused too.
  const std::string_view zone = text.substr(pos);
  if (zone != "Z" && zone != "+00:00") return std::nullopt;
  // CivilTime holds whole seconds, so the fraction is added afterwards, as a part of a day.
  return JulianDayFromCivil(CivilTime{y, mo, d, h, mi, s}) + fraction / 86400.0;
}

std::string FormatUtc(double jd) {
  const CivilTime t = CivilFromJulianDay(jd);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

std::optional<CivilTime> ReadDayMonthYear(std::string_view text) {
  int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, part = 0;
  for (const char c : text) {
    if (c == '/') {
      if (++part > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      // This limit on digits also keeps the multiplication above from overflowing an int.
      if (++digits[part] > (part == 2 ? 4 : 2)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 4) return std::nullopt;
  if (!IsValidDate(parts[2], parts[1], parts[0])) return std::nullopt;
  CivilTime date;
  date.year = parts[2];
  date.month = parts[1];
  date.day = parts[0];
  return date;
}

}  // namespace moon
