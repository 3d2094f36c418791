// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for time zones: the first byte chooses between a zone name
// (looked up in a folder of one zone, beside which a file that is no zone's
// lies) and the bytes of a TZif file. A name that loads names a file inside
// the folder; a file that is read gives wall-clock times that go back to
// themselves through the offsets it says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "astro/time_zone.h"

namespace fs = std::filesystem;

namespace {

// A TZif file of version 2 with one kind (UTC) and a footer rule of Paris.
std::string ParisLike() {
  std::string v1(44, '\0'), v2(44, '\0');
  const auto header = [](std::string& h) {
    h.replace(0, 5, "TZif2");
    h[20 + 4 * 4 + 3] = 1;  // typecnt
    h[20 + 5 * 4 + 3] = 4;  // charcnt
  };
  header(v1);
  header(v2);
  const std::string kind("\0\0\0\0\0\0", 6), chars("UTC\0", 4);
  return v1 + kind + chars + v2 + kind + chars + "\nCET-1CEST,M3.5.0,M10.5.0/3\n";
}

struct Folder {
  fs::path root, zones;
  Folder() {
    root = fs::temp_directory_path() / ("orvenne-fuzz-zone-" + std::to_string(getpid()));
    zones = root / "zones";
    fs::create_directories(zones / "Europe");
    std::ofstream(zones / "Europe" / "Paris", std::ios::binary) << ParisLike();
    std::ofstream(root / "secret", std::ios::binary) << ParisLike();
    setenv("TZDIR", zones.c_str(), 1);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void CheckName(std::string_view name) {
  static const Folder folder;
  if (!sky::TimeZone::Load(name)) return;
  // Only the one zone of the folder may load, whatever the name's spelling.
  std::error_code error;
  const fs::path found = fs::weakly_canonical(folder.zones / std::string(name), error);
  if (error || found != fs::weakly_canonical(folder.zones / "Europe" / "Paris")) std::abort();
}

void CheckFile(std::string_view bytes) {
  const std::optional<sky::TimeZone> zone = sky::TimeZone::FromBytes("Fuzz/Zone", bytes);
  if (!zone) return;
  // Wall-clock times from 1900 to 2100, a little over a month apart.
  for (std::int64_t wall = -2'208'988'800; wall < 4'102'444'800; wall += 3'000'017) {
    const sky::TimeZone::Instant instant = zone->FromLocal(wall);
    if (instant.fit == sky::TimeZone::Fit::Skipped) continue;
    if (instant.utc + zone->OffsetAt(instant.utc) != wall) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    CheckName(rest);
  } else {
    CheckFile(rest);
  }
  return 0;
}
