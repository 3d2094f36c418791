// SPDX-License-Identifier: GPL-3.0-or-later
// The French the catalogue adds to OpenNGC: names of the object types, of the
// 88 constellations, usual names of the Messier and Caldwell objects, and the
// Sun, the Moon and the planets (names and types only).
#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace astro {

struct NamedCode {
  std::string_view code;    // "OCl", or the IAU abbreviation "Ori"
  std::string_view french;  // "amas ouvert", "Orion"
};

struct SolarSystemBody {
  std::string_view french;   // "Saturne"
  std::string_view english;  // "Saturn"
  std::string_view type;     // "planète"
};

// The object types OpenNGC uses, and Ast (asterism), with their French names.
std::span<const NamedCode> ObjectTypes();
// The 88 constellations, by IAU abbreviation.
std::span<const NamedCode> Constellations();
std::span<const SolarSystemBody> SolarSystemBodies();

// Empty when the code is unknown.
std::string_view FrenchTypeName(std::string_view code);
std::string_view FrenchConstellationName(std::string_view abbreviation);

// The usual French names of Messier (1..110) or Caldwell (1..109) objects,
// most usual first; none for an object that has no usual French name.
std::vector<std::string_view> MessierFrenchNames(int number);
std::vector<std::string_view> CaldwellFrenchNames(int number);

}  // namespace astro
