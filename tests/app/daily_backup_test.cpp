// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic daily copy at start-up: the setting that turns it off, a copy
// made in the background without holding the start, once a day, and a failure
// that only shows in the status bar.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/daily_backup.h"
#include "store/sheet_store.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace form;


// Checks how the setting is read from plain strings, then makes real starts in a temporary
// directory under a scripted clock. The fixture points XDG_CONFIG_HOME into that directory, so the
// settings of whoever runs the tests play no part. A test writes its sheets and settings first,
// calls Start, then backup.Finish to wait for the copying thread, and only then looks at the
// copies or fires the timer that reports the outcome.
TEST(DailyBackupSetting, OnlyALastNonTurnsItOff) {
  struct Case {
    const char* name;
    const char* text;
    bool wanted;
  };
  const Case cases[] = {
      {"no file", "", true},
      {"off", "sauvegardes=non\n", false},
      {"off with spaces and CR", "  sauvegardes= non \r\n", false},
      {"on", "sauvegardes=oui", true},
      {"last line wins", "sauvegardes=non\nsauvegardes=oui\n", true},
      {"last line wins, off", "sauvegardes=oui\nautre=1\nsauvegardes=non", false},
      {"other settings alone", "luminosite=40\n", true},
      {"commented out", "# sauvegardes=non\n", true},
      {"other spelling is no switch", "sauvegardes=NON\n", true},
      {"space before the sign is another name", "sauvegardes =non\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(app::DailyBackupsWanted(c.text), c.wanted) << c.name;

  // The first folder counts only when it is absolute: "relatif" is passed over and the path is
  // built from the home folder, giving "/home/u/.config/orvenne/orvenne.conf".
  EXPECT_EQ(app::SettingsFile("/cfg", "/home/u"), "/cfg/orvenne/orvenne.conf");
  EXPECT_EQ(app::SettingsFile("", "/home/u"), "/home/u/.config/orvenne/orvenne.conf");
  EXPECT_EQ(app::SettingsFile("relatif", "/home/u"), "/home/u/.config/orvenne/orvenne.conf");
  EXPECT_EQ(app::SettingsFile("", ""), "");
}

class DailyBackup : public apptest::ShellTest {
 protected:
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Kept as a string, since the setenv below may invalidate the pointer from getenv. The flag
    // tells a variable that was unset from one set to nothing.
    if (config != nullptr) savedConfig_ = config;
    hadConfig_ = config != nullptr;
    configHome_ = directory.path() / "config";
    fs::create_directories(configHome_ / "orvenne");
    setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
  }
  void TearDown() override {
    // The program ends while the test's configuration folder is still in the environment; only
    // then is the variable put back, or removed if it was not there before.
    apptest::ShellTest::TearDown();
    if (hadConfig_)
      setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  void SheetsBeforeStart(int count) {
    store::SheetStore sheets;
    ASSERT_TRUE(sheets.Open((directory.path() / "Orvenne.sqlite").string()).ok());
    for (int n = 1; n <= count; ++n) {
      store::Sheet sheet;
      for (const store::SheetField field : store::kSheetFields) sheet[field] = "M" + std::to_string(n);
      sheet.photo.assign(2000, static_cast<unsigned char>(n));
      ASSERT_TRUE(sheets.Insert(sheet).ok());
    }
  }

  // Every start is a new run, as a new process would be.
  void Start() {
    // The assignment destroys the previous run, so a test that starts twice shuts the first one
    // down beforehand.
    program = std::make_unique<app::Program>();
    int status = -1;
    ASSERT_TRUE(app::StartUp(*program, status)) << "start-up ended with status " << status;
  }

  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    const fs::path folder = directory.path() / "sauvegardes";
    // Iterating over a missing folder would throw; no folder counts as no copies.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A folder is listed in no particular order. The moment in the names makes alphabetical order
    // the order in time.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path configHome_;
  std::string savedConfig_;
  bool hadConfig_ = false;
};

TEST_F(DailyBackup, StartUpCopiesAFileWithSheetsOnceADay) {
  SheetsBeforeStart(3);
  Start();
  // Taken before the timer fires, to compare with what the status bar shows afterwards.
  const std::string path = tk::StatusText(StatusBarMain, tk::StatusField{2});
  program->backup.Finish();
  const std::vector<std::string> first = {"Orvenne-2026-03-14-213015.sqlite"};
  EXPECT_EQ(Copies(), first);
  {
    store::SheetStore copy;
    ASSERT_TRUE(copy.Open((directory.path() / "sauvegardes" / first[0]).string()).ok());
    EXPECT_EQ(copy.ListRows().value.size(), 3u);
  }
  // The copy went well: the timer that waited for it stops and the status bar keeps the path.
  ASSERT_TRUE(clock.HasTimer(WindowMain, form::TimerBackup));
  EXPECT_TRUE(clock.FireTimer(WindowMain, form::TimerBackup));
  EXPECT_FALSE(clock.HasTimer(WindowMain, form::TimerBackup));
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{2}), path);
  EXPECT_EQ(program->backup.Failure(), "");

  // Later the same day: no second copy. The next day: one more.
  app::Shutdown(*program, app::ExitOk);
  // 23:59:59 is still 14 March, so the copy of 21:30:15 counts for that day. At 00:00:01 the date
  // is new and a copy is due, though the last one is only about two and a half hours old: the
  // calendar day decides, not a span of 24 hours.
  clock.SetNow(tk::MakeDate(2026, 3, 14, 23, 59, 59));
  Start();
  program->backup.Finish();
  EXPECT_EQ(Copies(), first);
  app::Shutdown(*program, app::ExitOk);
  clock.SetNow(tk::MakeDate(2026, 3, 15, 0, 0, 1));
  Start();
  program->backup.Finish();
  EXPECT_EQ(Copies(), (std::vector<std::string>{first[0], "Orvenne-2026-03-15-000001.sqlite"}));
}

TEST_F(DailyBackup, TheSettingTurnsItOff) {
  std::ofstream(configHome_ / "orvenne" / "orvenne.conf") << "sauvegardes=non\n";
  SheetsBeforeStart(1);
  Start();
  program->backup.Finish();
  EXPECT_FALSE(fs::exists(directory.path() / "sauvegardes"));
  EXPECT_FALSE(clock.HasTimer(WindowMain, form::TimerBackup));
}

TEST_F(DailyBackup, AFailedCopyIsShownInTheStatusBarAndTheStartGoesOn) {
  SheetsBeforeStart(1);
  // A plain file already bears the folder's name, so the folder cannot be made.
  std::ofstream(directory.path() / "sauvegardes") << "un fichier, pas un dossier";
  Start();
  EXPECT_TRUE(tk::IsWindow(WindowMain));
  program->backup.Finish();
  // The failure reaches the status bar through this timer, which the scripted clock fires only on
  // request.
  EXPECT_TRUE(clock.FireTimer(WindowMain, form::TimerBackup));
  const std::string said = tk::StatusText(StatusBarMain, tk::StatusField{2});
  // rfind from position 0 tests the beginning only; the rest of the message is left open.
  EXPECT_EQ(said.rfind("Sauvegarde automatique impossible : le dossier de " + (directory.path() / "sauvegardes").string(), 0), 0u)
      << said;
  // The streamed text is evaluated only on failure, so messages[0] is not read while the list is
  // empty.
  EXPECT_TRUE(dialogs.messages.empty()) << "a box was shown: " << dialogs.messages[0].text;
}

}  // namespace
