// SPDX-License-Identifier: GPL-3.0-or-later
// The running copy listens under its sheet file's key for the main window, a
// second start knocks under the same key once its box is answered, and every
// spelling of one file gives one key while another file gives another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/single_copy.h"
#include "app/startup.h"
#include "ui/main_window_ids.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the key made from a sheet file's path, then the two sides that use it: a started program
// that opens the door, and a second start that knocks. The scripted door records openings, closes
// and knocks, so both sides can be tested in one process by comparing the recorded keys with
// FrontDoorKey of the full path.
TEST(FrontDoorKey, OneFileOneKeyWhateverItsSpelling) {
  apptest::TemporaryDirectory directory;
  const fs::path folder = fs::canonical(directory.path());
  fs::create_directory(folder / "sub");
  std::ofstream(folder / "Orvenne.sqlite") << "";
  // Same file name, other folder: the key must depend on where the file is and not on its name
  // alone.
  std::ofstream(folder / "sub" / "Orvenne.sqlite") << "";
  fs::create_directory_symlink(folder, folder / "link");

  const std::string key = app::FrontDoorKey("Orvenne.sqlite");
  EXPECT_EQ(key.rfind("orvenne-", 0), 0u) << key;
  // The prefix "orvenne-" takes 8 characters, which leaves 16 for the part that differs between
  // files.
  EXPECT_EQ(key.size(), 24u) << key;
  const struct {
    const char* name;
    std::string path;
    bool same;
  } cases[] = {
      {"absolute", (folder / "Orvenne.sqlite").string(), true},
      {"with . and ..", (folder / "sub" / ".." / "." / "Orvenne.sqlite").string(), true},
      {"through a link to the folder", (folder / "link" / "Orvenne.sqlite").string(), true},
      {"relative, from below", "sub/../Orvenne.sqlite", true},
      {"another file of that name", (folder / "sub" / "Orvenne.sqlite").string(), false},
      {"a file that does not exist yet", (folder / "Autre.sqlite").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::FrontDoorKey(c.path) == key, c.same) << app::FrontDoorKey(c.path) << " against " << key;
  }
}

class FrontDoor : public apptest::ShellTest {};

TEST_F(FrontDoor, TheRunningCopyListensForItsMainWindowAndStopsAtShutdown) {
  int status = -1;
  ASSERT_TRUE(app::StartUp(*program, status)) << "start-up ended with status " << status;
  ASSERT_EQ(door.openings.size(), 1u);
  EXPECT_EQ(door.openings[0].key, app::FrontDoorKey((directory.path() / "Orvenne.sqlite").string()));
  EXPECT_EQ(door.openings[0].window, form::WindowMain.id);
  EXPECT_EQ(door.closes, 0);
  app::Shutdown(*program, app::ExitOk);
  // At least one close, since closing more than once is accepted. TearDown also calls Shutdown
  // again on this same program.
  EXPECT_GE(door.closes, 1) << "the door stayed open after shutdown";
}

TEST_F(FrontDoor, ASecondStartKnocksOnceItsBoxIsAnswered) {
  std::ofstream("Orvenne.sqlite") << "";
  dialogs.QueueAnswer(tk::AnswerOk);
  // Starts at a count the test does not expect, so a callback that never ran cannot pass for a
  // right order.
  std::size_t boxesAtKnock = 99;
  // Counts the boxes at the very moment of the knock; looking after the call could not tell which
  // came first.
  door.onKnock = [&](const std::string&) { boxesAtKnock = dialogs.messages.size(); };
  app::TellAlreadyOpen("Orvenne.sqlite", true);
  ASSERT_EQ(door.knocks.size(), 1u);
  // The call was given a relative name and the expected key comes from the full path, so this also
  // checks that both lead to one door.
  EXPECT_EQ(door.knocks[0], app::FrontDoorKey((directory.path() / "Orvenne.sqlite").string()));
  EXPECT_EQ(boxesAtKnock, 1u) << "the knock came with " << boxesAtKnock << " boxes shown, expected after the one";
  EXPECT_TRUE(door.openings.empty()) << "a second start listened";

  // Without a display there is no box, and the knock still goes.
  app::TellAlreadyOpen("Orvenne.sqlite", false);
  EXPECT_EQ(door.knocks.size(), 2u);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
