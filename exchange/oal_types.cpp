// SPDX-License-Identifier: GPL-3.0-or-later
// Type names; see oal_types.h.
#include "exchange/oal_types.h"

#include <utility>

#include "store/text_fold.h"

namespace exchange {
namespace {

struct TypeName {
  const char* folded;  // what a folded sheet type contains
  const char* oal;
  const char* french;  // the name an imported target of that type gets
};

// Longer names before the shorter ones they contain ("amas de galaxies"
// before "galaxie", "nebuleuse planetaire" before "nebuleuse").
constexpr TypeName kTypes[] = {
    {"amas de galaxies", "deepSkyCG", "amas de galaxies"},
    {"amas globulaire", "deepSkyGC", "amas globulaire"},
    {"amas ouvert", "deepSkyOC", "amas ouvert"},
    {"nebuleuse planetaire", "deepSkyPN", "nébuleuse planétaire"},
    {"nebuleuse obscure", "deepSkyDN", "nébuleuse obscure"},
    {"nebuleuse sombre", "deepSkyDN", "nébuleuse obscure"},
    {"nebuleuse", "deepSkyGN", "nébuleuse"},
    {"galaxie", "deepSkyGX", "galaxie"},
    {"etoile double", "deepSkyDS", "étoile double"},
    {"etoile multiple", "deepSkyMS", "étoile multiple"},
    {"etoile variable", "variableStarTargetType", "étoile variable"},
    {"asterisme", "deepSkyAS", "astérisme"},
    {"quasar", "deepSkyQS", "quasar"},
    {"nuage stellaire", "deepSkySC", "nuage stellaire"},
    {"lune", "MoonTargetType", "Lune"},
    {"planete naine", "MinorPlanetTargetType", "petite planète"},
    {"petite planete", "MinorPlanetTargetType", "petite planète"},
    {"asteroide", "MinorPlanetTargetType", "petite planète"},
    {"planete", "PlanetTargetType", "planète"},
    {"soleil", "SunTargetType", "Soleil"},
    {"comete", "CometTargetType", "comète"},
    {"etoile", "starTargetType", "étoile"},
};

}  // namespace

std::string TargetTypeOf(std::string_view sheetType) {
  const std::string folded = store::FoldText(sheetType);
  for (const TypeName& type : kTypes) {
    // deepSkyMS asks for three component stars, which a sheet cannot name.
    if (std::string_view(type.oal) == "deepSkyMS") continue;
    if (folded.find(type.folded) != std::string::npos) return type.oal;
  }
  return kGenericTargetType;
}

std::string TargetTypeOfCode(std::string_view typeCode) {
  // A cluster with its nebula is observed as the nebula (M 42, M 8); the
  // schema's deepSkyNA is for what fits no other type. Pairs and triplets
  // of galaxies are groups; a stellar association is no asterism.
  static constexpr std::pair<const char*, const char*> kCodes[] = {
      {"G", "deepSkyGX"},     {"GPair", "deepSkyCG"}, {"GTrpl", "deepSkyCG"}, {"GGroup", "deepSkyCG"},
      {"OCl", "deepSkyOC"},   {"GCl", "deepSkyGC"},   {"PN", "deepSkyPN"},    {"HII", "deepSkyGN"},
      {"EmN", "deepSkyGN"},   {"RfN", "deepSkyGN"},   {"Neb", "deepSkyGN"},   {"SNR", "deepSkyGN"},
      {"Cl+N", "deepSkyGN"},  {"DrkN", "deepSkyDN"},  {"**", "deepSkyDS"},    {"Ast", "deepSkyAS"},
      {"*Ass", "deepSkyNA"},  {"Other", "deepSkyNA"}, {"*", "starTargetType"},
  };
  for (const auto& [code, oal] : kCodes) {
    if (typeCode == code) return oal;
  }
  return "";
}

std::string SheetTypeOf(std::string_view targetType) {
  for (const TypeName& type : kTypes) {
    if (targetType == type.oal) return type.french;
  }
  if (targetType == "deepSkyNA") return "objet du ciel profond";
  return "";
}

}  // namespace exchange
