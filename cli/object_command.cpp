// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/object_command.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace cli {
namespace {

// Written with to_chars, which ignores the locale: scripts always get a point.
std::string Shortest(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string Fixed4(std::optional<double> value) {
  // An absent value becomes an empty string, so the report still writes the key with nothing after
  // the equals sign.
  if (!value) return {};
  // Rounding a tiny negative value must not print "-0.0000".
  const double shown = std::abs(*value) < 0.00005 ? 0.0 : *value;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, 4).ptr;
  return std::string(text, end);
}

// Catalogue numbers start at 1; zero or less gives an empty value instead of a misleading "0".
std::string Number(int value) { return value > 0 ? std::to_string(value) : std::string(); }

// The minor axis counts only beside a major one: 90 and 60 give "90 × 60", 90 alone gives "90",
// and no major axis gives an empty value.
std::string Size(const astro::CatalogueObject& object) {
  if (!object.majorAxis) return {};
  std::string size = Shortest(*object.majorAxis);
  if (object.minorAxis) size += " × " + Shortest(*object.minorAxis);
  return size;
}

// The value goes in unescaped, so it must hold no line break: a script would read the rest as
// another line.
void Line(std::string& report, std::string_view key, std::string_view value) {
  report.append(key).append("=").append(value).append("\n");
}

}  // namespace

std::string ObjectReport(const astro::CatalogueObject& object) {
  std::string names;
  // The separator goes before a name, and only once something has been gathered, so the list
  // neither starts nor ends with "; ".
  for (const std::string& name : object.Names()) names += (names.empty() ? "" : "; ") + name;
  std::string report;
  Line(report, "designation", object.designation);
  if (!object.solarSystem) {
    Line(report, "messier", Number(object.messier));
    Line(report, "caldwell", Number(object.caldwell));
  }
  Line(report, "noms", names);
  Line(report, "type", object.typeName);
  // Solar system bodies stop here with three lines. For other objects the keys below are written
  // even when their value is empty, so a script can count on finding them.
  if (object.solarSystem) return report;
  const std::optional<double> magnitude = object.Magnitude();
  Line(report, "constellation", object.constellation);
  Line(report, "ad", Fixed4(object.rightAscension));
  Line(report, "dec", Fixed4(object.declination));
  Line(report, "magnitude", magnitude ? Shortest(*magnitude) : std::string());
  Line(report, "taille", Size(object));
  return report;
}

FileCommandResult ObjectCommand(const astro::Catalogue& catalogue, std::string_view name) {
  FileCommandResult result;
  if (const astro::CatalogueObject* object = catalogue.Find(name)) {
    result.out = ObjectReport(*object);
    return result;
  }
  result.status = 1;
  result.err = "orvenne : aucun objet du catalogue ne s'appelle « " + std::string(name) +
               " » (essayez par exemple M 42, NGC 7000, Orion Nebula ou Saturne).\n";
  return result;
}

}  // namespace cli
