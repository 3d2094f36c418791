// SPDX-License-Identifier: GPL-3.0-or-later
// TZif reading and the POSIX rule; see time_zone.h.
#include "astro/time_zone.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "astro/calendar.h"

namespace sky {
namespace {

// Zone files are small; anything larger is not one.
constexpr std::size_t kMaxZoneFile = 1 << 20;

// Folds size bytes, most significant first. A 4-byte value passes through int32 so that its sign
// survives: FF FF F1 F0 gives −3600, not 4294963696. Nothing is checked here, so the caller must
// know that at + size lies within bytes.
std::int64_t BigEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  if (size == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int64_t>(value);
}

// An IANA name: letters, digits, '_', '-', '+' in parts joined by '/'; no
// part may be "." or "..", so no name leaves the database's folder.
bool IsZoneName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') return false;
  std::size_t partStart = 0;
  // Runs one step past the last character, so that the final part is checked like those that a '/'
  // ends.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part == "." || part == "..") return false;
      partStart = i + 1;
      continue;
    }
    const char c = name[i];
    const bool fine = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '+' || c == '.';
    if (!fine) return false;
  }
  return true;
}

// A TZDIR that is set but empty counts as unset.
std::string ZoneFolder() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
}

// "[+-]hh[:mm[:ss]]" as seconds; text advances past it.
std::optional<std::int64_t> ClockSeconds(std::string_view& text) {
  int sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  std::int64_t total = 0;
  // Minutes and seconds may be missing and then count as zero; a colon with no digit after it
  // fails the whole text.
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != ':') break;
      text.remove_prefix(1);
    }
    int digits = 0;
    std::int64_t value = 0;
    // Three digits leave room for hours past 24: "50" is 180000 s. A fourth digit stays in text
    // for the caller to refuse.
    while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 3) {
      value = value * 10 + (text.front() - '0');
      text.remove_prefix(1);
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    total += value * (part == 0 ? 3600 : part == 1 ? 60 : 1);
  }
  // The sign covers the whole time, not the hours alone: "-3:30" is −12600.
  return sign * total;
}

// A rule's zone name ("CET", "<-03>" read as "-03"); text advances past it.
bool SkipName(std::string_view& text, std::string& name) {
  if (!text.empty() && text.front() == '<') {
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos) return false;
    name = std::string(text.substr(1, end - 1));
    text.remove_prefix(end + 1);
    return true;
  }
  std::size_t n = 0;
  while (n < text.size() && ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= 'a' && text[n] <= 'z'))) ++n;
  // A bare name needs at least three letters; between '<' and '>' neither length nor characters
  // are checked.
  if (n < 3) return false;
  name = std::string(text.substr(0, n));
  text.remove_prefix(n);
  return true;
}

// Reads at most four digits and no sign, so a result is 0 to 9999 and callers need test only the
// upper bound where 0 is allowed.
std::optional<int> Number(std::string_view& text) {
  int value = 0, digits = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 4) {
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

// Reads left to right: each helper cuts what it has read off the front of text, so the order of
// calls is the grammar. Any part that does not fit gives none rather than half a rule.
std::optional<TimeZone::Rule> TimeZone::ParseRule(std::string_view text) {
  Rule rule;
  std::string standardName, summerName;
  if (!SkipName(text, standardName)) return std::nullopt;
  const std::optional<std::int64_t> standard = ClockSeconds(text);
  if (!standard) return std::nullopt;
  // POSIX counts west of Greenwich as positive.
  rule.standard = {static_cast<int>(-*standard), false, standardName};
  // A name and an offset alone make a whole rule, with one clock all year.
  if (text.empty()) return rule;
  if (!SkipName(text, summerName)) return std::nullopt;
  rule.hasSummer = true;
  // Summer time is an hour ahead of standard unless the text gives its own offset: "CET-1CEST"
  // yields 3600 and 7200.
  rule.summer = {rule.standard.offset + 3600, true, summerName};
  if (!text.empty() && text.front() != ',') {
    const std::optional<std::int64_t> summer = ClockSeconds(text);
    if (!summer) return std::nullopt;
    rule.summer.offset = static_cast<int>(-*summer);
  }
  // The start of summer comes first, then its end; once a summer name is given, both are required.
  for (Rule::Change* change : {&rule.start, &rule.end}) {
    if (text.empty() || text.front() != ',') return std::nullopt;
    text.remove_prefix(1);
    if (!text.empty() && text.front() == 'M') {
      text.remove_prefix(1);
      const auto month = Number(text);
      if (!month || text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
      const auto week = Number(text);
      if (!week || text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
      const auto weekday = Number(text);
      if (!weekday || *month < 1 || *month > 12 || *week < 1 || *week > 5 || *weekday > 6) return std::nullopt;
      change->form = 'M';
      change->month = *month;
      change->week = *week;
      change->weekday = *weekday;
    } else {
      change->form = 'N';
      if (!text.empty() && text.front() == 'J') {
        change->form = 'J';
        text.remove_prefix(1);
      }
      const auto day = Number(text);
      if (!day || *day > 365 || (change->form == 'J' && *day < 1)) return std::nullopt;
      change->day = *day;
    }
    // Without "/time" the change comes at 02:00. A given time may be negative or exceed a day, and
    // ChangeUtc then lands on a neighbouring day.
    change->seconds = 7200;
    if (!text.empty() && text.front() == '/') {
      text.remove_prefix(1);
      const std::optional<std::int64_t> at = ClockSeconds(text);
      if (!at) return std::nullopt;
      change->seconds = *at;
    }
  }
  if (!text.empty()) return std::nullopt;
  return rule;
}

// Finds the day as a count from 1970, then adds the time of day. That time is read on the clock in
// force before the change, so offsetBefore must be the standard offset for the start of summer and
// the summer offset for its end.
std::int64_t TimeZone::ChangeUtc(const Rule::Change& change, int year, int offsetBefore) {
  std::int64_t days = moon::DaysFromCivil(year, 1, 1);
  if (change.form == 'J') {
    // Form 'J' never counts 29 February, so day 60 is 1 March in every year; in a leap year the
    // days from 59 on need one more.
    days += change.day - 1 + (IsLeap(year) && change.day > 59 ? 1 : 0);
  } else if (change.form == 'N') {
    days += change.day;
  } else {
    const std::int64_t first = moon::DaysFromCivil(year, change.month, 1);
    // 1970-01-01 was a Thursday (weekday 4).
    const int firstWeekday = static_cast<int>(((first % 7) + 7 + 4) % 7);
    // The first such weekday of the month, then whole weeks on. Week 5 means the last one, hence
    // the step back when the month is too short. M10.5.0 in 2024: 1 October is a Tuesday (2), so 1
    // + 5 + 28 = 34, brought back to 27.
    int day = 1 + (change.weekday - firstWeekday + 7) % 7 + 7 * (change.week - 1);
    while (day > DaysInMonth(year, change.month)) day -= 7;
    days = first + day - 1;
  }
  return days * 86400 + change.seconds - offsetBefore;
}

// Checks sizes before reading, then moves one cursor through the times, the kind of each time and
// the kinds themselves. A footer rule that cannot be parsed does not refuse the file: the zone is
// returned without a rule.
std::optional<TimeZone> TimeZone::FromBytes(std::string_view name, std::string_view bytes) {
  if (bytes.size() < 44 || bytes.substr(0, 4) != "TZif") return std::nullopt;
  TimeZone zone;
  zone.name_ = std::string(name);
  const char version = bytes[4];
  std::size_t at = 0;
  int timeSize = 4;
  // Counts of the header at 'at'; the block after it; its size.
  const auto counts = [&bytes](std::size_t header, std::int64_t (&c)[6]) {
    // The six counts fill the last 24 bytes of the 44-byte header.
    for (int i = 0; i < 6; ++i) c[i] = BigEndian(bytes, header + 20 + 4 * static_cast<std::size_t>(i), 4);
  };
  std::int64_t c[6];
  counts(0, c);
  const auto blockSize = [](const std::int64_t (&n)[6], int size) -> std::int64_t {
    // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    return n[3] * size + n[3] + n[4] * 6 + n[5] + n[2] * (size + 4) + n[1] + n[0];
  };
  // Bounds the counts before any size is computed from them: a negative one would become a huge
  // size_t, and the sums cannot overflow below this limit.
  for (const std::int64_t n : c) {
    if (n < 0 || n > 100000) return std::nullopt;
  }
  // From version 2 on, a second header and block repeat the data with 8-byte times. The first
  // block is only measured, always with 4-byte times, in order to step over it.
  if (version >= '2') {
    at = 44 + static_cast<std::size_t>(blockSize(c, 4));
    if (bytes.size() < at + 44 || bytes.substr(at, 4) != "TZif") return std::nullopt;
    counts(at, c);
    for (const std::int64_t n : c) {
      if (n < 0 || n > 100000) return std::nullopt;
    }
    timeSize = 8;
  }
  const std::size_t data = at + 44;
  const std::size_t size = static_cast<std::size_t>(blockSize(c, timeSize));
  // With the whole block present, the loops below need no bounds checks of their own. At least one
  // kind is required because KindAt calls kinds_.front().
  if (bytes.size() < data + size || c[4] < 1) return std::nullopt;
  const std::size_t timecnt = static_cast<std::size_t>(c[3]), typecnt = static_cast<std::size_t>(c[4]);
  std::size_t p = data;
  for (std::size_t i = 0; i < timecnt; ++i, p += static_cast<std::size_t>(timeSize))
    zone.transitions_.push_back(BigEndian(bytes, p, timeSize));
  for (std::size_t i = 0; i < timecnt; ++i, ++p) {
    const unsigned char kind = static_cast<unsigned char>(bytes[p]);
    // Keeps every entry of kindOf_ a valid index into kinds_, which KindAt relies on.
    if (kind >= typecnt) return std::nullopt;
    zone.kindOf_.push_back(kind);
  }
  // Must be computed before the next loop moves p: the names start after the last 6-byte kind.
  const std::size_t names = p + typecnt * 6;
  const std::size_t charcnt = static_cast<std::size_t>(c[5]);
  for (std::size_t i = 0; i < typecnt; ++i, p += 6) {
    // Each kind's abbreviation: a NUL-ended text in the block after the kinds.
    const std::size_t index = static_cast<unsigned char>(bytes[p + 5]);
    std::string abbreviation;
    // An index outside the names leaves the abbreviation empty; a name with no NUL runs to the end
    // of the block.
    if (index < charcnt) {
      const std::string_view block = bytes.substr(names, charcnt);
      abbreviation = std::string(block.substr(index, block.find('\0', index) - index));
    }
    zone.kinds_.push_back({static_cast<int>(BigEndian(bytes, p, 4)), bytes[p + 4] != 0, std::move(abbreviation)});
  }
  // KindAt searches the transitions by halves, which needs them in order; equal times pass.
  if (!std::is_sorted(zone.transitions_.begin(), zone.transitions_.end())) return std::nullopt;
  if (version >= '2') {
    // The rule stands between two newlines right after the 8-byte block; an empty line there means
    // no rule.
    const std::size_t footer = data + size;
    if (footer < bytes.size() && bytes[footer] == '\n') {
      const std::size_t end = bytes.find('\n', footer + 1);
      if (end != std::string_view::npos && end > footer + 1)
        zone.rule_ = ParseRule(bytes.substr(footer + 1, end - footer - 1));
    }
  }
  return zone;
}

std::optional<TimeZone> TimeZone::Load(std::string_view name) {
  if (!IsZoneName(name)) return std::nullopt;
  std::ifstream in(ZoneFolder() + "/" + std::string(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  // One byte more than the limit, so that a file too large shows as got > kMaxZoneFile without its
  // size being asked.
  bytes.resize(kMaxZoneFile + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::size_t got = static_cast<std::size_t>(in.gcount());
  if (got > kMaxZoneFile) return std::nullopt;
  bytes.resize(got);
  return FromBytes(name, bytes);
}

// Splits time in three: before the first transition, between transitions, and from the last one
// on, where the rule takes over if there is one.
TimeZone::Kind TimeZone::KindAt(std::int64_t utc) const {
  if (!transitions_.empty() && utc < transitions_.front()) {
    // Before the first change: the first kind that is not summer time.
    for (const Kind& kind : kinds_) {
      if (!kind.daylight) return kind;
    }
    return kinds_.front();
  }
  if (transitions_.empty() || utc >= transitions_.back()) {
    // Without a rule the last transition's kind holds for good, and a zone with no transitions
    // keeps its first kind.
    if (!rule_) return transitions_.empty() ? kinds_.front() : kinds_[kindOf_.back()];
    const Rule& rule = *rule_;
    if (!rule.hasSummer) return rule.standard;
    // Rounds down before 1970 too: −1 s belongs to day −1, where plain division would give day 0.
    const std::int64_t days = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
    const int year = moon::CivilFromDays(days).year;
    const std::int64_t start = ChangeUtc(rule.start, year, rule.standard.offset);
    const std::int64_t end = ChangeUtc(rule.end, year, rule.summer.offset);
    // South of the equator summer spans the new year.
    const bool summer = start < end ? (utc >= start && utc < end) : (utc >= start || utc < end);
    return summer ? rule.summer : rule.standard;
  }
  // A transition counts from its very second, so the one wanted is the last at or before utc. The
  // earlier branches ensure that there is one.
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), utc);
  const std::size_t index = static_cast<std::size_t>(after - transitions_.begin()) - 1;
  return kinds_[kindOf_[index]];
}

int TimeZone::OffsetAt(std::int64_t utc) const { return KindAt(utc).offset; }

bool TimeZone::IsDaylightAt(std::int64_t utc) const { return KindAt(utc).daylight; }

std::string TimeZone::AbbreviationAt(std::int64_t utc) const { return KindAt(utc).abbreviation; }

TimeZone::Instant TimeZone::FromLocal(std::int64_t wall) const {
  // Every change of offset is more than two days from the next, so the
  // offsets a day before and after are the only ones that can apply.
  std::vector<std::int64_t> fits;
  for (const int offset : {OffsetAt(wall - 86400 * 2), OffsetAt(wall + 86400 * 2), OffsetAt(wall)}) {
    const std::int64_t utc = wall - offset;
    // An offset counts only if the zone really has it at the instant it leads to. Under the rule
    // "CET-1CEST,M3.5.0,M10.5.0/3", 02:30 on 31 March 2024 fits neither offset and is Skipped; on
    // 27 October it fits both, and 00:30 UT is returned as Repeated. Offsets that agree give one
    // instant, which must be kept once or it would pass for Repeated.
    if (OffsetAt(utc) == offset && std::find(fits.begin(), fits.end(), utc) == fits.end()) fits.push_back(utc);
  }
  if (fits.empty()) return {Fit::Skipped, 0};
  std::sort(fits.begin(), fits.end());
  return {fits.size() > 1 ? Fit::Repeated : Fit::Exact, fits.front()};
}

LocalClock LocalClockAt(const TimeZone& zone, std::int64_t utc) {
  LocalClock clock;
  clock.offset = zone.OffsetAt(utc);
  clock.abbreviation = zone.AbbreviationAt(utc);
  const std::int64_t wall = utc + clock.offset;
  // Rounding down keeps seconds within 0 to 86399: a wall time of −3600 is day −1 and 82800 s, so
  // 23:00 on 31 December 1969.
  const std::int64_t days = wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
  const moon::CivilTime date = moon::CivilFromDays(days);
  const std::int64_t seconds = wall - days * 86400;
  clock.year = date.year;
  clock.month = date.month;
  clock.day = date.day;
  clock.hour = static_cast<int>(seconds / 3600);
  clock.minute = static_cast<int>(seconds / 60 % 60);
  clock.second = static_cast<int>(seconds % 60);
  return clock;
}

// Tries each source in turn and accepts a name only if its zone loads, so a bad setting falls
// through to the next source.
std::string SystemZoneName() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    std::string_view name(tz);
    if (name.front() == ':') name.remove_prefix(1);
    const std::string folder = ZoneFolder() + "/";
    // TZ may hold a full path into the zone folder; what follows the folder is the name. A POSIX
    // rule with commas fails IsZoneName and is passed over.
    if (name.substr(0, folder.size()) == folder) name.remove_prefix(folder.size());
    if (IsZoneName(name) && TimeZone::Load(name)) return std::string(name);
  }
  std::ifstream file("/etc/timezone");
  std::string line;
  if (file && std::getline(file, line) && IsZoneName(line) && TimeZone::Load(line)) return line;
  std::error_code error;
  const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
  if (const std::size_t at = target.find("zoneinfo/"); !error && at != std::string::npos) {
    // Skips the 9 characters of "zoneinfo/": "/usr/share/zoneinfo/Europe/Paris" gives
    // "Europe/Paris".
    const std::string name = target.substr(at + 9);
    if (IsZoneName(name) && TimeZone::Load(name)) return name;
  }
  return "UTC";
}

}  // namespace sky
