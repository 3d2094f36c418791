// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/red_filter_brightness.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/whole_file.h"
#include "companions/carmelle/settings.h"
#include "toolkit/dialogs.h"

namespace ui {
namespace {

// Asks for a percentage in a number dialog, starting from the brightness in the settings file, and
// writes the answer back into that file's text. Nothing is kept between calls.
constexpr const char* kTitle = "Luminosité du filtre rouge";
constexpr const char* kLabel = "Luminosité du filtre rouge :";
constexpr std::uint64_t kLargestSettings = 64 * 1024;

}  // namespace

void AskRedFilterBrightness() {
  const std::string path = carmelle::ConfigPath([](const char* name) { return std::getenv(name); });
  const std::string text = path.empty() ? std::string() : common::ReadWholeFile(path, kLargestSettings).bytes;
  std::vector<std::string> ignored;
  // Without a stored value the default is used. The clamp keeps the starting value within the
  // dialog's bounds: 5 would become 10, and 250 would become 100.
  const int current = std::clamp(carmelle::BrightnessFromConfig(text, ignored).value_or(carmelle::kDefaultBrightness),
                                 kRedFilterMinBrightness, kRedFilterMaxBrightness);
  const auto chosen =
      tk::NumberRequester(kTitle, kLabel, current, kRedFilterMinBrightness, kRedFilterMaxBrightness, " %");
  if (!chosen || path.empty()) return;
  const int percent = std::clamp(*chosen, kRedFilterMinBrightness, kRedFilterMaxBrightness);
  std::error_code ignoredError;
  // The error is dropped here because a folder that could not be made also makes the write below
  // fail, and that is told.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignoredError);
  // Mode 0600 lets only the file's owner read and write it.
  if (!common::ReplaceFile(path, carmelle::ConfigWithBrightness(text, percent), 0600).ok()) {
    tk::MessageRequester(kTitle, "La luminosité n'a pas pu être enregistrée dans « " + path + " ».");
  }
}

}  // namespace ui
