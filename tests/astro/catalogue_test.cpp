// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue found by the names observers type, duplicates resolved to
// their main object, every Messier and Caldwell number present with its
// French names, and every type and constellation of the data named in French.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "astro/catalogue.h"
#include "astro/name_key.h"
#include "astro/object_names.h"

namespace astro {
namespace {

// One catalogue for the whole suite: loading is what is slow.
const Catalogue& Shared() {
  // Built at the first call and kept until the program ends. Since it is one constant object, the
  // addresses that Find returns can be compared between calls, as the tests below do.
  static const Catalogue catalogue;
  return catalogue;
}

// Turns a miss into the text (none), so names that must not match can stand in the same table as
// those that must.
std::string DesignationOf(std::string_view typed) {
  const CatalogueObject* object = Shared().Find(typed);
  return object == nullptr ? "(none)" : object->designation;
}

// Spaces, case, accents and leading zeros do not count, but the whole name has to match: M042
// finds M 42, while M 420, M42x and Orion Nebul find nothing. The designation returned may come
// from another catalogue than the one typed, as M 45 gives Mel 22.
TEST(Catalogue, NamesAsTypedFindTheirObject) {
  struct Case {
    const char* typed;
    const char* designation;
  };
  const Case cases[] = {
      {"M42", "NGC 1976"},
      {"M 42", "NGC 1976"},
      {"M042", "NGC 1976"},
      {" m  42 ", "NGC 1976"},
      {"Messier 42", "NGC 1976"},
      {"MESSIER042", "NGC 1976"},
      {"NGC1976", "NGC 1976"},
      {"NGC 1976", "NGC 1976"},
      {"ngc 01976", "NGC 1976"},
      {"IC 434", "IC 434"},
      {"ic0434", "IC 434"},
      {"C 20", "NGC 7000"},
      {"Caldwell 20", "NGC 7000"},
      {"c020", "NGC 7000"},
      {"C 9", "C 9"},  // Caldwell object known by no other catalogue here
      {"Mel 22", "Mel 22"},
      {"Melotte 022", "Mel 22"},
      {"M 45", "Mel 22"},
      {"Mel 025", "C 41"},  // an identifier of OpenNGC
      {"UGC 454", "NGC 224"},
      {"PGC 002557", "NGC 224"},
      {"MCG +07-02-016", "NGC 224"},
      {"Orion Nebula", "NGC 1976"},
      {"orion   NEBULA", "NGC 1976"},
      {"North America Nebula", "NGC 7000"},
      {"Pleiades", "Mel 22"},
      {"Pléiades", "Mel 22"},
      {"Grande nébuleuse d'Orion", "NGC 1976"},
      {"grande nebuleuse d’orion", "NGC 1976"},
      {"GRANDE NÉBULEUSE D'ORION", "NGC 1976"},
      {"nébuleuse de la Lyre", "NGC 6720"},
      {"Galaxie d'Andromède", "NGC 224"},
      {"Nébuleuse de l'Œil de chat", "NGC 6543"},
      {"Saturne", "Saturne"},
      {"Saturn", "Saturne"},
      {"Lune", "Lune"},
      {"moon", "Lune"},
      {"Soleil", "Soleil"},
      {"Sun", "Soleil"},
      {"Venus", "Vénus"},
      {"Pluton", "Pluton"},
      // Must not match.
      {"M 420", "(none)"},
      {"M 0", "(none)"},
      {"M42x", "(none)"},
      {"NGC 1976A", "(none)"},
      {"NGC 19760", "(none)"},
      {"M", "(none)"},
      {"Messier", "(none)"},
      {"Orion Nebul", "(none)"},
      {"", "(none)"},
      {" - ", "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DesignationOf(c.typed), c.designation) << "typed: " << c.typed;
}

// A catalogue's long name shrinks to its prefix and the number joins it: Melotte 22 becomes mel22.
// Leading zeros go, but a lone 0 stays, giving m0. Hyphens, signs and apostrophes only separate,
// so MCG -02-01-031 becomes mcg2 1 31.
TEST(Catalogue, NameKeysFoldCaseAccentsSpacesAndZeros) {
  struct Case {
    const char* typed;
    const char* key;
  };
  const Case cases[] = {
      {"M 042", "m42"},        {"Messier 0", "m0"},         {"NGC 1976 A", "ngc1976a"},
      {"Œil  noir", "oeil noir"}, {"ÉCU", "ecu"},          {"MCG -02-01-031", "mcg2 1 31"},
      {"d'Orion", "d orion"},  {"Tête", "tete"},           {"Melotte 22", "mel22"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameKey(c.typed), c.key) << "typed: " << c.typed;
}

// Checks both sides of a duplicate: its name still finds an object, and the name is absent from
// the designations listed, so the sky object is not there twice.
TEST(Catalogue, DuplicatesLeadToTheirMainObject) {
  struct Case {
    const char* typed;
    const char* designation;
  };
  const Case cases[] = {
      {"IC 11", "NGC 281"},    // NGC column
      {"IC 843", "NGC 4913"},  // NGC and IC columns: NGC first
      {"M 102", "NGC 5866"},   // as observing lists take it, not OpenNGC's second M 101
  };
  std::set<std::string> designations;
  for (const CatalogueObject& object : Shared().Objects()) designations.insert(object.designation);
  for (const Case& c : cases) {
    EXPECT_EQ(DesignationOf(c.typed), c.designation) << "typed: " << c.typed;
    EXPECT_EQ(designations.count(c.typed), 0u) << c.typed << " is listed as an object of its own";
  }
  for (const CatalogueObject& object : Shared().Objects())
    EXPECT_NE(object.typeCode, "Dup") << object.designation << " is a duplicate listed as an object";
}

// For each number the object must be found, carry that number and have a position. Each French
// name must then be in the object's list and, when typed, lead back to the same object.
TEST(Catalogue, EveryMessierAndCaldwellNumberWithItsFrenchNames) {
  struct Series {
    const char* prefix;
    int count;
    // Pointers to the member and to the name function let one loop serve both series.
    int CatalogueObject::*number;
    std::vector<std::string_view> (*frenchNames)(int);
  };
  const Series series[] = {{"M ", 110, &CatalogueObject::messier, MessierFrenchNames},
                           {"C ", 109, &CatalogueObject::caldwell, CaldwellFrenchNames}};
  int named = 0;
  for (const Series& s : series) {
    for (int n = 1; n <= s.count; ++n) {
      const std::string typed = s.prefix + std::to_string(n);
      // The check after this is fatal because the pointer is dereferenced in all that follows.
      const CatalogueObject* object = Shared().Find(typed);
      ASSERT_NE(object, nullptr) << typed << " not found";
      EXPECT_EQ(object->*s.number, n) << typed << " found " << object->designation;
      EXPECT_TRUE(object->rightAscension && object->declination) << typed << " has no position";
      for (const std::string_view french : s.frenchNames(n)) {
        ++named;
        EXPECT_NE(std::find(object->frenchNames.begin(), object->frenchNames.end(), french), object->frenchNames.end())
            << typed << " lacks " << french;
        // Compares addresses, so another entry with an equal designation would not pass.
        EXPECT_EQ(Shared().Find(french), object) << french << " finds " << DesignationOf(french) << ", not " << typed;
      }
    }
  }
  // Without this count the name checks would pass unnoticed if the name functions returned
  // nothing, as the inner loop would then never run.
  EXPECT_GT(named, 60) << "French names given";
}

TEST(Catalogue, EveryTypeAndConstellationHasAFrenchName) {
  ASSERT_EQ(Constellations().size(), 88u);
  std::set<std::string_view> codes;
  for (const NamedCode& constellation : Constellations()) {
    // The second member of the result is false when the code was already in the set, which reveals
    // a repeat.
    EXPECT_TRUE(codes.insert(constellation.code).second) << constellation.code << " given twice";
    EXPECT_EQ(constellation.code.size(), 3u) << constellation.code;
  }
  std::size_t deepSky = 0;
  for (const CatalogueObject& object : Shared().Objects()) {
    // Solar system objects have no type code checked here, only a type name and two names in
    // French and English together; the rest of the loop is for the deep sky.
    if (object.solarSystem) {
      EXPECT_FALSE(object.typeName.empty()) << object.designation;
      EXPECT_EQ(object.frenchNames.size() + object.englishNames.size(), 2u) << object.designation;
      continue;
    }
    ++deepSky;
    EXPECT_FALSE(FrenchTypeName(object.typeCode).empty()) << object.designation << " type " << object.typeCode;
    EXPECT_EQ(object.typeName, FrenchTypeName(object.typeCode)) << object.designation;
    // The field may be empty, so a name is asked for only where a constellation is given.
    if (!object.constellation.empty()) {
      EXPECT_FALSE(FrenchConstellationName(object.constellation).empty())
          << object.designation << " constellation " << object.constellation;
    }
  }
  // Keeps the loop from passing on a catalogue that is empty or only partly loaded.
  EXPECT_GT(deepSky, 13000u);
}

TEST(Catalogue, CompletionListsEachObjectOnceUpToTheLimit) {
  const auto designations = [](const std::vector<const CatalogueObject*>& objects) {
    std::vector<std::string> text;
    for (const CatalogueObject* object : objects) text.push_back(object->designation);
    return text;
  };
  // The limit is exact: 4 itself and 40 to 49 make eleven numbers, and the exact match has to come
  // first.
  const auto m4 = Shared().Complete("M 4", 11);
  ASSERT_EQ(m4.size(), 11u);
  EXPECT_EQ(m4[0]->messier, 4);
  std::set<int> numbers;
  for (const CatalogueObject* object : m4) numbers.insert(object->messier);
  // A set drops repeats, so eleven results and eleven different numbers together show that no
  // object came twice.
  EXPECT_EQ(numbers, (std::set<int>{4, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}));

  // One short text has to reach both the planet and a nebula whose common name starts with Saturn.
  const auto saturn = designations(Shared().Complete("sat", 10));
  EXPECT_NE(std::find(saturn.begin(), saturn.end(), "Saturne"), saturn.end());
  EXPECT_NE(std::find(saturn.begin(), saturn.end(), "NGC 7009"), saturn.end());

  // NGC 1976 has "orion nebula" and "great orion nebula" ... and a French name.
  const auto orion = designations(Shared().Complete("grande néb", 20));
  // Several names of one object can match the same text, so the count must be exactly one, not
  // merely above zero.
  EXPECT_EQ(std::count(orion.begin(), orion.end(), "NGC 1976"), 1);
  const auto nebula = designations(Shared().Complete("orion neb", 20));
  EXPECT_EQ(std::count(nebula.begin(), nebula.end(), "NGC 1976"), 1);

  // A later word of a common name completes it, after the names that start so;
  // alone it names nothing.
  const auto eskimo = designations(Shared().Complete("Esquimau", 10));
  EXPECT_EQ(eskimo, std::vector<std::string>{"NGC 2392"});
  // Find wants a whole name and Complete a beginning or a later word, so the same text may give a
  // suggestion and still name no object.
  EXPECT_EQ(Shared().Find("Esquimau"), nullptr);
  EXPECT_EQ(Shared().Find("Nébuleuse de l'Esquimau")->designation, "NGC 2392");
  const auto crab = designations(Shared().Complete("crab", 10));
  EXPECT_NE(std::find(crab.begin(), crab.end(), "NGC 1952"), crab.end()) << "« Crab Nebula » starts so";
  const auto lagoon = designations(Shared().Complete("lagune", 10));
  EXPECT_NE(std::find(lagoon.begin(), lagoon.end(), "NGC 6523"), lagoon.end()) << "« Nébuleuse de la Lagune »";

  // Far more names than three start this way, so the size shows that the limit cuts the list.
  EXPECT_EQ(Shared().Complete("NGC", 3).size(), 3u);
  // Empty text gives no suggestions, although in principle it is the beginning of every name.
  EXPECT_TRUE(Shared().Complete("", 10).empty());
  EXPECT_TRUE(Shared().Complete("xyzzy", 10).empty());
}

}  // namespace
}  // namespace astro
