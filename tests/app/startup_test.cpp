// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sequence, the image catalogue, the exit paths and their status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "app/startup.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/about_ids.h"
#include "ui/splash_ids.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"

#ifndef ORVENNE_EXECUTABLE
#error "ORVENNE_EXECUTABLE must name the built program"
#endif

namespace {

using app::StartupPhase;
using namespace form;

// What each milestone of the start-up found.
struct Milestone {
  StartupPhase phase;
  bool splashOpen;
  bool mainOpen;
  // Holds -1 when the progress gadget does not exist, so a missing bar can be told from one
  // standing at 0.
  std::int64_t bar;
  // Length of the scripted clock's list of pauses at that moment, or 0 when no clock is set.
  std::size_t pauses;
};

// Record receives nothing but the phase, so what it collects, and the clock it reads, have to live
// at file scope.
std::vector<Milestone> g_milestones;
// Borrowed from the running fixture, which owns the clock; null outside a Startup test.
tk::test::ScriptedClock* g_clock = nullptr;

// Samples the windows, the bar and the pause count at the moment a phase is announced. The splash
// window is gone by the time StartUp returns, so a check made afterwards could not see these
// values.
void Record(StartupPhase phase) {
  const bool splash = tk::IsWindow(WindowSplash);
  g_milestones.push_back({phase, splash, tk::IsWindow(WindowMain),
                          tk::IsControl(GadgetSplashProgress) ? tk::Progress(GadgetSplashProgress) : -1,
                          g_clock != nullptr ? g_clock->pauses.size() : 0});
}

class Startup : public apptest::ShellTest {
 protected:
  // Empties the list first, because it outlives each test and At would otherwise find the
  // milestones of an earlier one.
  void SetUp() override {
    g_milestones.clear();
    g_clock = &clock;
    program->observer = Record;
  }
  // Drops the borrowed pointer before the base class tears down, so that no later call of Record
  // reads the clock of a finished test.
  void TearDown() override {
    g_clock = nullptr;
    ShellTest::TearDown();
  }
  // Gives the first record of a phase, or null if it was not recorded. The pointer leads into
  // g_milestones and holds only until the next Record or clear.
  const Milestone* At(StartupPhase phase) const {
    for (const Milestone& m : g_milestones)
      if (m.phase == phase) return &m;
    return nullptr;
  }
};

// Follows one start-up from two sides: the pause hook samples the bar while StartUp is still
// running, and the recorded milestones show which windows were open at each phase.
TEST_F(Startup, SplashFillsInHundredPausesAndClosesOnlyOnceTheMainWindowIsUp) {
  std::vector<std::int64_t> barAtPause;
  bool splashChecked = false;
  clock.onPause = [&](int) {
    // Comes before the early return, so every pause gives a sample while the title and size checks
    // below run at the first one only.
    barAtPause.push_back(tk::Progress(GadgetSplashProgress));
    if (splashChecked) return;
    splashChecked = true;
    EXPECT_EQ(tk::WindowTitle(WindowSplash), "Orvenn");
    EXPECT_EQ(tk::WindowWidth(WindowSplash), 645);
    EXPECT_EQ(tk::WindowHeight(WindowSplash), 405);
    EXPECT_EQ(tk::ControlX(GadgetSplashProgress), 170);
    EXPECT_EQ(tk::ControlY(GadgetSplashProgress), 345);
    EXPECT_EQ(tk::ControlWidth(GadgetSplashProgress), 310);
    EXPECT_EQ(tk::ControlHeight(GadgetSplashProgress), 10);
  };
  int status = -1;
  ASSERT_TRUE(app::StartUp(*program, status));

  const std::vector<StartupPhase> expected = {
      StartupPhase::CatalogueReady, StartupPhase::SplashShown, StartupPhase::SplashFull,
      StartupPhase::MainWindowBuilt, StartupPhase::SplashClosed, StartupPhase::DatabaseReady,
      StartupPhase::Running};
  std::vector<StartupPhase> seen;
  for (const Milestone& m : g_milestones) seen.push_back(m.phase);
  // Fatal on purpose: once all seven phases are known to be present, the At lookups below cannot
  // return null.
  ASSERT_EQ(seen, expected);

  // The parentheses matter: this is a hundred elements of value 20, whereas braces would make a
  // list of two.
  EXPECT_EQ(clock.pauses, std::vector<int>(100, 20));
  std::vector<std::int64_t> steps;
  for (int v = 1; v <= 100; ++v) steps.push_back(v);
  // The first sample is 1 and the last 100, so the bar is moved before each pause and not after
  // it.
  EXPECT_EQ(barAtPause, steps);

  const Milestone* shown = At(StartupPhase::SplashShown);
  EXPECT_TRUE(shown->splashOpen);
  EXPECT_FALSE(shown->mainOpen);
  // Zero means that the bar exists and has not moved yet; a missing gadget would give -1.
  EXPECT_EQ(shown->bar, 0);
  const Milestone* full = At(StartupPhase::SplashFull);
  EXPECT_EQ(full->bar, 100);
  EXPECT_EQ(full->pauses, 100u);
  EXPECT_FALSE(full->mainOpen);
  const Milestone* built = At(StartupPhase::MainWindowBuilt);
  // Both windows are open at this phase, so there is no moment without one between the splash and
  // the main window.
  EXPECT_TRUE(built->splashOpen);
  EXPECT_TRUE(built->mainOpen);
  const Milestone* closed = At(StartupPhase::SplashClosed);
  EXPECT_FALSE(closed->splashOpen);
  EXPECT_TRUE(closed->mainOpen);

  // The clock of the status bar runs only once the database is open.
  EXPECT_TRUE(clock.HasTimer(WindowMain, TimerClock));
  EXPECT_EQ(clock.timers[std::make_pair(WindowMain.id, TimerClock.id)].periodMs, 200);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The size in pixels that one image must have after start-up at a given scale factor.
struct CatalogueSize {
  tk::Image image;
  int width;
  int height;
};

struct ScaleCase {
  double factor;
  std::vector<CatalogueSize> sizes;
};

// Runs the test below once per ScaleCase, on top of the clock and observer that Startup sets for
// each run.
class Catalogue : public Startup, public testing::WithParamInterface<ScaleCase> {};

// At 1.5 the splash is 645 x 1.5 = 967.5, which goes up to the even 968, while the clock's height
// is 19 x 1.5 = 28.5, which goes down to the even 28. Rounding halves upwards would give 29 there,
// and 473 instead of 472 for the width of ImgNoPhoto.
TEST_P(Catalogue, ImagesAreRescaledWithHalvesToEvenAndTheMoonIsNot) {
  // Has to come before StartUp, which is where the images get the sizes checked below.
  tk::SetScaleFactors(GetParam().factor, GetParam().factor);
  // A desktop at that scale: the screen grows with it, the window still fits.
  const int side = static_cast<int>(GetParam().factor * 1000);
  // Factor 1.0 gives 1600 by 1000 and factor 1.5 gives 2400 by 1500. The object is named so that
  // it lives until the end of the test.
  const tk::test::ScriptedScreen screen({0, 0, side * 8 / 5, side});
  int status = -1;
  ASSERT_TRUE(app::StartUp(*program, status));
  for (const CatalogueSize& c : GetParam().sizes) {
    ASSERT_TRUE(tk::IsImage(c.image)) << "image " << c.image;
    EXPECT_EQ(tk::ImageWidth(c.image), c.width) << "image " << c.image;
    EXPECT_EQ(tk::ImageHeight(c.image), c.height) << "image " << c.image;
  }
  EXPECT_FALSE(tk::IsImage(tk::Image{15}));
}

// The moon has a side of its own because it keeps 32 at both factors, while the other icons go
// from 32 to 48.
std::vector<CatalogueSize> Icons(int side, int moon) {
  std::vector<CatalogueSize> sizes;
  for (const tk::Image image : {ImgNew, ImgSave, ImgSheetForm, ImgHelp, ImgAbout, ImgQuit, ImgDelete, ImgUpdate})
    sizes.push_back({image, side, side});
  sizes.push_back({ImgMoon, moon, moon});
  return sizes;
}

// Takes head by value, so the tail is added to a copy and the joined list can be built inside the
// ScaleCase initialisers.
std::vector<CatalogueSize> With(std::vector<CatalogueSize> head, const std::vector<CatalogueSize>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

INSTANTIATE_TEST_SUITE_P(
    Factors, Catalogue,
    testing::Values(
        ScaleCase{1.0, With({{ImgSplash, 645, 405}, {ImgClock, 20, 19}, {ImgNoPhoto, 315, 290}, {ImgBanner, 476, 130}},
                            Icons(32, 32))},
        ScaleCase{1.5, With({{ImgSplash, 968, 608}, {ImgClock, 30, 28}, {ImgNoPhoto, 472, 435}, {ImgBanner, 714, 195}},
                            Icons(48, 32))}),
    [](const testing::TestParamInfo<ScaleCase>& p) {
      // GoogleTest allows no dot in a test name, so the factor is written as a whole percentage:
      // 1.5 becomes Scale150Percent.
      return "Scale" + std::to_string(static_cast<int>(p.param.factor * 100)) + "Percent";
    });

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Startup, UnusableDatabaseEndsWithANonZeroStatusAndLeavesTheFileAlone) {
  std::string junk;
  // Each line is 44 bytes in UTF-8, so the file has 2816. That is far longer than SQLite's
  // 100-byte header, and the text does not begin like one, so the file cannot pass for an empty
  // database.
  for (int i = 0; i < 64; ++i) junk += "Ceci n'est pas une base de données SQLite.\n";
  {
    // The inner block closes the stream, so all the bytes are on disk before the program opens the
    // file.
    std::ofstream out("Orvenne.sqlite", std::ios::binary);
    out << junk;
  }
  // Queued in advance, because the message is shown inside RunOrvenne and nothing can answer it
  // from here until that call returns.
  dialogs.QueueAnswer(tk::AnswerOk);
  // A writable array, since argv holds char* and a string literal would not convert to it. The
  // null after it ends the list, as for main.
  char name[] = "orvenne";
  char* argv[] = {name, nullptr};
  const int status = app::RunOrvenne(1, argv);
  EXPECT_NE(status, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
  EXPECT_EQ(Contents("Orvenne.sqlite"), junk);
  EXPECT_FALSE(tk::IsWindow(WindowMain));
  EXPECT_EQ(At(StartupPhase::DatabaseReady), nullptr);
  EXPECT_FALSE(clock.HasTimer(WindowMain, TimerClock));
}

// Another program's SQLite file under our name: refused before the daily
// copy and before any table is made, with a sentence naming what it holds,
// and not one byte of the folder changes.
TEST_F(Startup, AnotherProgramsFileIsRefusedAndLeftByteForByte) {
  // Leaves an empty file, which SQLite takes as a database without tables; the statements that
  // follow then make it another program's.
  std::ofstream("Orvenne.sqlite").flush();
  apptest::ExecuteOnDatabaseFile("CREATE TABLE clients (nom TEXT); CREATE TABLE factures (n INTEGER);"
                                 "INSERT INTO clients VALUES ('Dupont')");
  // Maps each name in the folder to its bytes, so an added, removed or altered entry makes the two
  // maps differ; a new folder shows by its name. It is filled after the SQL above, so only the
  // program's own run can cause a difference.
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    before[entry.path().filename().string()] = Contents(entry.path().string());
  dialogs.QueueAnswer(tk::AnswerOk);
  char name[] = "orvenne";
  char* argv[] = {name, nullptr};
  const int status = app::RunOrvenne(1, argv);
  EXPECT_NE(status, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Orvenne.sqlite n'est pas un fichier de fiches d'Orvenne : il contient les tables clients, factures mais "
            "pas la table orvenne.");
  std::map<std::string, std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    after[entry.path().filename().string()] = Contents(entry.path().string());
  // Compares inside EXPECT_TRUE so that a failure prints the short message and not the raw bytes
  // of the files.
  EXPECT_TRUE(after == before) << "the folder changed; it holds " << after.size() << " files, "
                               << (after.count("sauvegardes") ? "a daily copy folder among them" : "");
  EXPECT_EQ(At(StartupPhase::DatabaseReady), nullptr);
}

// Full runs: the events are posted once the program is running.
std::vector<tk::Event> g_toPost;
void PostWhenRunning(StartupPhase phase) {
  if (phase != StartupPhase::Running) return;
  for (const tk::Event& e : g_toPost) tk::PostEvent(e);
}

class FullRun : public apptest::ShellTest {
 protected:
  // Stores the events before the call, since RunOrvenne returns only when the program ends. The
  // list therefore needs an event that ends it, such as a close of WindowMain or a confirmed quit.
  int Run(const std::vector<tk::Event>& events) {
    g_toPost = events;
    char name[] = "orvenne";
    char* argv[] = {name, nullptr};
    return app::RunOrvenne(1, argv, PostWhenRunning);
  }
};

TEST_F(FullRun, CloseBoxEndsWithStatusZeroWithoutAQuestion) {
  const int status = Run({apptest::ControlEvent(SwitchNightVision, 1, tk::TypeChange),
                          apptest::CloseEvent(WindowAbout), apptest::CloseEvent(WindowMain)});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(tk::IsWindow(WindowMain));
  // The red filter outlives the notebook.
  EXPECT_EQ(programs.Running().size(), 1u);
  EXPECT_TRUE(programs.terminations.empty());
  EXPECT_TRUE(std::ifstream("Orvenne.sqlite").good());
}

TEST_F(FullRun, QuitAnsweredNoGoesOnThenYesEndsAtOnceWithStatusZero) {
  dialogs.QueueAnswer(tk::AnswerNo);
  dialogs.QueueAnswer(tk::AnswerYes);
  // A command queued behind the confirmed quit must never run; the close
  // request at the end only keeps a faulty loop from waiting for ever.
  const int status = Run({apptest::MenuEvent(ItemQuit), apptest::MenuEvent(ItemQuit),
                          apptest::MenuEvent(ItemMoonPhases), apptest::CloseEvent(WindowMain)});
  EXPECT_EQ(status, 0);
  // One question for each quit. The check is fatal because the second message is read by index
  // just below.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, "Attention, vous allez quitter le logiciel Orvenne.");
  EXPECT_TRUE(programs.runs.empty());
  EXPECT_EQ(tk::OpenWindowCount(), 0);
}

// The started program gives its store the catalogue's names: a sheet is
// found by the other names of the object it names, whoever wrote it.
class StartedProgram : public apptest::StartedShell {};

TEST_F(StartedProgram, SearchFindsSheetsByTheOtherNamesOfTheirObject) {
  apptest::SaveSheet(*program, dialogs, "M 42");
  apptest::SaveSheet(*program, dialogs, "NGC 7000");
  // Written straight to the file, past the running program, so the list shows this row only after
  // FollowOutsideChanges.
  apptest::ExecuteOnDatabaseFile("INSERT INTO orvenne(orvenne_nom, orvenne_autrenom) VALUES ('Anneau', 'M 57')");
  program->window.sheets.FollowOutsideChanges();
  // With three rows listed beforehand, a count of one in the loop can only come from the search.
  ASSERT_EQ(tk::ListRowCount(ListSheets), 3) << "the sheet another program wrote is not listed";
  // None of the typed texts stands in the name of the sheet it must find: ngc1976 leads to M 42
  // only through the catalogue, where both name one object.
  const std::pair<const char*, const char*> cases[] = {
      {"orion", "M 42"}, {"ngc1976", "M 42"}, {"north america", "NGC 7000"}, {"ring nebula", "Anneau"}};
  for (const auto& [typed, name] : cases) {
    program->window.sheets.ApplySheetSearch(typed);
    ASSERT_EQ(tk::ListRowCount(ListSheets), 1) << "searching \"" << typed << "\"";
    EXPECT_EQ(tk::ListCellText(ListSheets, 0, 0), name) << "searching \"" << typed << "\"";
  }
}

// Runs the built program as a child process, so that its real standard error and exit status are
// checked.
TEST(NoDisplay, OneFrenchLineOnStandardErrorAndANonZeroStatus) {
  apptest::TemporaryDirectory directory;
  // The order of the redirections matters: standard error is joined to the pipe first, then
  // standard output alone is thrown away. The other way round, both would be lost. The quotes keep
  // a path with spaces in one piece.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                              ORVENNE_EXECUTABLE + "' 2>&1 >/dev/null; echo \"status=$?\"";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // The status returned here would be that of the final echo, which is why the program's own
  // status is read from the text.
  pclose(pipe);
  const std::string expected =
      "orvenne: aucun écran disponible (DISPLAY n'est pas défini) — lancez le programme dans une session "
      "graphique.\n";
  EXPECT_EQ(output.substr(0, output.rfind("status=")), expected);
  // Needed beside the next check, which would also pass if no status had been printed at all.
  EXPECT_NE(output.find("status="), std::string::npos);
  EXPECT_EQ(output.find("status=0"), std::string::npos) << output;
  EXPECT_FALSE(std::ifstream("Orvenne.sqlite").good()) << "no database without a display";
}

}  // namespace
