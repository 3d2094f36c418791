// SPDX-License-Identifier: GPL-3.0-or-later
// The French account of a catalogue object, on the real catalogue: the cases
// are the ones a reader would notice wrong (a southern declination's sign, a
// missing minor axis, a second rounding up into the next minute).
#include "astro/object_summary.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* typed;
  const char* identity;
  const char* facts;
  const char* position;
};

TEST(ObjectSummaryTest, TellsWhoWhatAndWhere) {
  const astro::Catalogue catalogue;
  const Case cases[] = {
      {"M 42", "NGC 1976 (M 42) — Grande nébuleuse d'Orion", "amas + nébulosité dans Orion (Ori), magnitude 4,0, 90′ × 60′",
       "AD 05 h 35 min 16 s, Déc. −05° 23′ 23″ (J2000)"},
      {"C 106", "NGC 104 (C 106) — 47 du Toucan", "amas globulaire dans Toucan (Tuc), magnitude 4,1, 31,8′",
       "AD 00 h 24 min 05 s, Déc. −72° 04′ 53″ (J2000)"},
      {"Pleiades", "Mel 22 (M 45) — Pléiades", "amas ouvert dans Taureau (Tau), magnitude 1,2, 150′ × 150′",
       "AD 03 h 47 min 29 s, Déc. +24° 06′ 19″ (J2000)"},
      {"Saturne", "Saturne", "planète", ""},
  };
  for (const Case& c : cases) {
    const astro::CatalogueObject* object = catalogue.Find(c.typed);
    ASSERT_NE(object, nullptr) << c.typed;
    EXPECT_EQ(astro::ObjectIdentity(*object), c.identity) << c.typed;
    EXPECT_EQ(astro::ObjectFacts(*object), c.facts) << c.typed;
    EXPECT_EQ(astro::ObjectPosition(*object), c.position) << c.typed;
    EXPECT_EQ(astro::ObjectSummary(*object).size(), *c.position ? 3u : 2u) << c.typed;
  }
}

TEST(ObjectSummaryTest, SecondsNeverRoundToSixty) {
  astro::CatalogueObject object;
  object.designation = "X";
  object.rightAscension = 15.0 * (1.0 + 59.0 / 60.0 + 59.8 / 3600.0);  // 1 h 59 min 59,8 s
  object.declination = -(9.0 + 59.0 / 60.0 + 59.7 / 3600.0);
  EXPECT_EQ(astro::ObjectPosition(object), "AD 02 h 00 min 00 s, Déc. −10° 00′ 00″ (J2000)");
}

}  // namespace
