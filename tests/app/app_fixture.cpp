// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/app_fixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include "app/daily_backup.h"

namespace apptest {

// Gives the shell's suites a throwaway working directory, a way to start and end the program
// inside it, and helpers that act on the form and the file as a user or a second program would.
// The events built here are plain values; SaveSheet hands one straight to ui::HandleEvent, without
// the event loop. A StartedShell test goes through SetUp, its body and TearDown, and the directory
// is removed only after that, when the fixture's members are destroyed.
TemporaryDirectory::TemporaryDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvenne-app-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in place, so pattern then holds the real path.
  // On failure path_ stays empty and the destructor removes nothing.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "no temporary directory";
    return;
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  // Steps out first, so that the process is not left in a directory that no longer exists.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void ShellTest::TearDown() {
  app::Shutdown(*program, app::ExitOk);
  tk::SetScaleFactors(1.0, 1.0);
}

void StartedShell::SetUp() {
  int status = -1;
  ASSERT_TRUE(app::StartUp(*program, status)) << "start-up ended with status " << status;
  // The start-up copy runs on a thread of its own; tests act once it is over.
  program->backup.Finish();
  ASSERT_TRUE(tk::IsWindow(form::WindowMain));
}

tk::Event MenuEvent(tk::MenuItem item) {
  tk::Event event;
  event.kind = tk::EventMenu;
  event.window = form::WindowMain;
  event.object = item.id;
  event.type = 0x40000;
  return event;
}

tk::Event ControlEvent(tk::Control control, std::int64_t data, int type) {
  tk::Event event;
  event.kind = tk::EventControl;
  event.window = tk::ControlWindow(control);
  event.object = control.id;
  event.type = type;
  event.data = data;
  return event;
}

tk::Event CloseEvent(tk::Window window) {
  tk::Event event;
  event.kind = tk::EventCloseWindow;
  event.window = window;
  return event;
}

void FillForm(const std::string& text) {
  for (const tk::Control field : form::SheetFields)
    if (field != form::FieldDate) tk::SetControlText(field, text);
}

void SaveSheet(app::Program& program, tk::test::ScriptedDialogs& dialogs, const std::string& name) {
  FillForm("-");
  tk::SetControlText(form::FieldName, name);
  const int rows = tk::ListRowCount(form::ListSheets);
  // Queued before the event, because the question is asked while HandleEvent is still running.
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program.window, MenuEvent(form::ItemSave));
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), rows + 1) << "the sheet " << name << " was not stored";
}

void ExecuteOnDatabaseFile(const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(store::kDatabaseFile, &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Waits for a reader as the program does: the start-up copy may be reading the file.
  sqlite3_busy_timeout(db, 20000);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before sqlite3_free releases the text. The assertion comes last because it returns at
  // once on failure, which would skip the close.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace apptest
