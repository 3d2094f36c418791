// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sheet's time: the ways people write a time, and texts that are none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/time_text.h"

namespace {

using common::ClockTime;
using common::ReadClockTime;

std::string Shown(const std::optional<ClockTime>& t) {
  if (!t) return "no time";
  return std::to_string(t->hour) + ":" + std::to_string(t->minute) + ":" + std::to_string(t->second);
}

TEST(ReadClockTime, ReadsTheUsualForms) {
  struct Case {
    const char* text;
    ClockTime time;
  };
  const Case cases[] = {
      {"21:30", {21, 30, 0}},
      {"21:30:15", {21, 30, 15}},
      {"9:05", {9, 5, 0}},
      {"09:05:00", {9, 5, 0}},
      {"00:00", {0, 0, 0}},
      {"23:59:59", {23, 59, 59}},
      {"21.30", {21, 30, 0}},
      {"21.30.15", {21, 30, 15}},
      {"21h30", {21, 30, 0}},
      {"21H30", {21, 30, 0}},
      {"21 h 30", {21, 30, 0}},
      {"21\xC2\xA0h\xC2\xA0" "30", {21, 30, 0}},  // no-break spaces
      {"21\xE2\x80\xAFh", {21, 0, 0}},            // narrow no-break space
      {"21h", {21, 0, 0}},
      {"9h5", {9, 5, 0}},
      {"21h30min", {21, 30, 0}},
      {"21h30mn", {21, 30, 0}},
      {"21h30m15s", {21, 30, 15}},
      {"21h30m15", {21, 30, 15}},
      {"21 h 30 min 15 s", {21, 30, 15}},
      {"  21:30  ", {21, 30, 0}},
      {"21 : 30", {21, 30, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(ReadClockTime(c.text)), Shown(c.time)) << "\"" << c.text << "\"";
  }
}

TEST(ReadClockTime, RefusesWhatIsNoTime) {
  for (const char* text : {
           // out of range
           "24:00", "24h", "21:60", "21h60", "21:30:60", "99:99",
           // garbage and free text
           "", " ", "-", "soir", "vers minuit", "21", "2130", ":30", "h30", "21:", "21h30 environ",
           "environ 21h", "21:30:15:00", "21::30", "2 1:30",
           // minutes and seconds that are not two digits after ':' or '.'
           "21:5", "21.5", "21:30:5", "021:30", "21:030",
           // separators mixed, units out of order
           "21:30.15", "21.30:15", "21h30:15", "21:30m", "21h30s", "21m30", "21h30m15s00",
       }) {
    EXPECT_EQ(Shown(ReadClockTime(text)), "no time") << "\"" << text << "\"";
  }
}

}  // namespace
