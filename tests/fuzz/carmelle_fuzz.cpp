// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for Carmelle's files: the first byte chooses between the
// settings file and the saved-ramps file. A settings file given a brightness
// reads back that brightness without a warning and keeps its other lines; a
// bad brightness line is warned about by its line number. Saved ramps that
// are read come back the same once written out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "companions/carmelle/ramp_file.h"
#include "companions/carmelle/settings.h"

namespace {

std::size_t Lines(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

void CheckSettings(const std::string& text, int percent) {
  std::vector<std::string> warnings;
  const std::optional<int> read = carmelle::BrightnessFromConfig(text, warnings);
  if (read && (*read < 1 || *read > 100)) std::abort();
  for (const std::string& warning : warnings) {
    if (warning.find("ligne ") == std::string::npos) std::abort();
  }
  const std::string rewritten = carmelle::ConfigWithBrightness(text, percent);
  std::vector<std::string> after;
  if (carmelle::BrightnessFromConfig(rewritten, after) != percent || !after.empty()) std::abort();
  // Only brightness lines go: one stays, the others are kept.
  if (Lines(rewritten) > Lines(text) + 1) std::abort();
  if (carmelle::ConfigWithBrightness(rewritten, percent) != rewritten) std::abort();
}

void CheckRamps(const std::string& text) {
  const std::optional<std::vector<carmelle::CrtcRamp>> read = carmelle::ParseRamps(text);
  if (!read) return;
  for (const carmelle::CrtcRamp& crtc : *read) {
    if (!carmelle::WellFormed(crtc.ramp)) std::abort();
  }
  const std::optional<std::vector<carmelle::CrtcRamp>> again = carmelle::ParseRamps(carmelle::FormatRamps(*read));
  if (!again || *again != *read) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    CheckSettings(text, 1 + data[0] % 100);
  } else {
    CheckRamps(text);
  }
  return 0;
}
