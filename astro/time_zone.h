// SPDX-License-Identifier: GPL-3.0-or-later
// Civil time at a place from the system's time-zone database (TZif files
// under /usr/share/zoneinfo, or $TZDIR), with the POSIX rule at their end
// for the years past their last transition. Wall clock to UT and back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class TimeZone {
 public:
  // The zone of that IANA name ("Europe/Paris", "UTC"); none when the name
  // is not one (nothing outside the database is ever opened) or its file
  // cannot be read.
  static std::optional<TimeZone> Load(std::string_view name);
  // From the bytes of a TZif file; none when they are not one.
  static std::optional<TimeZone> FromBytes(std::string_view name, std::string_view bytes);

  const std::string& Name() const { return name_; }
  // Seconds east of Greenwich at a UT instant (seconds since 1970), summer
  // time included.
  int OffsetAt(std::int64_t utc) const;
  // Whether summer time is in force at that instant.
  bool IsDaylightAt(std::int64_t utc) const;
  // The abbreviation the zone's clocks show then ("CET", "EDT", "-03"); empty
  // when the database gives none.
  std::string AbbreviationAt(std::int64_t utc) const;

  // A wall-clock time (seconds since 1970 as if it were UT) as UT.
  enum class Fit { Exact, Repeated, Skipped };
  struct Instant {
    Fit fit = Fit::Exact;
    std::int64_t utc = 0;  // Repeated: the first of the two; Skipped: unset
  };
  Instant FromLocal(std::int64_t wall) const;

 private:
  struct Kind {
    int offset = 0;  // seconds east
    bool daylight = false;
    std::string abbreviation{};
  };
  // The rule after the last transition: "CET-1CEST,M3.5.0,M10.5.0/3".
  struct Rule {
    Kind standard, summer;
    bool hasSummer = false;
    // Each change as a day rule and a time of day in the clock then in force.
    struct Change {
      char form = 'M';  // 'M' month.week.day, 'J' day 1..365 without 29 Feb, 'N' day 0..365
      int month = 0, week = 0, weekday = 0, day = 0;
      std::int64_t seconds = 7200;
    } start, end;
  };
  static std::optional<Rule> ParseRule(std::string_view text);
  static std::int64_t ChangeUtc(const Rule::Change& change, int year, int offsetBefore);
  Kind KindAt(std::int64_t utc) const;

  std::string name_;
  std::vector<std::int64_t> transitions_;
  std::vector<unsigned char> kindOf_;  // per transition
  std::vector<Kind> kinds_;
  std::optional<Rule> rule_;
};

// The wall clock of a zone at a UT instant (seconds since 1970).
struct LocalClock {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int offset = 0;            // seconds east of Greenwich
  std::string abbreviation;  // as TimeZone::AbbreviationAt
};
LocalClock LocalClockAt(const TimeZone& zone, std::int64_t utc);

// The system's own zone name ($TZ, /etc/timezone, the /etc/localtime link),
// "UTC" when none can be told.
std::string SystemZoneName();

}  // namespace sky
