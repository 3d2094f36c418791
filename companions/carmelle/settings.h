// SPDX-License-Identifier: GPL-3.0-or-later
// What Carmelle is asked to do, from its command line, the environment and
// its settings file. Orvenne starts it with no arguments, so the brightness
// a user wants comes from, in this order of precedence:
//   --luminosite N                       (command line)
//   CARMELLE_LUMINOSITE=N                (environment)
//   luminosite=N in $XDG_CONFIG_HOME/orvenne/carmelle.conf
//                (or ~/.config/orvenne/carmelle.conf)
//   kDefaultBrightness
// N is a percentage from 1 to 100 of the red the screen would show unfiltered.
// A running filter reads the file again whenever it changes (Orvenne writes
// it), so only the file's value can change while the screen is red.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "companions/carmelle/places.h"

namespace carmelle {

enum class Action { Filter, Reset, Help };

// A full-strength red still dazzles eyes used to the dark.
inline constexpr int kDefaultBrightness = 60;

struct Settings {
  Action action = Action::Filter;
  int brightness = kDefaultBrightness;
  std::vector<std::string> warnings;  // French, for standard error
};

// Parses a brightness: decimal digits only, 1 to 100.
std::optional<int> ParseBrightness(const std::string& text);

// The brightness line of a settings file ("luminosite = 60"; '#' starts a
// comment); nullopt when the file names none. A bad value is a warning.
std::optional<int> BrightnessFromConfig(const std::string& text, std::vector<std::string>& warnings);

// The settings file's text with its brightness set to `percent`: the last
// brightness line is rewritten and any before it removed, other lines and
// comments kept; a file with none gets one at its end.
std::string ConfigWithBrightness(const std::string& text, int percent);

// The settings file's path, or empty when there is no home to find it in.
std::string ConfigPath(const EnvLookup& env);

// nullopt for a command line that makes no sense: print Usage() and exit 2.
// `configText` is the settings file's text (empty when it has none).
std::optional<Settings> ReadSettings(const std::vector<std::string>& args, const EnvLookup& env,
                                     const std::string& configText);

const char* Usage();

}  // namespace carmelle
