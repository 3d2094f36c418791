// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and times of OAL documents; see oal_time.h.
#include "exchange/oal_time.h"

#include <cstdio>
#include <ctime>

namespace exchange {
namespace {

// Converts between date and time texts and WallClock, a bare set of calendar fields with no zone.
// Parsers pick numbers out of fixed positions with Digits, check them with ValidDate and
// ValidTime, and assign the caller's value only once everything has passed. Offsets and zone
// conversions go through the C library's mktime, timegm and localtime_r, so their results depend
// on the time zone the process runs in.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (text.size() < at + count) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must already be 1 to 12; ValidDate tests the month before it
// calls here.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

bool ValidDate(const WallClock& m) {
  return m.year >= 1 && m.year <= 9999 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
         m.day <= DaysIn(m.year, m.month);
}

// Hour 24 and second 60 are both refused, so ParseDateTime has to rewrite 24:00:00 before it asks.
bool ValidTime(const WallClock& m) {
  return m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59 && m.second >= 0 && m.second <= 59;
}

std::tm TmOf(const WallClock& m) {
  std::tm tm{};
  tm.tm_year = m.year - 1900;
  tm.tm_mon = m.month - 1;
  tm.tm_mday = m.day;
  tm.tm_hour = m.hour;
  tm.tm_min = m.minute;
  tm.tm_sec = m.second;
  // -1 lets mktime work out whether summer time applies at that moment.
  tm.tm_isdst = -1;
  return tm;
}

WallClock WallOf(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

bool ParseSheetDate(std::string_view text, WallClock& into) {
  // Starting from the caller's value keeps its time of day, and a failed parse leaves that value
  // untouched.
  WallClock m = into;
  if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !Digits(text, 0, 2, m.day) ||
      !Digits(text, 3, 2, m.month) || !Digits(text, 6, 4, m.year) || !ValidDate(m))
    return false;
  into = m;
  return true;
}

std::string SheetDateText(const WallClock& m) {
  char text[16];
  // The remainders bound the width of each field, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", m.day % 100, m.month % 100, m.year % 10000);
  return text;
}

std::string SheetTimeText(const WallClock& m) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", m.hour % 100, m.minute % 100, m.second % 100);
  return text;
}

int LocalOffsetMinutes(const WallClock& local) {
  std::tm tm = TmOf(local);
  const std::time_t at = std::mktime(&tm);
  std::tm back{};
  // A moment the C library cannot convert counts as offset 0.
  if (at == static_cast<std::time_t>(-1) || localtime_r(&at, &back) == nullptr) return 0;
  return static_cast<int>(back.tm_gmtoff / 60);
}

int StandardOffsetMinutes(int year) {
  // Summer time only ever adds: the smaller of midwinter's and midsummer's
  // offsets is the standard one, in either hemisphere.
  const int january = LocalOffsetMinutes({year, 1, 15, 12, 0, 0});
  // With 60 in January and 120 in July the answer is 60; with 660 and 600 it is 600.
  const int july = LocalOffsetMinutes({year, 7, 15, 12, 0, 0});
  return january < july ? january : july;
}

std::string DateTimeText(const WallClock& m, int offsetMinutes) {
  const char sign = offsetMinutes < 0 ? '-' : '+';
  // The sign is taken apart from the size because -30 / 60 is 0 and would lose it: -210 becomes
  // "-03:30", -30 becomes "-00:30".
  const int size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", m.year % 10000, m.month % 100,
                m.day % 100, m.hour % 100, m.minute % 100, m.second % 100, sign, (size / 60) % 100, size % 60);
  return text;
}

bool ParseDateTime(std::string_view text, DateTime& into) {
  DateTime read;
  WallClock& m = read.wall;
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || !Digits(text, 0, 4, m.year) || !Digits(text, 5, 2, m.month) ||
      !Digits(text, 8, 2, m.day) || !Digits(text, 11, 2, m.hour) || !Digits(text, 14, 2, m.minute) ||
      !Digits(text, 17, 2, m.second))
    return false;
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return false;
  }
  if (at < text.size()) {
    if (text[at] == 'Z' && at + 1 == text.size()) {
      read.offsetMinutes = 0;
    } else {
      int hours = 0, minutes = 0;
      // The exact length is tested first, so the sign, colon and digit positions after it all
      // exist.
      if (text.size() != at + 6 || (text[at] != '+' && text[at] != '-') || text[at + 3] != ':' ||
          !Digits(text, at + 1, 2, hours) || !Digits(text, at + 4, 2, minutes) || hours > 14 || minutes > 59)
        return false;
      read.offsetMinutes = (text[at] == '-' ? -1 : 1) * (hours * 60 + minutes);
    }
  }
  // xsd:dateTime writes the end of a day as 24:00:00: the next day's midnight.
  if (m.hour == 24 && m.minute == 0 && m.second == 0 && ValidDate(m)) {
    // 2023-02-28T24:00:00 becomes 2023-03-01T00:00:00. The last day of 9999 rolls into year 10000,
    // which the check below refuses.
    m.hour = 0;
    if (++m.day > DaysIn(m.year, m.month)) {
      m.day = 1;
      if (++m.month > 12) m.month = 1, ++m.year;
    }
  }
  if (!ValidDate(m) || !ValidTime(m)) return false;
  into = read;
  return true;
}

WallClock ToLocalClock(const DateTime& moment) {
  if (!moment.offsetMinutes) return moment.wall;
  std::tm tm = TmOf(moment.wall);
  tm.tm_isdst = 0;
  // timegm reads the fields as UT, so the offset is subtracted: 22:10 at +01:00 is 21:10 UT.
  const std::time_t at = timegm(&tm) - static_cast<std::time_t>(*moment.offsetMinutes) * 60;
  std::tm local{};
  if (localtime_r(&at, &local) == nullptr) return moment.wall;
  const WallClock wall = WallOf(local);
  return ValidDate(wall) ? wall : moment.wall;
}

}  // namespace exchange
