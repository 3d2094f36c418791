// SPDX-License-Identifier: GPL-3.0-or-later
// The Instruments window's decisions without a window: numbers typed with a
// point or a comma, everything else refused by a sentence naming the field,
// stored values shown back as they were typed, and where an eyepiece's line
// goes in the equipment field.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/eyepiece_line.h"
#include "ui/instrument_fields.h"

namespace {

using store::InstrumentKind;

// Blanks around the text are dropped (" 6,5 " reads 6.5) and digits may be missing on one side of
// the separator (",5" is 0.5, "2." is 2), but not on both. Zero, a sign, an exponent, a second
// separator, a space between digits or a unit make the whole text refused: no leading part is
// kept, so "6,5 mm" is not 6.5.
TEST(InstrumentFields, ReadsPositiveNumbersWithPointOrComma) {
  const struct {
    const char* typed;
    // nullopt stands for a refusal, for an empty text as well as for a wrong one; telling an
    // optional field left empty from a mistake is up to the caller.
    std::optional<double> read;
  } cases[] = {
      {"203", 203},      {"203,2", 203.2}, {"203.2", 203.2},   {" 6,5 ", 6.5},     {",5", 0.5},
      {"2.", 2},         {"0,63", 0.63},   {"", std::nullopt}, {"  ", std::nullopt}, {"0", std::nullopt},
      {"0,0", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt}, {"1e3", std::nullopt},
      {"1,2,3", std::nullopt}, {"1.2,3", std::nullopt}, {"20O", std::nullopt}, {"1 200", std::nullopt},
      {",", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"6,5 mm", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = ui::ReadPositiveNumber(c.typed);
    // Presence is compared before the value, so a text wrongly refused or wrongly accepted fails
    // here and the dereferences below run only when both sides hold a number.
    EXPECT_EQ(read.has_value(), c.read.has_value()) << "« " << c.typed << " »";
    if (read && c.read) {
      EXPECT_DOUBLE_EQ(*read, *c.read) << "« " << c.typed << " »";
    }
  }
}

// One form per case, compared with the whole sentence: a change of wording, spacing or quotes in a
// refusal has to be made here too. A blank is accepted for a filter's type, an eyepiece's apparent
// field and longest focal length, and the true field of binoculars, but refused for a name, an
// aperture or a telescope's focal length.
TEST(InstrumentFields, RefusesTheFirstWrongFieldByItsName) {
  const struct {
    const char* what;
    // The kind decides what each value means: the second is an aperture for a telescope, an
    // apparent field for an eyepiece and a magnification for binoculars.
    InstrumentKind kind;
    // The name, then three values by position; places the kind has no use for stay empty, as the
    // last two of a lens.
    ui::InstrumentTexts texts;
    const char* refusal;  // "" for accepted
  } cases[] = {
      {"telescope", InstrumentKind::Telescope, {"Dobson", {"Newton", "203,2", "1200"}}, ""},
      {"blank name", InstrumentKind::Telescope, {"  ", {"Newton", "203", "1200"}},
       "Le champ « Nom » est obligatoire."},
      {"letter in aperture", InstrumentKind::Telescope, {"Dobson", {"Newton", "20O", "1200"}},
       "Le champ « Diamètre (mm) » doit contenir un nombre positif, écrit avec un point ou une virgule décimale : "
       "« 20O » ne convient pas."},
      {"empty focal", InstrumentKind::Telescope, {"Dobson", {"", "203", ""}},
       "Le champ « Focale (mm) » doit contenir un nombre positif, écrit avec un point ou une virgule décimale : "
       "«  » ne convient pas."},
      {"eyepiece", InstrumentKind::Eyepiece, {"Nagler", {"3,5", "82", ""}}, ""},
      {"eyepiece of unknown field", InstrumentKind::Eyepiece, {"Kellner", {"25", " ", ""}}, ""},
      {"zoom", InstrumentKind::Eyepiece, {"Hyperion Zoom", {"8", "", "24"}}, ""},
      {"zoom shorter at its longest", InstrumentKind::Eyepiece, {"Zoom", {"24", "", "8"}},
       "Le champ « Focale max., zoom (mm) » donne la plus longue focale d'un zoom : elle doit dépasser la focale, "
       "ou rester vide."},
      {"zoom in words", InstrumentKind::Eyepiece, {"Zoom", {"8", "", "vingt"}},
       "Le champ « Focale max., zoom (mm) » doit contenir un nombre positif, écrit avec un point ou une virgule "
       "décimale : « vingt » ne convient pas."},
      {"binoculars", InstrumentKind::FixedOptics, {"Jumelles", {"50", "10", ""}}, ""},
      {"naked eye", InstrumentKind::FixedOptics, {"Œil nu", {"7", "1", ""}}, ""},
      {"binoculars below 1x", InstrumentKind::FixedOptics, {"Jumelles", {"50", "0,5", ""}},
       "Le champ « Grossissement (×) » doit valoir au moins 1 (1 pour l'œil nu)."},
      {"binoculars without aperture", InstrumentKind::FixedOptics, {"Jumelles", {"", "10", ""}},
       "Le champ « Diamètre (mm) » doit contenir un nombre positif, écrit avec un point ou une virgule "
       "décimale : «  » ne convient pas."},
      {"zero apparent field", InstrumentKind::Eyepiece, {"Nagler", {"3,5", "0", ""}},
       "Le champ « Champ apparent (°) » doit contenir un nombre positif, écrit avec un point ou une virgule "
       "décimale : « 0 » ne convient pas."},
      {"negative factor", InstrumentKind::Lens, {"Barlow", {"-2", "", ""}},
       "Le champ « Facteur (×) » doit contenir un nombre positif, écrit avec un point ou une virgule décimale : "
       "« -2 » ne convient pas."},
      {"filter with any type", InstrumentKind::Filter, {"UHC", {"", "", ""}}, ""},
  };
  for (const auto& c : cases) {
    // The case's name is printed because several cases expect nearly the same sentence.
    EXPECT_EQ(ui::ReadInstrumentFields(c.kind, c.texts).refusal, c.refusal) << c.what;
  }
}

// Each kind is read from texts into its own member of the result, and all but the filter are then
// turned back into texts.
TEST(InstrumentFields, AcceptedFieldsGiveTheInstrumentAndComeBackAsTyped) {
  const auto telescope = ui::ReadInstrumentFields(InstrumentKind::Telescope, {" Dobson ", {"Newton", "203,2", "1200"}});
  // Stops the test on a refusal, since the members read below count only for accepted fields; the
  // sentence printed tells which field was wrong.
  ASSERT_TRUE(telescope.ok()) << telescope.refusal;
  EXPECT_EQ(telescope.telescope.name, "Dobson");
  EXPECT_EQ(telescope.telescope.type, "Newton");
  EXPECT_DOUBLE_EQ(telescope.telescope.apertureMm, 203.2);
  EXPECT_DOUBLE_EQ(telescope.telescope.focalMm, 1200);
  // The texts are rebuilt from the numbers: 203.2 gives "203,2" and 1200 gives "1200", without
  // decimals.
  const ui::InstrumentTexts shown = ui::TextsOf(telescope.telescope);
  EXPECT_EQ(shown.name, "Dobson");
  EXPECT_EQ(shown.values, (std::array<std::string, 3>{"Newton", "203,2", "1200"}));

  const auto eyepiece = ui::ReadInstrumentFields(InstrumentKind::Eyepiece, {"Nagler", {"3.5", "82", ""}});
  ASSERT_TRUE(eyepiece.ok()) << eyepiece.refusal;
  EXPECT_DOUBLE_EQ(eyepiece.eyepiece.focalMm, 3.5);
  EXPECT_EQ(eyepiece.eyepiece.apparentFieldDeg, 82);
  // Typed with a point, shown with a comma: the separator typed is not remembered.
  EXPECT_EQ(ui::TextsOf(eyepiece.eyepiece).values[0], "3,5");
  const auto zoom = ui::ReadInstrumentFields(InstrumentKind::Eyepiece, {"Zoom", {"8", "", "24"}});
  ASSERT_TRUE(zoom.ok()) << zoom.refusal;
  // Unknown has to stay apart from 0, which the reader refuses when it is typed.
  EXPECT_EQ(zoom.eyepiece.apparentFieldDeg, std::nullopt) << "an empty field became a value";
  EXPECT_EQ(zoom.eyepiece.maxFocalMm, 24);
  // The missing field comes back as an empty text, so a zoom shown and saved again keeps its field
  // unknown.
  EXPECT_EQ(ui::TextsOf(zoom.eyepiece).values, (std::array<std::string, 3>{"8", "", "24"}));

  const auto binoculars = ui::ReadInstrumentFields(InstrumentKind::FixedOptics, {"Jumelles", {"50", "10", "6,5"}});
  ASSERT_TRUE(binoculars.ok()) << binoculars.refusal;
  EXPECT_EQ(binoculars.fixedOptics.apertureMm, 50);
  EXPECT_EQ(binoculars.fixedOptics.magnification, 10);
  // 6.5 has an exact binary form, so plain equality will do; 203.2 and 0.63 have none and are
  // compared with a tolerance of a few last places.
  EXPECT_EQ(binoculars.fixedOptics.trueFieldDeg, 6.5);
  EXPECT_EQ(ui::TextsOf(binoculars.fixedOptics).values, (std::array<std::string, 3>{"50", "10", "6,5"}));

  const auto lens = ui::ReadInstrumentFields(InstrumentKind::Lens, {"Réducteur", {"0,63", "", ""}});
  ASSERT_TRUE(lens.ok()) << lens.refusal;
  EXPECT_DOUBLE_EQ(lens.lens.factor, 0.63);
  EXPECT_EQ(ui::TextsOf(lens.lens).values[0], "0,63");

  const auto filter = ui::ReadInstrumentFields(InstrumentKind::Filter, {"Astronomik", {" OIII ", "", ""}});
  ASSERT_TRUE(filter.ok()) << filter.refusal;
  // The blanks around a filter's type are dropped like those around a name.
  EXPECT_EQ(filter.filter.type, "OIII");
}

// The eyepiece's line goes below what the field holds, never in its place.
TEST(EyepieceLine, AppendsAsALineOfItsOwn) {
  // A line break is added only where the text is neither empty nor already ended by one; blank
  // lines inside the text stay.
  const struct {
    const char* text;
    const char* appended;
  } cases[] = {
      {"", "L"},
      {"Ciel pur", "Ciel pur\nL"},
      {"Ciel pur\n", "Ciel pur\nL"},
      {"a\n\nb", "a\n\nb\nL"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::WithLineAppended(c.text, "L"), c.appended) << "« " << c.text << " »";
}

}  // namespace
