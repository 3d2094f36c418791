// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/settings.h"

#include <charconv>

namespace carmelle {
namespace {

// Works out the action and the brightness from the arguments, the environment and the settings
// text, and rewrites that text for a new brightness. Each source goes through ParseBrightness, so
// they share one range. A bad argument rejects the whole command line, while a bad value elsewhere
// adds a warning and the next source is tried. Files are neither opened nor written here: text
// comes in and text goes out.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// True for a line that sets the brightness, valid or not.
bool IsBrightnessLine(std::string line) {
  // `line` is a copy, so cutting the comment leaves the caller's text intact. A commented-out
  // "#luminosite=60" has no '=' left and does not count.
  if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  const auto equals = line.find('=');
  return equals != std::string::npos && Trim(line.substr(0, equals)) == "luminosite";
}

}  // namespace

std::optional<int> ParseBrightness(const std::string& text) {
  // Three characters are enough for 100 and too few to overflow an int. Leading zeros pass within
  // that length: "007" is 7.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses "60%". from_chars accepts a minus sign for an int, so "-5" is caught by
  // the lower bound.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 100) {
    return std::nullopt;
  }
  return value;
}

// The last valid line wins, and a bad one does not cancel it: 40 followed by "abc" returns 40 with
// one warning.
std::optional<int> BrightnessFromConfig(const std::string& text, std::vector<std::string>& warnings) {
  std::optional<int> found;
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // After a last line without a newline this is size + 1, which ends the loop.
    start = end + 1;
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const auto equals = line.find('=');
    if (equals == std::string::npos || Trim(line.substr(0, equals)) != "luminosite") continue;
    const std::string value = Trim(line.substr(equals + 1));
    if (auto parsed = ParseBrightness(value)) {
      found = parsed;
    } else {
      warnings.push_back("Carmelle : ligne " + std::to_string(lineNumber) +
                         " du fichier de réglages : luminosité « " + value +
                         " » ignorée (un nombre de 1 à 100 est attendu).");
    }
  }
  return found;
}

// With 50, the lines "luminosite=20", "# x", "luminosite=30" become "# x", "luminosite=50". Lines
// with an invalid brightness are replaced or dropped too, and a comment on the rewritten line is
// lost. Each line written ends with a newline, even if the last one had none. The caller must keep
// `percent` in range.
std::string ConfigWithBrightness(const std::string& text, int percent) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Only the last brightness line counts when the file is read: that one
  // takes the new value, the earlier ones go.
  std::size_t last = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsBrightnessLine(lines[i])) last = i;
  }
  const std::string wanted = "luminosite=" + std::to_string(percent);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == last) {
      out += wanted + "\n";
    } else if (!IsBrightnessLine(lines[i])) {
      out += lines[i] + "\n";
    }
  }
  // `last` still past the end means no brightness line was found, which includes empty text.
  if (last == lines.size()) out += wanted + "\n";
  return out;
}

std::string ConfigPath(const EnvLookup& env) {
  // A relative or empty value is passed over and HOME is tried, so the result never depends on the
  // working directory.
  if (const char* config = env("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::string(config) + "/orvenne/carmelle.conf";
  }
  if (const char* home = env("HOME"); home && home[0] == '/') {
    return std::string(home) + "/.config/orvenne/carmelle.conf";
  }
  return {};
}

std::optional<Settings> ReadSettings(const std::vector<std::string>& args, const EnvLookup& env,
                                     const std::string& configText) {
  Settings settings;
  std::optional<int> fromCommandLine;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Requiring the action to be still Filter sends a second --reset to the refusal at the end of
    // the chain.
    if (arg == "--reset" && settings.action == Action::Filter) {
      settings.action = Action::Reset;
    } else if ((arg == "--aide" || arg == "--help") && args.size() == 1) {
      settings.action = Action::Help;
    } else if (arg == "--luminosite" && i + 1 < args.size() && !fromCommandLine) {
      // Advancing `i` consumes the value, so it is not examined as an option of its own.
      fromCommandLine = ParseBrightness(args[++i]);
      if (!fromCommandLine) return std::nullopt;
    } else if (arg.rfind("--luminosite=", 0) == 0 && !fromCommandLine) {
      // 13 is the length of "--luminosite="; with nothing after it, the empty text is refused.
      fromCommandLine = ParseBrightness(arg.substr(13));
      if (!fromCommandLine) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Tested after the loop so that the order of the two options does not matter.
  if (settings.action == Action::Reset && fromCommandLine) return std::nullopt;
  // Reset and help leave before the environment and the file are consulted, so neither can add a
  // warning.
  if (settings.action != Action::Filter) return settings;

  if (fromCommandLine) {
    settings.brightness = *fromCommandLine;
    return settings;
  }
  // A variable set to an empty string counts as set: it draws the warning, then the file decides.
  if (const char* value = env("CARMELLE_LUMINOSITE"); value != nullptr) {
    if (auto parsed = ParseBrightness(value)) {
      settings.brightness = *parsed;
      return settings;
    }
    settings.warnings.push_back(std::string("Carmelle : CARMELLE_LUMINOSITE=« ") + value +
                                " » ignorée (un nombre de 1 à 100 est attendu).");
  }
  if (auto fromFile = BrightnessFromConfig(configText, settings.warnings)) {
    settings.brightness = *fromFile;
  }
  return settings;
}

const char* Usage() {
  return "Utilisation : Carmelle [--luminosite N] | Carmelle --reset | Carmelle --aide\n"
         "  sans argument    met l'écran en rouge (vision de nuit) jusqu'à SIGTERM, SIGINT ou SIGHUP\n"
         "  --luminosite N   intensité du rouge, de 1 à 100 % (défaut : CARMELLE_LUMINOSITE,\n"
         "                   sinon « luminosite=N » dans ~/.config/orvenne/carmelle.conf, sinon 60) ;\n"
         "                   un changement de ce fichier s'applique aussitôt\n"
         "  --reset          rend à l'écran les rampes gamma enregistrées, puis s'arrête\n";
}

}  // namespace carmelle
