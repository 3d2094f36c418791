// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/ramp_file.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>

#include "common/atomic_file.h"
#include "common/leftover_temporaries.h"
#include "common/path_parts.h"
#include "common/whole_file.h"

namespace carmelle {
namespace {

// Turns ramps into line-based text and back, and moves that text to and from disk. FormatRamps and
// ParseRamps work on strings alone; WriteRampFile and ReadRampFile wrap them with the file access.
// Parsing pulls one line at a time from a Reader, which also checks the numbers on it. The first
// deviation rejects the whole text, so a caller gets the full list of CRTCs or none.
constexpr const char* kHeader = "carmelle-rampes 1";
constexpr std::size_t kMaxRampSize = 65536;
constexpr std::size_t kMaxCrtcs = 256;
constexpr std::uint64_t kMaxFileBytes = 64 * 1024 * 1024;

void AppendChannel(std::string& out, const Channel& channel) {
  for (std::size_t i = 0; i < channel.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(channel[i]);
  }
  out += '\n';
}

// Reads whitespace-separated unsigned numbers, one line at a time.
class Reader {
 public:
  explicit Reader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool AtEnd() const { return p_ == end_; }

  // The view points into the text given to the constructor, which must outlive it. The newline is
  // consumed but not returned, and a last line without one is still delivered.
  std::string_view Line() {
    const char* start = p_;
    while (p_ != end_ && *p_ != '\n') ++p_;
    std::string_view line(start, static_cast<std::size_t>(p_ - start));
    if (p_ != end_) ++p_;
    return line;
  }

  // Only spaces separate numbers, in runs of any length and also at either end; a tab, a sign or a
  // letter fails. Too few values fail as well as too many.
  static bool Numbers(std::string_view line, std::vector<unsigned long long>& out, std::size_t expected,
                      unsigned long long max) {
    out.clear();
    const char* p = line.data();
    const char* end = line.data() + line.size();
    while (p != end) {
      if (*p == ' ') {
        ++p;
        continue;
      }
      unsigned long long v = 0;
      auto [next, ec] = std::from_chars(p, end, v);
      // from_chars reports a number too big for the type as an error. Testing the count before
      // storing stops an overlong line at its first extra value, so `out` never outgrows
      // `expected`.
      if (ec != std::errc() || v > max || out.size() == expected) return false;
      // from_chars stops without error at the first non-digit, so "12x" would otherwise pass as
      // 12.
      if (next != end && *next != ' ') return false;
      out.push_back(v);
      p = next;
    }
    return out.size() == expected;
  }

 private:
  const char* p_;
  const char* end_;
};

bool ReadChannel(Reader& reader, std::size_t size, Channel& channel) {
  if (reader.AtEnd()) return false;
  std::vector<unsigned long long> values;
  // The limit of 65535 makes the narrowing to 16 bits below lossless.
  if (!Reader::Numbers(reader.Line(), values, size, 65535)) return false;
  channel.assign(values.begin(), values.end());
  return true;
}

}  // namespace

// The size written is that of the red channel, so the text parses back only for ramps whose three
// channels agree. A two-entry identity on screen 0, CRTC 63 starts with "crtc 0 63 2" and then "0
// 65535" three times.
std::string FormatRamps(const std::vector<CrtcRamp>& crtcs) {
  std::string out = std::string(kHeader) + '\n';
  for (const CrtcRamp& c : crtcs) {
    out += "crtc " + std::to_string(c.id.screen) + ' ' + std::to_string(c.id.crtc) + ' ' +
           std::to_string(c.ramp.size()) + '\n';
    AppendChannel(out, c.ramp.red);
    AppendChannel(out, c.ramp.green);
    AppendChannel(out, c.ramp.blue);
  }
  return out;
}

std::optional<std::vector<CrtcRamp>> ParseRamps(const std::string& text) {
  Reader reader(text);
  // A header with nothing after it is valid and gives an empty list, not nullopt.
  if (reader.AtEnd() || reader.Line() != kHeader) return std::nullopt;
  std::vector<CrtcRamp> crtcs;
  std::vector<unsigned long long> head;
  while (!reader.AtEnd()) {
    std::string_view line = reader.Line();
    // Blank lines are refused here too, even after the last block.
    if (line.substr(0, 5) != "crtc ") return std::nullopt;
    if (!Reader::Numbers(line.substr(5), head, 3, 0xFFFFFFFFull)) return std::nullopt;
    // These bounds come before the casts and before any channel is read: the screen number then
    // fits an int, and a zero size cannot produce an empty ramp.
    if (head[0] > 1024 || head[2] == 0 || head[2] > kMaxRampSize || crtcs.size() == kMaxCrtcs) {
      return std::nullopt;
    }
    CrtcRamp c;
    c.id = CrtcId{static_cast<int>(head[0]), static_cast<unsigned long>(head[1])};
    const auto size = static_cast<std::size_t>(head[2]);
    if (!ReadChannel(reader, size, c.ramp.red) || !ReadChannel(reader, size, c.ramp.green) ||
        !ReadChannel(reader, size, c.ramp.blue)) {
      return std::nullopt;
    }
    // A CRTC listed twice would leave two candidates for its own ramp.
    for (const CrtcRamp& other : crtcs) {
      if (other.id == c.id) return std::nullopt;
    }
    crtcs.push_back(std::move(c));
  }
  return crtcs;
}

// `out` changes only when the result is Found.
ReadResult ReadRampFile(const std::string& path, std::vector<CrtcRamp>& out) {
  const common::FileBytes read = common::ReadWholeFile(path, kMaxFileBytes, common::Links::Refuse);
  if (!read.ok()) {
    // Only a failed open with ENOENT counts as missing; a read error or text that does not parse
    // is Unreadable, so the caller can tell "nothing saved" from "saved but unusable".
    const bool missing = read.status.step == common::FileStep::Open && read.status.error == ENOENT;
    return missing ? ReadResult::Missing : ReadResult::Unreadable;
  }
  auto parsed = ParseRamps(read.bytes);
  if (!parsed) return ReadResult::Unreadable;
  out = std::move(*parsed);
  return ReadResult::Found;
}

bool WriteRampFile(const std::string& path, const std::vector<CrtcRamp>& crtcs) {
  // A Carmelle killed while writing left its temporary; this write clears it.
  const std::string name = common::FileNameOf(path);
  common::RemoveLeftoverTemporaries(common::FolderOf(path), [&name](std::string_view target) {
    return target == std::string_view(name).substr(0, common::kMaxNameKept);
  });
  const common::FileStatus written = common::ReplaceFile(path, FormatRamps(crtcs), 0600);
  if (!written.ok()) errno = written.error;
  return written.ok();
}

bool RemoveRampFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace carmelle
