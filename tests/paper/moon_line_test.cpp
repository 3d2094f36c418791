// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon line of a printed sheet, from the sheet's date and time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "paper/moon_line.h"

namespace {

// The sheet's time is local: these cases are computed for UTC.
class MoonLine : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz != nullptr ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string saved_;
  bool hadTz_ = false;
};

TEST_F(MoonLine, NamesThePhaseAndTheLitShareOnTheSheetsDay) {
  struct Case {
    const char* date;
    const char* time;
    const char* line;
  };
  // New moon 04/11/2021 21:14 UT; full moon 19/11/2021 08:57 UT, during a
  // lunar eclipse, so within a degree of opposition: 100 % to the unit.
  for (const Case& c : {
           Case{"19/11/2021", "09:00:00", "Pleine lune, éclairée à 100 % (le 19/11/2021 à 09:00)"},
           Case{"04/11/2021", "21:00", "Nouvelle lune, éclairée à 0 % (le 04/11/2021 à 21:00)"},
           Case{"05/11/2021", "22:10:00", "Premier croissant, éclairée à 2 % (le 05/11/2021 à 22:10)"},
           Case{"19/11/2021", "-", "Pleine lune, éclairée à 100 % (le 19/11/2021 à midi)"},
           // Times written otherwise are the same times.
           Case{"04/11/2021", "21h00", "Nouvelle lune, éclairée à 0 % (le 04/11/2021 à 21:00)"},
           Case{"05/11/2021", "22 h 10", "Premier croissant, éclairée à 2 % (le 05/11/2021 à 22:10)"},
           Case{"19/11/2021", "9:00", "Pleine lune, éclairée à 100 % (le 19/11/2021 à 09:00)"},
           Case{"19/11/2021", "24:00", "Pleine lune, éclairée à 100 % (le 19/11/2021 à midi)"},
       }) {
    EXPECT_EQ(paper::MoonLine(c.date, c.time), c.line) << c.date << " " << c.time;
  }
}

TEST_F(MoonLine, ADateThatCannotBeReadLeavesTheLineOut) {
  for (const char* date : {"", "-", "31/02/2021", "5/11/2021", "05/11/2021 ", "2021-11-05", "05/13/2021"}) {
    EXPECT_EQ(paper::MoonLine(date, "22:00:00"), "") << "date \"" << date << "\"";
    EXPECT_FALSE(paper::SheetInstant(date, "22:00:00").has_value()) << "date \"" << date << "\"";
  }
}

TEST_F(MoonLine, TheInstantIsTheLocalDateAndTime) {
  const auto utc = paper::SheetInstant("01/01/2000", "12:00:00");
  ASSERT_TRUE(utc.has_value());
  EXPECT_NEAR(*utc, 2451545.0, 1e-6);
  setenv("TZ", "Europe/Paris", 1);  // UTC+1 in winter
  tzset();
  const auto paris = paper::SheetInstant("01/01/2000", "12:00:00");
  ASSERT_TRUE(paris.has_value());
  EXPECT_NEAR(*paris, 2451545.0 - 1.0 / 24, 1e-6);
}

}  // namespace
