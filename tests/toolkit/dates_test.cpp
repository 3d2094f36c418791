// SPDX-License-Identifier: GPL-3.0-or-later
// Date values and masks: civil arithmetic, formatting and strict parsing.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/clock.h"
#include "toolkit/detail/date_picker.h"

namespace {

// Pins the behaviour of dates kept as one signed count of seconds from 1970. MakeDate turns parts
// into the count, the DateYear family turns it back, and masks carry it to and from text. The
// later tests take their expected values from MakeDate, so they fail too if it breaks. Impossible
// parts give -1, yet real dates before 1970 are negative as well, down to 1601.
TEST(Dates, MakeDateCountsSecondsFrom1970) {
  EXPECT_EQ(tk::MakeDate(1970, 1, 1), 0);
  EXPECT_EQ(tk::MakeDate(1970, 1, 2, 0, 0, 1), 86401);
  // 2000 is a leap year although it ends a century: 11017 days of 86400 seconds give 951868800.
  EXPECT_EQ(tk::MakeDate(2000, 3, 1), 951868800);
  // Two to the power 31, one second past what a signed 32-bit count can hold.
  EXPECT_EQ(tk::MakeDate(2038, 1, 19, 3, 14, 8), 2147483648LL);
  EXPECT_LT(tk::MakeDate(1601, 1, 1), 0);
  EXPECT_EQ(tk::MakeDate(2021, 2, 29), -1);  // no such day
  EXPECT_EQ(tk::MakeDate(1600, 12, 31), -1);  // before the range
  EXPECT_EQ(tk::MakeDate(2024, 13, 1), -1);
}

TEST(Dates, PartsRoundTripAcrossTheRange) {
  struct Case {
    int y, mo, d, h, mi, s;
  } cases[] = {
      {1601, 1, 1, 0, 0, 0},    {1900, 2, 28, 23, 59, 59}, {1969, 12, 31, 23, 59, 59},
      {2000, 2, 29, 12, 0, 0},  {2024, 3, 14, 21, 5, 9},   {9999, 12, 31, 23, 59, 59},
  };
  for (const Case& c : cases) {
    // The 1969 row is one second before the epoch, so its count is -1, the same number MakeDate
    // gives for impossible parts; its parts must still come back right.
    const std::int64_t date = tk::MakeDate(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(tk::DateYear(date), c.y);
    EXPECT_EQ(tk::DateMonth(date), c.mo);
    EXPECT_EQ(tk::DateDay(date), c.d);
    EXPECT_EQ(tk::DateHour(date), c.h);
    EXPECT_EQ(tk::DateMinute(date), c.mi);
    EXPECT_EQ(tk::DateSecond(date), c.s) << c.y;
  }
}

TEST(Dates, FormatFillsEveryToken) {
  const std::int64_t date = tk::MakeDate(2024, 3, 4, 5, 6, 7);
  EXPECT_EQ(tk::FormatDate("%dd/%mm/%yyyy", date), "04/03/2024");
  EXPECT_EQ(tk::FormatDate("%hh:%ii:%ss", date), "05:06:07");
  // Percent signs that start no token are copied as they stand, so two of them stay two.
  EXPECT_EQ(tk::FormatDate("%yy-%mm-%dd %hh%%", date), "24-03-04 05%%");
  EXPECT_EQ(tk::FormatDate("plain", date), "plain");
}

TEST(Dates, ParseAcceptsRealDatesAndRejectsTheRest) {
  struct Case {
    const char* mask;
    const char* text;
    bool ok;
    // Rejected rows leave these at zero because they are never compared. A mask with only a time
    // gives that time on 1 January 1970.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  } cases[] = {
      {"%dd/%mm/%yyyy", "14/03/2024", true, 2024, 3, 14, 0, 0, 0},
      {"%dd/%mm/%yyyy", "29/02/2024", true, 2024, 2, 29, 0, 0, 0},
      {"%dd/%mm/%yyyy", "4/3/2024", true, 2024, 3, 4, 0, 0, 0},
      {"%hh:%ii:%ss", "21:05:09", true, 1970, 1, 1, 21, 5, 9},
      {"%yy-%mm-%dd", "99-12-31", true, 1999, 12, 31, 0, 0, 0},
      {"%yy-%mm-%dd", "05-01-02", true, 2005, 1, 2, 0, 0, 0},
      {"%dd/%mm/%yyyy", "31/02/2021", false},  // February has no 31st
      {"%dd/%mm/%yyyy", "29/02/2023", false},  // not a leap year
      {"%dd/%mm/%yyyy", "00/01/2024", false},
      {"%dd/%mm/%yyyy", "14/13/2024", false},
      {"%dd/%mm/%yyyy", "14/03/2024x", false},  // trailing garbage
      {"%dd/%mm/%yyyy", "14-03-2024", false},   // wrong separator
      {"%dd/%mm/%yyyy", "14/03/24", false},     // too few year digits
      {"%dd/%mm/%yyyy", "", false},
      {"%dd/%mm/%yyyy", "14/03/1600", false},   // before the range
      {"%hh:%ii:%ss", "24:00:00", false},
      {"%hh:%ii:%ss", "12:60:00", false},
  };
  for (const Case& c : cases) {
    // No row parses to this value, so a write by a failed parse would show.
    std::int64_t date = 12345;
    const bool ok = tk::ParseDate(c.mask, c.text, date);
    EXPECT_EQ(ok, c.ok) << c.mask << " <- \"" << c.text << "\"";
    if (ok && c.ok) {
      // Two-digit years land in either century: 99 is read as 1999 and 05 as 2005.
      EXPECT_EQ(date, tk::MakeDate(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
    }
    if (!ok) {
      EXPECT_EQ(date, 12345) << "a failed parse leaves the value alone: " << c.text;
    }
  }
}

TEST(Dates, FormatAndParseAreInverse) {
  const std::int64_t date = tk::MakeDate(1987, 11, 23, 22, 45, 1);
  // The mask needs all six parts and a four-digit year, or the text would lose something the count
  // holds.
  const std::string mask = "%dd/%mm/%yyyy %hh:%ii:%ss";
  std::int64_t back = 0;
  ASSERT_TRUE(tk::ParseDate(mask, tk::FormatDate(mask, date), back));
  EXPECT_EQ(back, date);
}

TEST(Dates, MasksBecomeQtDisplayFormats) {
  EXPECT_EQ(tk::detail::QtDateFormat("%dd/%mm/%yyyy"), "dd/MM/yyyy");
  // In Qt formats MM is the month and mm the minutes, so %mm and %ii cannot be passed on
  // unchanged.
  EXPECT_EQ(tk::detail::QtDateFormat("%hh:%ii:%ss"), "HH:mm:ss");
  EXPECT_EQ(tk::detail::QtDateFormat("%yy.%mm"), "yy.MM");
  // Letters outside tokens are quoted so Qt shows them as they are.
  EXPECT_EQ(tk::detail::QtDateFormat("le %dd"), "'le 'dd");
}

}  // namespace
