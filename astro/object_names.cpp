// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/object_names.h"

#include <cstddef>

namespace astro {
namespace {

// Codes are matched exactly, case included. The French side is not unique: HII and EmN both read
// "nébuleuse en émission", so a French name cannot be turned back into one code. ObjectTypes hands
// out this table itself, so the order here is the order its callers see.
constexpr NamedCode kTypes[] = {
    {"*", "étoile"},
    {"**", "étoile double"},
    {"*Ass", "association stellaire"},
    {"Ast", "astérisme"},
    {"OCl", "amas ouvert"},
    {"GCl", "amas globulaire"},
    {"Cl+N", "amas + nébulosité"},
    {"G", "galaxie"},
    {"GPair", "paire de galaxies"},
    {"GTrpl", "triplet de galaxies"},
    {"GGroup", "groupe de galaxies"},
    {"PN", "nébuleuse planétaire"},
    {"HII", "nébuleuse en émission"},
    {"EmN", "nébuleuse en émission"},
    {"Neb", "nébuleuse diffuse"},
    {"DrkN", "nébuleuse obscure"},
    {"RfN", "nébuleuse par réflexion"},
    {"SNR", "rémanent de supernova"},
    {"Nova", "nova"},
    {"NonEx", "objet inexistant"},
    {"Dup", "doublon"},
    {"Other", "autre"},
};

// Keys keep the mixed case of the abbreviations ("CVn", "LMi", "PsA"), and Lookup does not fold
// case: a key written "Cvn" here would no longer be found under "CVn". The rows are laid out three
// to a line only for width; nothing depends on their order except what Constellations shows its
// callers.
constexpr NamedCode kConstellations[] = {
    {"And", "Andromède"},       {"Ant", "Machine pneumatique"}, {"Aps", "Oiseau de paradis"},
    {"Aqr", "Verseau"},         {"Aql", "Aigle"},               {"Ara", "Autel"},
    {"Ari", "Bélier"},          {"Aur", "Cocher"},              {"Boo", "Bouvier"},
    {"Cae", "Burin"},           {"Cam", "Girafe"},              {"Cnc", "Cancer"},
    {"CVn", "Chiens de chasse"}, {"CMa", "Grand Chien"},        {"CMi", "Petit Chien"},
    {"Cap", "Capricorne"},      {"Car", "Carène"},              {"Cas", "Cassiopée"},
    {"Cen", "Centaure"},        {"Cep", "Céphée"},              {"Cet", "Baleine"},
    {"Cha", "Caméléon"},        {"Cir", "Compas"},              {"Col", "Colombe"},
    {"Com", "Chevelure de Bérénice"}, {"CrA", "Couronne australe"}, {"CrB", "Couronne boréale"},
    {"Crv", "Corbeau"},         {"Crt", "Coupe"},               {"Cru", "Croix du Sud"},
    {"Cyg", "Cygne"},           {"Del", "Dauphin"},             {"Dor", "Dorade"},
    {"Dra", "Dragon"},          {"Equ", "Petit Cheval"},        {"Eri", "Éridan"},
    {"For", "Fourneau"},        {"Gem", "Gémeaux"},             {"Gru", "Grue"},
    {"Her", "Hercule"},         {"Hor", "Horloge"},             {"Hya", "Hydre"},
    {"Hyi", "Hydre mâle"},      {"Ind", "Indien"},              {"Lac", "Lézard"},
    {"Leo", "Lion"},            {"LMi", "Petit Lion"},          {"Lep", "Lièvre"},
    {"Lib", "Balance"},         {"Lup", "Loup"},                {"Lyn", "Lynx"},
    {"Lyr", "Lyre"},            {"Men", "Table"},               {"Mic", "Microscope"},
    {"Mon", "Licorne"},         {"Mus", "Mouche"},              {"Nor", "Règle"},
    {"Oct", "Octant"},          {"Oph", "Ophiuchus"},           {"Ori", "Orion"},
    {"Pav", "Paon"},            {"Peg", "Pégase"},              {"Per", "Persée"},
    {"Phe", "Phénix"},          {"Pic", "Peintre"},             {"Psc", "Poissons"},
    {"PsA", "Poisson austral"}, {"Pup", "Poupe"},               {"Pyx", "Boussole"},
    {"Ret", "Réticule"},        {"Sge", "Flèche"},              {"Sgr", "Sagittaire"},
    {"Sco", "Scorpion"},        {"Scl", "Sculpteur"},           {"Sct", "Écu de Sobieski"},
    {"Ser", "Serpent"},         {"Sex", "Sextant"},             {"Tau", "Taureau"},
    {"Tel", "Télescope"},       {"Tri", "Triangle"},            {"TrA", "Triangle austral"},
    {"Tuc", "Toucan"},          {"UMa", "Grande Ourse"},        {"UMi", "Petite Ourse"},
    {"Vel", "Voiles"},          {"Vir", "Vierge"},              {"Vol", "Poisson volant"},
    {"Vul", "Petit Renard"},
};

// TargetOf in astro/object_target.cpp compares an object's designation with these same French
// spellings, accents included, so a spelling changed here has to be checked against its list.
// "Terre" and "Pluton" have no entry there.
constexpr SolarSystemBody kSolarSystem[] = {
    {"Soleil", "Sun", "étoile"},          {"Lune", "Moon", "satellite naturel"},
    {"Mercure", "Mercury", "planète"},    {"Vénus", "Venus", "planète"},
    {"Terre", "Earth", "planète"},        {"Mars", "Mars", "planète"},
    {"Jupiter", "Jupiter", "planète"},    {"Saturne", "Saturn", "planète"},
    {"Uranus", "Uranus", "planète"},      {"Neptune", "Neptune", "planète"},
    {"Pluton", "Pluto", "planète naine"},
};

// Several names of one object are separated by '|'.
struct NumberedNames {
  // Number within the list the table stands for; the same number means different objects in
  // kMessier and kCaldwell.
  int number;
  // At least one name, with no '|' at either end: Split would turn a leading or trailing bar into
  // an empty name.
  std::string_view names;
};

// Within an entry the most usual name comes first, because Split keeps the order of the text.
// Numbers without a usual French name are simply absent, and asking for one gives an empty vector.
// Entry 44 yields three names: "Amas de la Crèche", "Amas de la Ruche" and "Praesepe".
constexpr NumberedNames kMessier[] = {
    {1, "Nébuleuse du Crabe"},
    {6, "Amas du Papillon"},
    {7, "Amas de Ptolémée"},
    {8, "Nébuleuse de la Lagune"},
    {11, "Amas du Canard sauvage"},
    {13, "Amas d'Hercule|Grand amas d'Hercule"},
    {15, "Grand amas de Pégase"},
    {16, "Nébuleuse de l'Aigle"},
    {17, "Nébuleuse Oméga|Nébuleuse du Cygne"},
    {20, "Nébuleuse Trifide"},
    {22, "Grand amas du Sagittaire"},
    {24, "Petit nuage du Sagittaire"},
    {27, "Nébuleuse de l'Haltère"},
    {31, "Galaxie d'Andromède"},
    {33, "Galaxie du Triangle"},
    {42, "Grande nébuleuse d'Orion|Nébuleuse d'Orion"},
    {43, "Nébuleuse de De Mairan"},
    {44, "Amas de la Crèche|Amas de la Ruche|Praesepe"},
    {45, "Pléiades"},
    {51, "Galaxie du Tourbillon"},
    {57, "Nébuleuse de la Lyre|Nébuleuse annulaire de la Lyre"},
    {63, "Galaxie du Tournesol"},
    {64, "Galaxie de l'Œil noir"},
    {74, "Galaxie Fantôme"},
    {76, "Petite nébuleuse de l'Haltère"},
    {81, "Galaxie de Bode"},
    {82, "Galaxie du Cigare"},
    {83, "Galaxie du Moulinet austral"},
    {97, "Nébuleuse du Hibou"},
    {101, "Galaxie du Moulinet"},
    {104, "Galaxie du Sombrero"},
    {108, "Galaxie de la Planche de surf"},
};

// Numbered independently of kMessier: 31 is "Nébuleuse de l'Étoile flamboyante" here and "Galaxie
// d'Andromède" there, so a number must go to the function of its own list. Each entry holds a
// single name at present, but a second can be added after a '|' as in kMessier.
constexpr NumberedNames kCaldwell[] = {
    {2, "Nébuleuse du Nœud papillon"},
    {4, "Nébuleuse de l'Iris"},
    {5, "Galaxie cachée"},
    {6, "Nébuleuse de l'Œil de chat"},
    {9, "Nébuleuse de la Caverne"},
    {11, "Nébuleuse de la Bulle"},
    {12, "Galaxie du Feu d'artifice"},
    {13, "Amas de la Chouette"},
    {14, "Double amas de Persée"},
    {15, "Nébuleuse de l'Œil clignotant"},
    {19, "Nébuleuse du Cocon"},
    {20, "Nébuleuse de l'Amérique du Nord"},
    {22, "Boule de neige bleue"},
    {27, "Nébuleuse du Croissant"},
    {31, "Nébuleuse de l'Étoile flamboyante"},
    {32, "Galaxie de la Baleine"},
    {33, "Dentelles du Cygne"},
    {34, "Balai de la Sorcière"},
    {38, "Galaxie de l'Aiguille"},
    {39, "Nébuleuse de l'Esquimau"},
    {41, "Hyades"},
    {46, "Nébuleuse variable de Hubble"},
    {49, "Nébuleuse de la Rosette"},
    {53, "Galaxie du Fuseau"},
    {55, "Nébuleuse Saturne"},
    {57, "Galaxie de Barnard"},
    {59, "Fantôme de Jupiter"},
    {60, "Galaxies des Antennes"},
    {63, "Nébuleuse de l'Hélice"},
    {65, "Galaxie du Sculpteur"},
    {69, "Nébuleuse du Papillon"},
    {80, "Oméga du Centaure"},
    {92, "Nébuleuse de la Carène"},
    {94, "Boîte à bijoux"},
    {99, "Sac à charbon"},
    {102, "Pléiades du Sud"},
    {103, "Nébuleuse de la Tarentule"},
    {106, "47 du Toucan"},
};

// Linear search by exact comparison, first match wins: "Ori" gives "Orion", while "ori" or "Ori "
// gives an empty view. The result points into a string literal of the table, so it stays valid
// after the caller's code string is gone.
std::string_view Lookup(std::span<const NamedCode> table, std::string_view code) {
  for (const NamedCode& entry : table) {
    if (entry.code == code) return entry.french;
  }
  return {};
}

// Returns views into the table's literals, not copies. A name cut out before a '|' is not followed
// by a null character, so its data() must not be passed on as a C string; use the view's length.
// The whole table is read rather than stopping at the first match, so the table need not be
// sorted, and a number entered twice would give the names of both entries.
std::vector<std::string_view> Split(std::span<const NumberedNames> table, int number) {
  std::vector<std::string_view> names;
  for (const NumberedNames& entry : table) {
    if (entry.number != number) continue;
    std::string_view rest = entry.names;
    // Takes the text before each bar, then drops it together with the bar. For Messier 13 the
    // first bar is at 14: "Amas d'Hercule" is stored, 15 characters are removed and "Grand amas
    // d'Hercule" remains. Positions count bytes, which is harmless with UTF-8 because the byte of
    // '|' never occurs inside an accented letter.
    for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
      names.push_back(rest.substr(0, bar));
    // The last name has no bar after it, and neither has an only name, so what is left is stored
    // here.
    names.push_back(rest);
  }
  return names;
}

}  // namespace

// The spans refer to constant tables with static storage: they stay valid for the whole run and
// nothing has to be freed.
std::span<const NamedCode> ObjectTypes() { return kTypes; }
std::span<const NamedCode> Constellations() { return kConstellations; }
std::span<const SolarSystemBody> SolarSystemBodies() { return kSolarSystem; }

std::string_view FrenchTypeName(std::string_view code) { return Lookup(kTypes, code); }
// ObjectFacts relies on the empty result for an unknown abbreviation, and then prints the
// abbreviation itself.
std::string_view FrenchConstellationName(std::string_view abbreviation) { return Lookup(kConstellations, abbreviation); }

// Each call builds a new vector, but the views in it outlive it. A number outside the list, zero
// included, matches no entry and gives an empty vector.
std::vector<std::string_view> MessierFrenchNames(int number) { return Split(kMessier, number); }
std::vector<std::string_view> CaldwellFrenchNames(int number) { return Split(kCaldwell, number); }

}  // namespace astro
