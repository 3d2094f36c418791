// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the shell's suites: a fresh working directory per test, the
// scripted dialogs, clock, program starter and front door, and a program
// started up to its running phase.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "toolkit/control_names.h"
#include "ui/commands.h"
#include "app/startup.h"
#include "ui/main_window_ids.h"
#include "tests/support/scripted.h"
#include "toolkit/toolkit.h"

namespace apptest {

// 14/03/2026 21:30:15, the start-up moment of every started test.
inline std::int64_t StartMoment() { return tk::MakeDate(2026, 3, 14, 21, 30, 15); }

// Creates a temporary directory, makes it the working directory, and undoes both.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A clock that can move forward by `step` seconds on every reading, so that a
// second reading within one operation would see a later moment.
class SteppingClock : public tk::test::ScriptedClock {
 public:
  using ScriptedClock::ScriptedClock;
  std::int64_t Now() override {
    const std::int64_t value = ScriptedClock::Now();
    now += step;
    return value;
  }
  std::int64_t step = 0;
};

// The doubles only; the test decides how the program starts.
class ShellTest : public testing::Test {
 protected:
  void TearDown() override;

  TemporaryDirectory directory;
  tk::test::ScriptedDialogs dialogs;
  SteppingClock clock{StartMoment()};
  tk::test::ScriptedPrograms programs;
  tk::test::ScriptedFrontDoor door;
  // The run under test; a test that starts again makes a new one.
  std::unique_ptr<app::Program> program = std::make_unique<app::Program>();
};

// A program started as at launch, the event loop left to the test.
class StartedShell : public ShellTest {
 protected:
  void SetUp() override;
};

tk::Event MenuEvent(tk::MenuItem item);
tk::Event ControlEvent(tk::Control control, std::int64_t data = tk::kCanvasEventData, int type = tk::TypeLeftClick);
tk::Event CloseEvent(tk::Window window);

// Puts `text` into every text field of the form (the date picker keeps its date).
void FillForm(const std::string& text);
// Saves the form (filled with "-" and the given name) through "Enregistrer" answered Yes.
void SaveSheet(app::Program& program, tk::test::ScriptedDialogs& dialogs, const std::string& name);
// Runs one SQL statement on the database file from a second connection.
void ExecuteOnDatabaseFile(const std::string& sql);

}  // namespace apptest
