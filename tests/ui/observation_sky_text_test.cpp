// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of « Ciel de l'observation »: the sheet's date and time taken as
// civil time at its site, and a sentence for each sheet that cannot say its sky.
#include "ui/observation_sky_text.h"

#include "ui/observation_sky_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "astro/catalogue.h"

namespace {

store::Site Calern() { return store::Site{1, "Plateau de Calern", 43.7533, 6.9217, 1270, "Europe/Paris", 3, {}, ""}; }

ui::ObservedSheet At(const std::string& date, const std::string& time) {
  return ui::ObservedSheet{"M42", date, time, "plateau de calern"};
}

TEST(ObservationSkyText, EachSheetThatCannotSayItsSkyIsToldWhy) {
  struct Case {
    const char* label;
    std::optional<ui::ObservedSheet> sheet;
    std::optional<store::Site> site;
    const char* said;
  };
  store::Site nowhere = Calern();
  nowhere.zone = "Mars/Olympus";
  const Case cases[] = {
      {"no sheet loaded", std::nullopt, Calern(), "Chargez une fiche"},
      {"no known site", ui::ObservedSheet{"M42", "14/07/2026", "22:10", "Jardin"}, std::nullopt,
       "« Jardin » de cette fiche n'est aucun des lieux d'observation connus"},
      {"no date", At("14 juillet", "22:10"), Calern(), "La date « 14 juillet »"},
      {"31 June", At("31/06/2026", "22:10"), Calern(), "La date « 31/06/2026 »"},
      {"no time", At("14/07/2026", "soir"), Calern(), "L'heure « soir »"},
      {"skipped hour", At("29/03/2026", "02:30"), Calern(), "l'horloge l'a sautée"},
      {"unknown zone", At("14/07/2026", "22:10"), nowhere, "« Mars/Olympus »"},
  };
  for (const Case& c : cases) {
    const std::string text = ui::ObservationSkyText(c.sheet, c.site);
    EXPECT_NE(text.find(c.said), std::string::npos) << c.label << ": " << text;
    EXPECT_EQ(text.find("Instant (TU)"), std::string::npos) << c.label << ": " << text;
  }
}

TEST(ObservationSkyText, TheSkyIsTheSitesAtItsCivilTime) {
  struct Case {
    const char* date;
    const char* time;
    const char* instant;  // UT
    bool repeated;
  };
  const Case cases[] = {
      {"14/07/2026", "22h10m05s", "Instant (TU) : 2026-07-14T20:10:05Z\n", false},  // summer time
      {"14/01/2026", "22:10", "Instant (TU) : 2026-01-14T21:10:00Z\n", false},      // winter time
      {"25/10/2026", "02:30", "Instant (TU) : 2026-10-25T00:30:00Z\n", true},       // lived twice, first taken
  };
  for (const Case& c : cases) {
    const std::string text = ui::ObservationSkyText(At(c.date, c.time), Calern());
    EXPECT_NE(text.find(c.instant), std::string::npos) << c.date << " " << c.time << ":\n" << text;
    EXPECT_EQ(text.find("deux fois") != std::string::npos, c.repeated) << c.date << " " << c.time << ":\n" << text;
    for (const char* line : {"Ciel : ", "Soleil : hauteur ", "Coucher du Soleil : ", "Nuit astronomique : de ",
                             "Lune : éclairée à ", "Lever de la Lune : "})
      EXPECT_NE(text.find(line), std::string::npos) << c.date << ": no « " << line << " » in\n" << text;
  }
  // Fifty minutes after a July sunset the Sun is not yet 18° down: twilight.
  const std::string summer = ui::ObservationSkyText(At("14/07/2026", "22:10:05"), Calern());
  EXPECT_NE(summer.find("Ciel : crepuscule"), std::string::npos) << summer;
  // In January at the same clock time the night is full.
  const std::string winter = ui::ObservationSkyText(At("14/01/2026", "22:10"), Calern());
  EXPECT_NE(winter.find("Ciel : nuit\n"), std::string::npos) << winter;
}

// The computer's zone for the length of a test.
class ComputerZone {
 public:
  explicit ComputerZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", zone, 1);
  }
  ~ComputerZone() {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
  }
  ComputerZone(const ComputerZone&) = delete;
  ComputerZone& operator=(const ComputerZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The line of the text that starts so, without its start; "" when none.
std::string LineAfter(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return "";
  const std::size_t from = at + 1 + start.size();
  return text.substr(from, text.find('\n', from) - from);
}

// Sunset, night and Moon are told on the site's clock, « 17 h 16 », with
// the zone's abbreviation only when the computer's clock is another.
TEST(ObservationSkyText, EventsAreOnTheSitesClock) {
  const std::regex twoTimes(R"(\d{1,2} h \d{2} ; (lever|coucher) : \d{1,2} h \d{2})");
  {
    const ComputerZone paris("Europe/Paris");
    const std::string text = ui::ObservationSkyText(At("14/01/2026", "22:10"), Calern());
    // Sunset 2026-01-14T16:19:26Z (as --ciel gives it): the minute begun, on
    // the clock of Paris; sunrise 07:03:05Z the next morning.
    EXPECT_EQ(LineAfter(text, "Coucher du Soleil : "), "17 h 19 ; lever : 8 h 03") << text;
    EXPECT_TRUE(std::regex_match(LineAfter(text, "Coucher du Soleil : "), twoTimes)) << text;
    EXPECT_TRUE(std::regex_match(LineAfter(text, "Lever de la Lune : "), twoTimes)) << text;
    EXPECT_TRUE(std::regex_match(LineAfter(text, "Nuit astronomique : de "),
                                 std::regex(R"(\d{1,2} h \d{2} à \d{1,2} h \d{2})")))
        << text;
    // Only the instant of the sheet stays in UT.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'Z'), 1) << text;
  }
  {
    const ComputerZone newYork("America/New_York");
    const std::string winter = ui::ObservationSkyText(At("14/01/2026", "22:10"), Calern());
    EXPECT_EQ(LineAfter(winter, "Coucher du Soleil : "), "17 h 19 CET ; lever : 8 h 03 CET") << winter;
    const std::string summer = ui::ObservationSkyText(At("14/07/2026", "23:10"), Calern());
    EXPECT_NE(LineAfter(summer, "Coucher du Soleil : ").find(" CEST ; lever : "), std::string::npos) << summer;
    EXPECT_TRUE(LineAfter(summer, "Coucher du Soleil : ").ends_with(" CEST")) << summer;
  }
}

// The observed object is the catalogue's for the sheet's name, else its other
// name: its place then, and a word when it was under the horizon.
TEST(ObservationSkyText, TheObjectIsPlacedWhenTheCatalogueKnowsIt) {
  const astro::Catalogue catalogue;
  struct Case {
    const char* label;
    ui::ObservedSheet sheet;
    const char* shown;  // null: no object line
    bool below;
  };
  const Case cases[] = {
      {"M 42 high on a January night", {"M 42", "14/01/2026", "22:10", "Plateau de Calern"},
       "Objet NGC 1976 : hauteur ", false},
      {"M 42 under the July horizon", {"M 42", "14/07/2026", "22:10", "Plateau de Calern"},
       "Objet NGC 1976 : hauteur -", true},
      {"the other name stands in",
       {"Ma nébuleuse", "14/01/2026", "22:10", "Plateau de Calern", "Grande nébuleuse d'Orion"},
       "Objet NGC 1976 : hauteur ", false},
      {"Saturn, a body", {"Saturne", "14/01/2026", "19:00", "Plateau de Calern"}, "Objet Saturne : hauteur ", false},
      {"nothing the catalogue knows", {"Ma comète", "14/01/2026", "22:10", "Plateau de Calern", "la verte"}, nullptr,
       false},
  };
  for (const Case& c : cases) {
    const std::string text = ui::ObservationSkyText(c.sheet, Calern(), &catalogue);
    if (c.shown != nullptr) {
      EXPECT_NE(text.find(c.shown), std::string::npos) << c.label << ":\n" << text;
      EXPECT_EQ(text.find("masse d'air") == std::string::npos, c.below) << c.label << ":\n" << text;
    } else {
      EXPECT_EQ(text.find("Objet"), std::string::npos) << c.label << ":\n" << text;
    }
    EXPECT_EQ(text.find("L'objet était sous l'horizon.") != std::string::npos, c.below) << c.label << ":\n" << text;
    // The short version carries the same object line.
    const paper::ObservationSkyLines lines = ui::ObservationSkyLinesOf(c.sheet, Calern(), &catalogue);
    EXPECT_EQ(lines.compact.find("sous l'horizon") != std::string::npos, c.below) << c.label << ":\n" << lines.compact;
    if (c.shown != nullptr) {
      EXPECT_NE(lines.compact.find(std::string(c.shown).substr(6)), std::string::npos) << c.label << ":\n"
                                                                                        << lines.compact;
    }
  }
  // In January at 22:10 Orion's nebula stands well up in the south.
  const std::string winter = ui::ObservationSkyText(At("14/01/2026", "22:10"), Calern(), &catalogue);
  const auto at = winter.find("Objet NGC 1976 : hauteur ");
  ASSERT_NE(at, std::string::npos) << winter;
  const double altitude = std::stod(winter.substr(at + 25, 4));
  EXPECT_GT(altitude, 20) << winter;
  EXPECT_LT(altitude, 50) << winter;
}

TEST(ObservationSkyText, ABlockIsAppendedAfterABlankLineOnce) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"", "Ciel\nLune"},
      {"Vent faible", "Vent faible\n\nCiel\nLune"},
      {"Vent faible\n\n\n", "Vent faible\n\nCiel\nLune"},
      {"Vent faible\n\nCiel\nLune", "Vent faible\n\nCiel\nLune"},
      {"Ciel\nLune\n\nVent faible", "Ciel\nLune\n\nVent faible"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::WithBlockAppended(c.text, "Ciel\nLune"), c.result) << "text « " << c.text << " »";
}

}  // namespace
