// SPDX-License-Identifier: GPL-3.0-or-later
// Date values and masks: civil-calendar arithmetic on seconds from 1970-01-01
// of the local wall clock, years 1601 to 9999.
#include <cstdint>
#include <string>

#include "common/civil_days.h"
#include "toolkit/clock.h"

namespace tk {
namespace {

// MakeDate and ParseDate refuse years outside these bounds through Valid; CivilFromDate doesn't
// check them. The date picker sets the same range on its widget, so change both together.
constexpr int kMinYear = 1601;
constexpr int kMaxYear = 9999;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table unchecked; Valid tests the month before calling
// this.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct Civil {
  int year, month, day, hour, minute, second;
};

// Division truncates toward zero, so a time before 1970 leaves a negative rest, and one day is
// borrowed to bring it into 0 to 86399. For -1: days 0 and rest -1 become days -1 and rest 86399,
// which is 1969-12-31 23:59:59.
Civil CivilFromDate(std::int64_t date) {
  std::int64_t days = date / 86400;
  std::int64_t rest = date % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const common::CivilDay civil = common::CivilFromDays(days);
  return {civil.year, civil.month, civil.day, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60)};
}

bool Valid(int y, int mo, int d, int h, int mi, int s) {
  return y >= kMinYear && y <= kMaxYear && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 &&
         h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Pads with zeros on the left but never cuts: 5 in two digits gives "05", while a longer number is
// written whole.
void AppendNumber(std::string& out, int value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  out += text;
}

// at must not exceed s.size(), or compare throws. Near the end compare sees only the characters
// left, so a cut-off token simply doesn't match.
bool StartsWith(const std::string& s, std::size_t at, const char* token) {
  return s.compare(at, std::char_traits<char>::length(token), token) == 0;
}

// Reads between minDigits and maxDigits decimal digits at text[pos].
bool ReadNumber(const std::string& text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
  // Stops at maxDigits even if more digits follow, so adjacent tokens such as "%dd%mm" can split
  // "0503". On failure pos and value may already have changed; ParseDate then gives up at once.
  int count = 0;
  value = 0;
  while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  return count >= minDigits;
}

}  // namespace

std::int64_t MakeDate(int year, int month, int day, int hour, int minute, int second) {
  if (!Valid(year, month, day, hour, minute, second)) return -1;
  // For example, 1970-01-02 01:00:00 is 1 * 86400 + 3600 = 90000.
  return common::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int DateYear(std::int64_t date) { return CivilFromDate(date).year; }
int DateMonth(std::int64_t date) { return CivilFromDate(date).month; }
int DateDay(std::int64_t date) { return CivilFromDate(date).day; }
int DateHour(std::int64_t date) { return CivilFromDate(date).hour; }
int DateMinute(std::int64_t date) { return CivilFromDate(date).minute; }
int DateSecond(std::int64_t date) { return CivilFromDate(date).second; }

std::string FormatDate(const std::string& mask, std::int64_t date) {
  const Civil c = CivilFromDate(date);
  std::string out;
  for (std::size_t i = 0; i < mask.size();) {
    // "%yyyy" has to be tried before "%yy", which is its prefix; otherwise 2024 would come out as
    // "24yy". ParseDate needs the same order.
    if (StartsWith(mask, i, "%yyyy")) {
      AppendNumber(out, c.year, 4);
      i += 5;
    } else if (StartsWith(mask, i, "%yy")) {
      AppendNumber(out, c.year % 100, 2);
      i += 3;
    } else if (StartsWith(mask, i, "%mm")) {
      AppendNumber(out, c.month, 2);
      i += 3;
    } else if (StartsWith(mask, i, "%dd")) {
      AppendNumber(out, c.day, 2);
      i += 3;
    } else if (StartsWith(mask, i, "%hh")) {
      AppendNumber(out, c.hour, 2);
      i += 3;
    } else if (StartsWith(mask, i, "%ii")) {
      AppendNumber(out, c.minute, 2);
      i += 3;
    } else if (StartsWith(mask, i, "%ss")) {
      AppendNumber(out, c.second, 2);
      i += 3;
    } else {
      // Anything that starts no token, a lone '%' included, is copied as it stands.
      out += mask[i++];
    }
  }
  return out;
}

bool ParseDate(const std::string& mask, const std::string& text, std::int64_t& date) {
  // Fields the mask doesn't mention keep these values: "%hh:%ii" with "10:30" gives 37800, that
  // time on 1970-01-01.
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < mask.size();) {
    int* field = nullptr;
    // Except for years, one digit is enough, so "%dd/%mm/%yyyy" accepts "5/3/2024".
    int minDigits = 1, maxDigits = 2, tokenLength = 3;
    bool shortYear = false;
    if (StartsWith(mask, i, "%yyyy")) {
      field = &year;
      minDigits = maxDigits = 4;
      tokenLength = 5;
    } else if (StartsWith(mask, i, "%yy")) {
      field = &year;
      minDigits = 2;
      shortYear = true;
    } else if (StartsWith(mask, i, "%mm")) {
      field = &month;
    } else if (StartsWith(mask, i, "%dd")) {
      field = &day;
    } else if (StartsWith(mask, i, "%hh")) {
      field = &hour;
    } else if (StartsWith(mask, i, "%ii")) {
      field = &minute;
    } else if (StartsWith(mask, i, "%ss")) {
      field = &second;
    }
    if (field != nullptr) {
      if (!ReadNumber(text, pos, minDigits, maxDigits, *field)) return false;
      // Two-digit years: 70-99 are the 1900s, 00-69 the 2000s.
      if (shortYear) *field += *field >= 70 ? 1900 : 2000;
      i += tokenLength;
    } else {
      // Literal mask characters must appear in the text exactly, case and spaces included.
      if (pos >= text.size() || text[pos] != mask[i]) return false;
      ++pos;
      ++i;
    }
  }
  // Text left over after the mask is used up makes the parse fail.
  if (pos != text.size()) return false;
  // Tested here rather than by looking for -1 from MakeDate, because -1 is also the value of
  // 1969-12-31 23:59:59. date is written only after every check has passed, so a failed parse
  // leaves the caller's value alone.
  if (!Valid(year, month, day, hour, minute, second)) return false;
  date = MakeDate(year, month, day, hour, minute, second);
  return true;
}

}  // namespace tk
