// SPDX-License-Identifier: GPL-3.0-or-later
// orvenne --ciel: every key in its place and form, the hour lived twice
// said, and each wrong argument refused with status 2 (1 for an unknown
// object) and a French sentence naming it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/sky_command.h"

namespace {

// Drives the sky command with written-out argument lines and checks its status, its output and its
// French messages. Arguments cuts a line into the words the command takes, and Keys turns the
// printed lines into a map, so that a test can ask for one key wherever it stands. The earlier
// tests read values and forms from accepted lines; the last two go through tables of refused ones,
// which must print nothing on standard output. An accepted run has its status asserted first,
// since the keys mean nothing after a refusal.
std::vector<std::string> Arguments(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  // Extraction cuts at white space and knows no quotes, so 43°45'12"N arrives as one word and no
  // value in a line may hold a space.
  for (std::string word; in >> word;) words.push_back(word == "_" ? "" : word);
  return words;
}

std::map<std::string, std::string> Keys(const std::string& out) {
  std::map<std::string, std::string> keys;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // The first "=" parts key from value, so a value may hold another. A line without one is
    // passed over, and a key printed twice keeps its last value.
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

TEST(SkyCommand, EveryKeyIsThereInItsForm) {
  const cli::SkyCommandResult run = cli::SkyCommand(
      Arguments("--latitude 43°45'12\"N --longitude 6,9217 --altitude 1270 --fuseau Europe/Paris "
                "--date 14/03/2026 --heure 22:10:05 --objet saturne"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::map<std::string, std::string> keys = Keys(run.out);
  // In mid-March Paris is one hour ahead of UT, so 22:10:05 becomes 21:10:05Z. The air mass is
  // present but empty because Saturn is below the horizon at that moment, which standard error
  // must also say.
  const std::map<std::string, std::string> exact = {
      {"instant", "2026-03-14T21:10:05Z"}, {"ciel", "nuit"}, {"lune.phase", "Dernier croissant"},
      {"objet.designation", "Saturne"},    {"objet.masse-air", ""}};
  // A missing key compares as "<absent>" and is reported by name, where at() alone would throw and
  // end the test.
  for (const auto& [key, value] : exact) EXPECT_EQ(keys.count(key) ? keys.at(key) : "<absent>", value) << key;
  const char* angles[] = {"soleil.hauteur", "soleil.azimut", "lune.hauteur", "lune.azimut", "objet.hauteur",
                          "objet.azimut"};
  for (const char* key : angles) {
    ASSERT_TRUE(keys.count(key)) << key;
    const std::string& v = keys.at(key);
    EXPECT_EQ(v.size() - v.find('.'), 5u) << key << "=" << v << ": four decimals after a point";
  }
  const char* instants[] = {"soleil.coucher", "soleil.lever", "nuit.debut", "nuit.fin", "lune.lever", "lune.coucher"};
  for (const char* key : instants) {
    ASSERT_TRUE(keys.count(key)) << key;
    // 2026-03-14T21:10:05Z has 20 characters: ten for the date, the T, eight for the time, the Z.
    // The check also shuts out "aucun", so all six events must take place on this night.
    EXPECT_EQ(keys.at(key).size(), 20u) << key << "=" << keys.at(key);
    EXPECT_EQ(keys.at(key).back(), 'Z') << key;
  }
  // Compared as text, which fixes the single decimal as well as the value.
  EXPECT_EQ(keys.at("lune.eclairee"), "18.8");
  EXPECT_NE(run.err.find("sous l'horizon"), std::string::npos) << run.err;

  // A deep-sky object by any of its names: its J2000 place from the catalogue.
  const cli::SkyCommandResult m42 = cli::SkyCommand(
      Arguments("--latitude 43.7533 --longitude 6.9217 --fuseau Europe/Paris --date 14/03/2026 --heure 22:10:05 "
                "--objet NGC1976"));
  ASSERT_EQ(m42.status, 0) << m42.err;
  EXPECT_EQ(Keys(m42.out).at("objet.designation"), "NGC 1976");
  // The text is read back as a number, and anything from 21.7293 to 21.7893 passes.
  EXPECT_NEAR(std::stod(Keys(m42.out).at("objet.hauteur")), 21.7593, 0.03);
  // Above the horizon the air mass has a value, unlike Saturn's above.
  EXPECT_FALSE(Keys(m42.out).at("objet.masse-air").empty());
}

TEST(SkyCommand, NightsWithoutAnEventSayAucunAndTheHourLivedTwiceIsSaid) {
  // This far north the sun does not set around the June solstice: no sunset, no start of night,
  // and still day at 23:30.
  cli::SkyCommandResult run = cli::SkyCommand(Arguments(
      "--latitude 69.6496 --longitude 18.956 --fuseau Europe/Oslo --date 21/06/2026 --heure 23:30:00"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Keys(run.out).at("soleil.coucher"), "aucun");
  EXPECT_EQ(Keys(run.out).at("nuit.debut"), "aucun");
  EXPECT_EQ(Keys(run.out).at("ciel"), "jour");

  run = cli::SkyCommand(
      Arguments("--latitude 48.85 --longitude 2.35 --fuseau Europe/Paris --date 25/10/2026 --heure 02:30:00"));
  ASSERT_EQ(run.status, 0) << run.err;
  // 02:30 comes first at two hours ahead of UT, then again at one hour ahead. 00:30Z shows that
  // the first is taken; the second would be 01:30Z.
  EXPECT_EQ(Keys(run.out).at("instant"), "2026-10-25T00:30:00Z");
  EXPECT_NE(run.err.find("deux fois"), std::string::npos) << run.err;
}

// Each event's UT key keeps its form, and a ".local" key beside it gives the
// same instant on the site's clock with its offset: winter, summer, and the
// far side of the world, where the local date is not the UT one.
TEST(SkyCommand, EachEventAlsoOnTheSitesClock) {
  struct Case {
    const char* arguments;
    const char* offset;
    // The same offset as the text beside it, as a number for the arithmetic below; a new row must
    // keep the two in step.
    int offsetHours;
  };
  const Case cases[] = {
      {"--latitude 43.7533 --longitude 6.9217 --fuseau Europe/Paris --date 14/01/2026 --heure 22:10", "+01:00", 1},
      {"--latitude 43.7533 --longitude 6.9217 --fuseau Europe/Paris --date 14/07/2026 --heure 23:10", "+02:00", 2},
      {"--latitude -33.87 --longitude 151.21 --fuseau Australia/Sydney --date 14/01/2026 --heure 22:10", "+11:00",
       11},
      {"--latitude 40.71 --longitude -74.01 --fuseau America/New_York --date 14/01/2026 --heure 22:10", "-05:00",
       -5},
  };
  const char* events[] = {"soleil.coucher", "soleil.lever", "nuit.debut", "nuit.fin", "lune.lever", "lune.coucher"};
  for (const Case& c : cases) {
    const cli::SkyCommandResult run = cli::SkyCommand(Arguments(c.arguments));
    ASSERT_EQ(run.status, 0) << c.arguments << ": " << run.err;
    const std::map<std::string, std::string> keys = Keys(run.out);
    for (const char* event : events) {
      const std::string local = std::string(event) + ".local";
      ASSERT_TRUE(keys.count(event) && keys.count(local)) << c.arguments << ": " << event << " or its .local missing";
      const std::string& ut = keys.at(event);
      const std::string& shown = keys.at(local);
      // The moon may fail to rise or set in a given night. Both keys must then say so, and there
      // are no digits to compare.
      if (ut == "aucun") {
        EXPECT_EQ(shown, "aucun") << c.arguments << " " << local;
        continue;
      }
      ASSERT_EQ(ut.size(), 20u) << event << "=" << ut;
      // The local form is 19 characters of date and time, then six of offset, as +01:00. The day
      // is at 8, the hour at 11 and the offset at 19; a wrong length stops the test before those
      // cuts.
      ASSERT_EQ(shown.size(), 25u) << local << "=" << shown;
      EXPECT_EQ(shown.substr(19), c.offset) << local << "=" << shown;
      // Minutes and seconds agree; the hour is the UT one moved by the offset.
      EXPECT_EQ(shown.substr(13, 6), ut.substr(13, 6)) << local << "=" << shown << ", " << event << "=" << ut;
      const int utHour = std::stoi(ut.substr(11, 2));
      const int localHour = std::stoi(shown.substr(11, 2));
      // In C++ the remainder keeps the sign, hence the second turn: 03 h UT in New York gives 3 -
      // 5 = -2, then -2 + 24 = 22.
      EXPECT_EQ(localHour, ((utHour + c.offsetHours) % 24 + 24) % 24) << local << "=" << shown << ", UT " << ut;
      const int utDay = std::stoi(ut.substr(8, 2));
      const int localDay = std::stoi(shown.substr(8, 2));
      // 18 h UT in Sydney makes 29, so the local date is one day on; 03 h UT in New York makes -2,
      // so it is one day back.
      const int dayShift = utHour + c.offsetHours >= 24 ? 1 : utHour + c.offsetHours < 0 ? -1 : 0;
      // The length of the month is not worked out here, so days near its ends are left alone: the
      // 31st moved by one gives 32 where the clock shows 1.
      if (utDay + dayShift >= 1 && utDay + dayShift <= 28) {
        EXPECT_EQ(localDay, utDay + dayShift) << local << "=" << shown << ", UT " << ut;
      }
    }
  }
}

TEST(SkyCommand, WrongArgumentsAreRefusedAndNamed) {
  const std::string place = "--latitude 48.85 --longitude 2.35 --fuseau Europe/Paris ";
  struct Case {
    std::string arguments;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"--latitude 91 --longitude 2 --date 01/01/2026 --heure 12:00:00", 2, "latitude « 91 »"},
      {"--latitude 48 --longitude 181 --date 01/01/2026 --heure 12:00:00", 2, "longitude « 181 »"},
      {place.substr(0, 45) + "--fuseau Europe/Atlantide --date 01/01/2026 --heure 12:00:00", 2, "Europe/Atlantide"},
      {place + "--date 31/02/2026 --heure 12:00:00", 2, "la date « 31/02/2026 »"},
      {place + "--date 2026-02-01 --heure 12:00:00", 2, "JJ/MM/AAAA"},
      {place + "--date 01/01/2026 --heure 25:00", 2, "l'heure « 25:00 »"},
      {place + "--date 29/03/2026 --heure 02:30:00", 2, "n'existe pas"},
      {place + "--date 01/01/2026", 2, "--heure manque"},
      {place + "--date 01/01/2026 --heure 12:00:00 --objet Vulcain", 1, "« Vulcain »"},
      {place + "--date 01/01/2026 --heure 12:00:00 --couleur bleu", 2, "« --couleur »"},
      {place + "--date 01/01/2026 --heure 12:00:00 --altitude haut", 2, "l'altitude « haut »"},
  };
  for (const Case& c : cases) {
    const cli::SkyCommandResult run = cli::SkyCommand(Arguments(c.arguments));
    EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.arguments;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << ": stderr was " << run.err;
    // rfind from position 0 can match only at the start, so this asks for the prefix and not for
    // the words somewhere in the message.
    EXPECT_EQ(run.err.rfind("orvenne : ", 0), 0u) << run.err;
  }
}

// Numbers past what a double holds are refused with status 2, as any angle
// out of range is, rather than ending the program.
TEST(SkyCommand, NumbersTooLargeForADoubleAreRefused) {
  // 310 nines make nearly 1e310, while the largest double is about 1.8e308.
  const std::string nines(310, '9');
  const std::string zone = " --fuseau Europe/Paris";
  // Most of a valid line, shared by the rows whose fault is in the place; the rows on date and
  // time write their own and take the zone alone.
  const std::string when = zone + " --date 01/01/2026 --heure 12:00:00";
  struct Case {
    std::string arguments;
    const char* said;
  };
  const Case cases[] = {
      {"--latitude " + nines + " --longitude 2" + when, "n'est pas une latitude"},
      {"--latitude 43°" + nines + "' --longitude 2" + when, "n'est pas une latitude"},
      {"--latitude 48 --longitude -" + nines + ".5" + when, "n'est pas une longitude"},
      {"--latitude 48 --longitude 2 --altitude " + nines + when, "n'est pas un nombre de mètres"},
      {"--latitude 48 --longitude 2" + zone + " --date 01/01/" + nines + " --heure 12:00:00", "n'existe pas"},
      {"--latitude 48 --longitude 2" + zone + " --date 01/01/2026 --heure " + nines + ":00", "n'est pas une heure"},
  };
  for (const Case& c : cases) {
    cli::SkyCommandResult run;
    // Standard conversions such as std::stod throw out_of_range on such text. An exception that
    // escapes the command is reported here with its row.
    ASSERT_NO_THROW(run = cli::SkyCommand(Arguments(c.arguments))) << c.arguments.substr(0, 40) << "…";
    EXPECT_EQ(run.status, 2) << c.arguments.substr(0, 40) << "…: " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.arguments.substr(0, 40) << "…";
    EXPECT_NE(run.err.find(c.said), std::string::npos) << "stderr was " << run.err;
  }
}

}  // namespace
