// SPDX-License-Identifier: GPL-3.0-or-later
// orvenne --ciel NUMÉRO on a scratch sheet file: the sheet's date and time
// are civil time at the site its place names, the lines are those of --ciel
// for the same site and moment, and each sheet that cannot say it is refused
// with its status and a French sentence.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "cli/sheet_sky_command.h"
#include "cli/sky_command.h"
#include "store/sheet_store.h"
#include "store/sites.h"
#include "tests/support/scratch_folder.h"

namespace {

class SheetSkyTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-sheet-sky"};
  std::string path_;
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    path_ = folder_.Path() + "/Orvenne.sqlite";
    store::SheetStore sheets;
    ASSERT_TRUE(sheets.Open(path_).ok());
    store::Site calern;
    calern.name = "Plateau de Calern";
    calern.latitude = 43.7533;
    calern.longitude = 6.9217;
    calern.altitude = 1270;
    calern.zone = "Europe/Paris";
    ASSERT_TRUE(store::SiteBook(sheets).Add(calern).ok());
    // Stored as an unchecked import once did: no sky can be told there.
    for (const auto& [name, latitude, altitude] : {std::tuple{"Mont Impossible", 43.7533, 1e308},
                                                   std::tuple{"Pôle au-delà", 200.0, 0.0}}) {
      store::Site nowhere = calern;
      nowhere.name = name;
      nowhere.latitude = latitude;
      nowhere.altitude = altitude;
      ASSERT_TRUE(store::SiteBook(sheets).Add(nowhere).ok()) << name;
    }
  }
  // The number of a new sheet with those texts.
  std::string Sheet(const std::string& place, const std::string& date, const std::string& time) {
    store::SheetStore sheets;
    EXPECT_TRUE(sheets.Open(path_).ok());
    store::Sheet sheet;
    sheet[store::SheetField::Name] = "M42";
    sheet[store::SheetField::Place] = place;
    sheet[store::SheetField::Date] = date;
    sheet[store::SheetField::Time] = time;
    const auto inserted = sheets.Insert(sheet);
    EXPECT_TRUE(inserted.ok()) << inserted.status.message;
    return std::to_string(inserted.value);
  }
};

TEST_F(SheetSkyTest, SheetIsSeenFromItsSiteInTheSiteZone) {
  const std::string number = Sheet("  plateau de CALERN ", "14/07/2026", "22h10m05s");
  const cli::SkyCommandResult run = cli::SheetSkyCommand(number, path_);
  ASSERT_EQ(run.status, 0) << run.err;
  // Summer time in Paris: two hours ahead of UT.
  EXPECT_NE(run.out.find("instant=2026-07-14T20:10:05Z\n"), std::string::npos) << run.out;
  const cli::SkyCommandResult same =
      cli::SkyCommand({"--latitude", "43.7533", "--longitude", "6.9217", "--altitude", "1270", "--fuseau",
                       "Europe/Paris", "--date", "14/07/2026", "--heure", "22:10:05"});
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(run.out, same.out);
  EXPECT_EQ(run.err, same.err);
}

TEST_F(SheetSkyTest, SheetsThatCannotBePlacedAreRefused) {
  struct Case {
    const char* label;
    std::string number;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"unknown place", Sheet("Pic du Midi", "14/07/2026", "22:10"), 1, "« Pic du Midi » de la fiche"},
      {"no place", Sheet(" ", "14/07/2026", "22:10"), 1, "n'a pas de lieu d'observation"},
      {"no such sheet", "999", 1, "aucune fiche n'a le numéro 999"},
      {"number past any id", "99999999999999999999", 1, "aucune fiche n'a le numéro"},
      {"no date", Sheet("Plateau de Calern", "14 juillet", "22:10"), 2, "la date « 14 juillet »"},
      {"date that never was", Sheet("Plateau de Calern", "31/06/2026", "22:10"), 2, "la date « 31/06/2026 »"},
      {"no time", Sheet("Plateau de Calern", "14/07/2026", "soir"), 2, "l'heure « soir »"},
      {"skipped hour", Sheet("Plateau de Calern", "29/03/2026", "02:30"), 2, "l'horloge l'a sautée"},
      {"elevation of no place", Sheet("Mont Impossible", "14/07/2026", "22:10"), 2,
       "l'altitude 1e+308 m n'est pas entre -500 et 10000 m"},
      {"latitude past the pole", Sheet("Pôle au-delà", "14/07/2026", "22:10"), 2,
       "la latitude 200° n'est pas entre -90 et 90°"},
  };
  for (const Case& c : cases) {
    const cli::SkyCommandResult run = cli::SheetSkyCommand(c.number, path_);
    EXPECT_EQ(run.status, c.status) << c.label << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.label << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.label;
  }
  const std::string missing = folder_.Path() + "/ailleurs/Orvenne.sqlite";
  const cli::SkyCommandResult run = cli::SheetSkyCommand("1", missing);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("aucun fichier"), std::string::npos) << run.err;
}

TEST(SheetSkyNumber, OnlyDigitsMakeASheetNumber) {
  EXPECT_TRUE(cli::IsSheetNumber("12"));
  for (const char* text : {"", "-1", "12a", "--date", " 12"}) EXPECT_FALSE(cli::IsSheetNumber(text)) << text;
  // A lone word that is no number is still an unknown option.
  EXPECT_NE(cli::SkyCommand({"--ciel2"}).err.find("n'est pas une option de --ciel"), std::string::npos);
}

}  // namespace
