// SPDX-License-Identifier: GPL-3.0-or-later
// The site fields as the window reads them: each wrong field refused by a
// sentence that names it, each right one turned into the stored value.
#include "ui/site_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A set of texts that is accepted as it stands, with Bortle and SQM left empty because both are
// optional. Each case changes one field of it, so the outcome can only come from that field.
ui::SiteTexts Good() {
  ui::SiteTexts texts;
  texts.name = "Plateau de Calern";
  texts.latitude = "43°45'12\" N";
  texts.longitude = "6,9217";
  texts.altitude = "1270";
  texts.zone = "Europe/Paris";
  texts.notes = "accès par la D12";
  return texts;
}

TEST(SiteFields, EachWrongFieldIsRefusedByName) {
  // A pointer to member picks the field to overwrite, which lets one loop serve all the fields.
  struct Case {
    const char* label;
    std::string ui::SiteTexts::*field;
    const char* typed;
    const char* named;  // the field title the refusal must quote
  };
  // Covers empty texts, words, signs and units, and numbers just past a limit, such as 91 for a
  // latitude or 0 and 10 for Bortle. " JARDIN " must count as the existing "Jardin", so names are
  // compared without outer spaces or letter case.
  const Case cases[] = {
      {"empty name", &ui::SiteTexts::name, "  ", "« Nom »"},
      {"name of another site", &ui::SiteTexts::name, " JARDIN ", "« Nom »"},
      {"latitude past the pole", &ui::SiteTexts::latitude, "91", "« Latitude »"},
      {"latitude of words", &ui::SiteTexts::latitude, "nord", "« Latitude »"},
      {"empty latitude", &ui::SiteTexts::latitude, "", "« Latitude »"},
      {"longitude with a sign and a letter", &ui::SiteTexts::longitude, "-6.9 E", "« Longitude »"},
      {"longitude past 180", &ui::SiteTexts::longitude, "181", "« Longitude »"},
      {"altitude in words", &ui::SiteTexts::altitude, "haut", "« Altitude (m) »"},
      {"altitude with a unit", &ui::SiteTexts::altitude, "1270 m", "« Altitude (m) »"},
      {"altitude above the summits", &ui::SiteTexts::altitude, "12000", "« Altitude (m) »"},
      {"unknown zone", &ui::SiteTexts::zone, "Mars/Olympus", "« Fuseau »"},
      {"empty zone", &ui::SiteTexts::zone, "", "« Fuseau »"},
      {"zone outside the database", &ui::SiteTexts::zone, "../../etc/passwd", "« Fuseau »"},
      {"Bortle 0", &ui::SiteTexts::bortle, "0", "« Bortle (1-9) »"},
      {"Bortle 10", &ui::SiteTexts::bortle, "10", "« Bortle (1-9) »"},
      {"Bortle with decimals", &ui::SiteTexts::bortle, "4,5", "« Bortle (1-9) »"},
      {"SQM too dark", &ui::SiteTexts::sqm, "30", "« SQM »"},
      {"SQM in words", &ui::SiteTexts::sqm, "sombre", "« SQM »"},
  };
  // The list holds id 7 while the fields are read for id 0, so the equal name belongs to a
  // different site and must be refused.
  const std::vector<store::Site> others = {store::Site{7, "Jardin", 0, 0, 0, "UTC", {}, {}, ""}};
  for (const Case& c : cases) {
    ui::SiteTexts texts = Good();
    texts.*c.field = c.typed;
    const ui::SiteReading reading = ui::ReadSiteFields(texts, 0, others);
    EXPECT_FALSE(reading.site.has_value()) << c.label << ": accepted";
    // The title is searched with its guillemets, so a refusal that blames another field fails the
    // case.
    EXPECT_NE(reading.refusal.find(c.named), std::string::npos) << c.label << ": " << reading.refusal;
  }
}

TEST(SiteFields, RightFieldsGiveTheValuesToStore) {
  // Holds the full expected numbers, not only the changed one, so a field that disturbs another is
  // noticed too.
  struct Case {
    const char* label;
    std::string ui::SiteTexts::*field;
    const char* typed;
    double latitude, longitude, altitude;
    std::optional<int> bortle;
    std::optional<double> sqm;
  };
  // 43°45'12" is 43 + 0.75 + 0.003333..., about 43.753333 degrees.
  const double lat = 43.0 + 45.0 / 60 + 12.0 / 3600;
  // The first case writes back the notes already there and so tests the unchanged texts. In "6°55'
  // O" the O is the French west, which makes the value negative: -(6 + 0.916667), about -6.916667.
  // An altitude of spaces counts as 0, and a comma works as the decimal mark.
  const Case cases[] = {
      {"as pasted", &ui::SiteTexts::notes, "accès par la D12", lat, 6.9217, 1270, {}, {}},
      {"empty altitude is sea level", &ui::SiteTexts::altitude, " ", lat, 6.9217, 0, {}, {}},
      {"altitude with a comma", &ui::SiteTexts::altitude, "1270,5", lat, 6.9217, 1270.5, {}, {}},
      {"below the sea", &ui::SiteTexts::altitude, "-28", lat, 6.9217, -28, {}, {}},
      {"west longitude", &ui::SiteTexts::longitude, "6°55' O", lat, -(6 + 55.0 / 60), 1270, {}, {}},
      {"Bortle", &ui::SiteTexts::bortle, " 4 ", lat, 6.9217, 1270, 4, {}},
      {"SQM with a comma", &ui::SiteTexts::sqm, "21,35", lat, 6.9217, 1270, {}, 21.35},
  };
  // Bortle and SQM are both facts about the sky: a site keeps the two.
  ui::SiteTexts both = Good();
  both.bortle = "3";
  both.sqm = "21.2";
  // No other sites are passed, so the name cannot clash and only the pair of sky values is in
  // question.
  const ui::SiteReading together = ui::ReadSiteFields(both, 3, {});
  ASSERT_TRUE(together.site.has_value()) << "Bortle 3 and SQM 21.2 together refused: " << together.refusal;
  EXPECT_EQ(together.site->bortle, 3);
  EXPECT_EQ(together.site->sqm, 21.2);
  const std::vector<store::Site> others = {store::Site{7, "Jardin", 0, 0, 0, "UTC", {}, {}, ""}};
  for (const Case& c : cases) {
    ui::SiteTexts texts = Good();
    texts.*c.field = c.typed;
    // The id given here is not read from the texts; it has to come back unchanged in the site.
    const ui::SiteReading reading = ui::ReadSiteFields(texts, 3, others);
    ASSERT_TRUE(reading.site.has_value()) << c.label << ": " << reading.refusal;
    const store::Site& site = *reading.site;
    EXPECT_EQ(site.id, 3) << c.label;
    EXPECT_EQ(site.name, "Plateau de Calern") << c.label;
    // Degrees, minutes and seconds are summed in floating point, so the last digits may differ
    // from those of the expected sum.
    EXPECT_NEAR(site.latitude, c.latitude, 1e-9) << c.label;
    EXPECT_NEAR(site.longitude, c.longitude, 1e-9) << c.label;
    EXPECT_NEAR(site.altitude, c.altitude, 1e-9) << c.label;
    EXPECT_EQ(site.zone, "Europe/Paris") << c.label;
    EXPECT_EQ(site.bortle, c.bortle) << c.label;
    // Presence is compared first, since the values can be compared only when both exist. An SQM
    // that appears or disappears fails here.
    EXPECT_EQ(site.sqm.has_value(), c.sqm.has_value()) << c.label;
    if (site.sqm && c.sqm) {
      EXPECT_NEAR(*site.sqm, *c.sqm, 1e-9) << c.label;
    }
  }
  // A site keeps its own name when it is saved again.
  ui::SiteTexts same = Good();
  same.name = "jardin";
  // "jardin" equals the listed name apart from its case, but id 7 is that very site, so it is not
  // a clash. The same name read for id 0 is refused in the test above.
  EXPECT_TRUE(ui::ReadSiteFields(same, 7, others).site.has_value());
}

// Showing a stored site and saving it unchanged must not alter it. The longitude, negative and
// smaller than one degree, would reveal a sign lost in the text.
TEST(SiteFields, StoredSitesReadBackFromTheirTexts) {
  const store::Site site{5, "Pic du Midi", 42.936389, -0.1425, 2877, "Europe/Paris", 2, {}, "T1M"};
  const ui::SiteReading reading = ui::ReadSiteFields(ui::TextsOfSite(site), 5, {});
  ASSERT_TRUE(reading.site.has_value()) << reading.refusal;
  // Compared exactly and without tolerance, so the texts must carry every digit of the stored
  // numbers, and the absent SQM must come back absent.
  EXPECT_EQ(*reading.site, site) << "latitude " << reading.site->latitude << " longitude " << reading.site->longitude;
  // Coordinates are shown as decimal degrees even though the fields also accept degrees, minutes
  // and seconds.
  EXPECT_EQ(ui::TextsOfSite(site).latitude, "42.936389");
}

}  // namespace
