// SPDX-License-Identifier: GPL-3.0-or-later
// The --ciel command; see sky_command.h.
#include "cli/sky_command.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "astro/coordinates.h"
#include "cli/sheet_sky_command.h"
#include "cli/sky_report.h"

namespace cli {
namespace {

// Reads the arguments of --ciel and prints the resulting report. SkyCommand either passes a lone
// sheet number to SheetSkyCommand or gathers option and value pairs, checks them and fills a
// request for SkyReport. It returns text and a status without printing, and RunSkyCommand does the
// output. Date, time, zone and object stay plain text here, since SkyReport checks them.
constexpr const char* kUsage =
    "usage : orvenne --ciel --latitude LAT --longitude LON [--altitude M] [--fuseau ZONE] --date JJ/MM/AAAA "
    "--heure HH:MM:SS [--objet NOM]";

SkyCommandResult Refuse(const std::string& why) { return RefuseSky(why); }

}  // namespace

SkyCommandResult SkyCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && IsSheetNumber(arguments[0])) return SheetSkyCommand(arguments[0], SheetFileHere());
  std::map<std::string, std::string> given;
  // Arguments go in pairs and a value is taken as it stands, so the negative latitude in
  // "--latitude -33.9" is not mistaken for an option.
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& name = arguments[i];
    const bool known = name == "--latitude" || name == "--longitude" || name == "--altitude" || name == "--fuseau" ||
                       name == "--date" || name == "--heure" || name == "--objet";
    if (!known) return Refuse("« " + name + " » n'est pas une option de --ciel. " + kUsage);
    if (i + 1 >= arguments.size()) return Refuse(name + " demande une valeur. " + kUsage);
    if (given.count(name) != 0) return Refuse(name + " est donné deux fois. " + kUsage);
    given[name] = arguments[i + 1];
  }
  // Only presence is tested here; an option given with an empty value gets this far and is judged
  // by the checks that follow.
  for (const char* required : {"--latitude", "--longitude", "--date", "--heure"}) {
    if (given.count(required) == 0) return Refuse(std::string(required) + " manque. " + kUsage);
  }
  sky::Site site;
  const std::optional<double> latitude = sky::ReadCoordinate(given["--latitude"], sky::Axis::Latitude);
  if (!latitude) return Refuse("la latitude « " + given["--latitude"] + " » n'est pas une latitude entre -90 et 90°.");
  const std::optional<double> longitude = sky::ReadCoordinate(given["--longitude"], sky::Axis::Longitude);
  if (!longitude)
    return Refuse("la longitude « " + given["--longitude"] + " » n'est pas une longitude entre -180 et 180°.");
  site.latitude = *latitude;
  site.longitude = *longitude;
  if (given.count("--altitude") != 0) {
    const std::string& text = given["--altitude"];
    char* end = nullptr;
    const double metres = std::strtod(text.c_str(), &end);
    // strtod on an empty text also stops at the final zero, hence the separate test. "200m" fails
    // because the scan stops at the "m", and "nan" needs isfinite because its comparisons with the
    // limits are false.
    if (text.empty() || *end != '\0' || !std::isfinite(metres) || metres < -500 || metres > 10000)
      return Refuse("l'altitude « " + text + " » n'est pas un nombre de mètres entre -500 et 10000.");
    site.elevation = metres;
  }
  SkyRequest request{site, std::nullopt, given["--date"], given["--heure"], std::nullopt};
  // Without this option the zone stays unset, which SkyReport reads as the system's own.
  if (given.count("--fuseau") != 0) request.zone = given["--fuseau"];
  if (given.count("--objet") != 0) request.object = given["--objet"];
  return SkyReport(request);
}

std::optional<int> RunSkyCommand(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "--ciel") return std::nullopt;
  // With nothing after --ciel the range is empty, and the command is refused for its missing
  // latitude.
  const SkyCommandResult result = SkyCommand(std::vector<std::string>(argv + 2, argv + argc));
  // Both streams are written whatever the status, because a successful report can carry a warning.
  std::fputs(result.out.c_str(), stdout);
  std::fputs(result.err.c_str(), stderr);
  return result.status;
}

}  // namespace cli
