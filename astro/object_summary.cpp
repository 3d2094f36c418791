// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/object_summary.h"

#include <cmath>
#include <cstdio>

#include "astro/object_names.h"

namespace astro {
namespace {

// One decimal at most, with a comma; "4" rather than "4,0" keeps sizes short.
std::string French(double value, bool keepDecimal) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string shown = text;
  // Tested on the rounded text, not on the value: 3.96 prints as "4.0" and so becomes "4", while
  // 8.8 keeps its decimal.
  if (!keepDecimal && shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
  for (char& c : shown) {
    if (c == '.') c = ',';
  }
  // The typographic minus takes several bytes in UTF-8, hence a replace rather than the assignment
  // of one char.
  if (!shown.empty() && shown[0] == '-') shown.replace(0, 1, "−");
  return shown;
}

// Whole seconds, carried upwards so that 59.6 s never shows as 60 s.
void Sexagesimal(double value, long& whole, long& minutes, long& seconds) {
  // Rounding once, before splitting, lets the carry reach minutes and hours: 20117 s gives 5, 35
  // and 17. The value must not be negative, or the remainders would be negative too.
  const long total = std::lround(value * 3600.0);
  whole = total / 3600;
  minutes = (total / 60) % 60;
  seconds = total % 60;
}

}  // namespace

std::string ObjectIdentity(const CatalogueObject& object) {
  std::string text = object.designation;
  std::string also;
  if (object.messier > 0) also = "M " + std::to_string(object.messier);
  // One operand must be a std::string, since the conditional yields only a char pointer.
  if (object.caldwell > 0) also += (also.empty() ? "" : ", ") + std::string("C ") + std::to_string(object.caldwell);
  if (!also.empty()) text += " (" + also + ")";
  const std::vector<std::string> names = object.Names();
  // Avoids "Saturne — Saturne" when the first name is the designation.
  if (!names.empty() && names.front() != object.designation) text += " — " + names.front();
  return text;
}

std::string ObjectFacts(const CatalogueObject& object) {
  std::string text(object.typeName);
  if (!object.constellation.empty()) {
    const std::string_view french = FrenchConstellationName(object.constellation);
    text += " dans ";
    text += french.empty() ? object.constellation : std::string(french) + " (" + object.constellation + ")";
  }
  // Tests presence, not value, so a magnitude of 0 is still printed.
  if (const std::optional<double> magnitude = object.Magnitude()) text += ", magnitude " + French(*magnitude, true);
  if (object.majorAxis) {
    text += ", " + French(*object.majorAxis, false) + "′";
    // A minor axis is shown only beside a major one.
    if (object.minorAxis) text += " × " + French(*object.minorAxis, false) + "′";
  }
  return text;
}

std::string ObjectPosition(const CatalogueObject& object) {
  if (!object.rightAscension || !object.declination) return {};
  long hours = 0, minutes = 0, seconds = 0;
  Sexagesimal(*object.rightAscension / 15.0, hours, minutes, seconds);
  long degrees = 0, arcMinutes = 0, arcSeconds = 0;
  // The sign is written separately below, because whole degrees would lose it: −0.5° must read
  // −00° 30′ 00″.
  Sexagesimal(std::fabs(*object.declination), degrees, arcMinutes, arcSeconds);
  char text[96];
  // Rounding can reach 24 h: 359.999° gives 86400 s, which the remainder shows as 00 h.
  std::snprintf(text, sizeof text, "AD %02ld h %02ld min %02ld s, Déc. %s%02ld° %02ld′ %02ld″ (J2000)", hours % 24,
                minutes, seconds, *object.declination < 0 ? "−" : "+", degrees, arcMinutes, arcSeconds);
  return text;
}

std::vector<std::string> ObjectSummary(const CatalogueObject& object) {
  std::vector<std::string> lines;
  for (std::string line : {ObjectIdentity(object), ObjectFacts(object), ObjectPosition(object)}) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace astro
