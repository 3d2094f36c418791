// SPDX-License-Identifier: GPL-3.0-or-later
// A file locked by another program and a full disk: told in French before the
// engine's text, the file called unusable only when it is, the form kept.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "store/sheet_store.h"
#include "tests/ui/store_fixture.h"
#include "tests/support/sheet_store_probe.h"
#include "toolkit/controls.h"
#include "tests/support/scripted.h"

namespace store::test {
namespace {

const std::string kLocked =
    "La base de données est utilisée par un autre programme (verrouillée). Réessayez quand il l'aura libérée."
    "\n\ndatabase is locked";
const std::string kFull = "Le disque est plein : la fiche n'a pas été enregistrée.\n\ndatabase or disk is full";

// Waits for locks this long instead of the program's 20 s.
constexpr int kShortWaitMs = 100;
const std::string kWaiting = "En attente du fichier Orvenne.sqlite, utilisé par un autre programme…";

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using LockedFullTest = StoreTest;

TEST_F(LockedFullTest, LockedFileAtStartIsBusyNotUnusable) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M31");
  InsertSheet("M42");
  sheets.DB_Close();
  const Bytes before = ReadBytes("Orvenne.sqlite");

  struct Case {
    const char* name;
    const char* peerHolds;  // run by the other program before the start
    bool opens;
    std::size_t rows;
    std::string text;  // of the one box, empty for none
  };
  const Case cases[] = {
      // Readers are shut out: the start cannot read the file.
      {"exclusive lock", "BEGIN EXCLUSIVE", false, 0, kLocked},
      // A writer that has not committed yet leaves the file readable.
      {"reserved lock", "BEGIN IMMEDIATE; INSERT INTO orvenne(orvenne_nom) VALUES ('pending')", true, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    PeerExec(c.peerHolds);
    sheets.Store().SetBusyTimeout(kShortWaitMs);
    if (!c.text.empty()) dialogs.QueueAnswer(tk::AnswerOk);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sheets.DB_Init(), c.opens);
    EXPECT_LT(SecondsSince(start), 5.0) << "the start waited for the lock longer than it was told to";
    EXPECT_EQ(sheets.DB_IsOpen(), c.opens);
    EXPECT_EQ(static_cast<std::size_t>(tk::ListRowCount(form::ListSheets)), c.rows);
    if (c.text.empty()) {
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    } else {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
      EXPECT_EQ(dialogs.messages[0].text, c.text);
    }
    PeerExec("ROLLBACK");
    sheets.DB_Close();
    EXPECT_EQ(ReadBytes("Orvenne.sqlite"), before) << "the start changed the file";
  }
}

TEST_F(LockedFullTest, LockMetWhileRunningIsExplainedAndLosesNothing) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M31");
  InsertSheet("M42");
  const FormTexts typed = Sheet("NGC 7000");
  struct Case {
    const char* name;
    const char* title;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"save", "Orvenne - DB_InsertOrvenne()", [this] { sheets.DB_InsertOrvenne(); }},
      {"update", "Orvenne - DB_UpdateOrvenne()", [this] { EXPECT_FALSE(sheets.DB_UpdateOrvenne(0)); }},
      {"delete", "Orvenne - DB_DeleteOrvenne()", [this] { sheets.DB_DeleteOrvenne(0); }},
      {"load", "Orvenne - DB_SelectOrvenne", [this] { sheets.DB_SelectOrvenne(1); }},
  };
  PeerExec("BEGIN EXCLUSIVE");
  sheets.Store().SetBusyTimeout(kShortWaitMs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillForm(typed);
    dialogs.messages.clear();
    dialogs.QueueAnswer(tk::AnswerOk);
    c.run();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, c.title);
    EXPECT_EQ(dialogs.messages[0].text, kLocked);
    EXPECT_EQ(ReadForm(), typed) << "the form changed";
    EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(RowTexts(0), "M31|M31 autre|M31 type|01/02/2023|22:10:00|M31 lieu");
  }
  // Once the other program lets go, the same form saves.
  PeerExec("ROLLBACK");
  dialogs.messages.clear();
  EXPECT_TRUE(sheets.DB_InsertOrvenne());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 2, 3}));
}

// The window waits on a scripted clock: time goes on by the pauses alone.
class LockedWaitTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_NE(tk::StatusBarCreate(form::StatusBarMain, form::WindowMain), tk::StatusBar{0});
    for (const int width : {100, 100, 4000}) tk::AddStatusField(form::StatusBarMain, width);
    clock.onPause = [this](int milliseconds) {
      longestPause = std::max(longestPause, milliseconds);
      statusWhileWaiting = Status();
      if (releaseAfterMs >= 0 && clock.pausedMs >= releaseAfterMs) {
        releaseAfterMs = -1;
        PeerExec("ROLLBACK");
      }
    };
  }
  void TearDown() override {
    tk::FreeStatusBar(form::StatusBarMain);
    StoreTest::TearDown();
  }
  static std::string Status() { return tk::StatusText(form::StatusBarMain, form::StatusWide); }

  tk::test::ScriptedClock clock;
  int longestPause = 0;
  std::string statusWhileWaiting;
  std::int64_t releaseAfterMs = -1;  // the other program lets go after this much waiting
};

// A locked file at start is waited for 2 s, not the whole busy timeout, and
// then the user chooses: « Réessayer » tries again, « Quitter » gives up.
TEST_F(LockedWaitTest, StartGivesUpAfterTwoSecondsAndOffersRetryOrQuit) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M31");
  sheets.DB_Close();
  ASSERT_EQ(sheets.Store().BusyTimeout(), kBusyTimeoutMs);

  struct Case {
    const char* name;
    int answer;
    bool opens;
  };
  const Case cases[] = {{"retry once the file is free", tk::AnswerRetry, true},
                        {"quit", tk::AnswerQuit, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    clock.pausedMs = 0;
    longestPause = 0;
    statusWhileWaiting.clear();
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, "before");
    PeerExec("BEGIN EXCLUSIVE");
    std::int64_t waitedAtBox = -1;
    dialogs.onMessage = [&](const tk::test::MessageCall&) {
      waitedAtBox = clock.pausedMs;
      if (c.answer == tk::AnswerRetry) PeerExec("ROLLBACK");
    };
    dialogs.QueueAnswer(c.answer);
    EXPECT_EQ(sheets.DB_Init(), c.opens);
    dialogs.onMessage = nullptr;
    if (!c.opens) PeerExec("ROLLBACK");

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
    EXPECT_EQ(dialogs.messages[0].text, kLocked);
    EXPECT_EQ(dialogs.messages[0].flags, tk::MessageRetryQuit);
    EXPECT_LE(waitedAtBox, 2000) << "the start waited longer before asking";
    EXPECT_GE(waitedAtBox, 1950) << "the start gave up before its 2 s";
    EXPECT_LE(longestPause, store::LockWait::kStepMs) << "the window went unpainted longer than one step";
    EXPECT_EQ(statusWhileWaiting, kWaiting);
    EXPECT_EQ(Status(), "before");
    EXPECT_EQ(sheets.DB_IsOpen(), c.opens);
    EXPECT_EQ(tk::ListRowCount(form::ListSheets), c.opens ? 1 : 0);
    EXPECT_EQ(sheets.Store().BusyTimeout(), kBusyTimeoutMs) << "the start's short wait stayed in force";
    sheets.DB_Close();
  }
}

// In the running window every wait says so in the status bar, goes in steps
// that let the window repaint, ends as soon as the file is free, and gives
// up after the whole busy timeout.
TEST_F(LockedWaitTest, RunningWindowWaitsSayWhatTheyWaitFor) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M31");
  InsertSheet("M42");
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<std::int64_t> rowsAfter;
  };
  const Case cases[] = {
      {"load", [this] { sheets.DB_SelectOrvenne(1); }, {1, 2}},
      {"update", [this] { EXPECT_TRUE(sheets.DB_UpdateOrvenne(0)); }, {1, 2}},
      {"save", [this] { EXPECT_TRUE(sheets.DB_InsertOrvenne()); }, {1, 2, 3}},
      {"delete", [this] { sheets.DB_DeleteOrvenne(2); }, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillForm(Sheet("NGC 7000"));
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, "before");
    clock.pausedMs = 0;
    statusWhileWaiting.clear();
    PeerExec("BEGIN EXCLUSIVE");
    releaseAfterMs = 700;
    c.run();
    EXPECT_EQ(releaseAfterMs, -1) << "never waited";
    EXPECT_EQ(statusWhileWaiting, kWaiting);
    EXPECT_EQ(Status(), "before");
    EXPECT_GE(clock.pausedMs, 700);
    EXPECT_LT(clock.pausedMs, 700 + store::LockWait::kStepMs) << "went on waiting once the file was free";
    EXPECT_EQ(RowIds(), c.rowsAfter);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  }

  // Held for good: the same 20 s as always, then the box.
  PeerExec("BEGIN EXCLUSIVE");
  clock.pausedMs = 0;
  longestPause = 0;
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_FALSE(sheets.DB_InsertOrvenne());
  PeerExec("ROLLBACK");
  EXPECT_LE(clock.pausedMs, kBusyTimeoutMs);
  EXPECT_GE(clock.pausedMs, kBusyTimeoutMs - store::LockWait::kStepMs);
  EXPECT_LE(longestPause, store::LockWait::kStepMs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, kLocked);
  EXPECT_EQ(Status(), "before");
}

TEST_F(LockedFullTest, FullDiskIsExplainedAndKeepsTheForm) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M31");
  // The file may not grow by a single page (the engine keeps the limit at
  // the file's present size).
  ASSERT_TRUE(store::SheetStoreProbe::Connection(sheets.Store()).Exec("PRAGMA max_page_count = 1"));
  FormTexts typed = Sheet("M45");
  typed[IndexOf(SheetField::Details)] = std::string(100000, 'd');
  struct Case {
    const char* name;
    const char* title;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"save", "Orvenne - DB_InsertOrvenne()", [this] { sheets.DB_InsertOrvenne(); }},
      {"update", "Orvenne - DB_UpdateOrvenne()", [this] { EXPECT_FALSE(sheets.DB_UpdateOrvenne(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillForm(typed);
    dialogs.messages.clear();
    dialogs.QueueAnswer(tk::AnswerOk);
    c.run();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, c.title);
    EXPECT_EQ(dialogs.messages[0].text, kFull);
    EXPECT_EQ(ReadForm(), typed) << "the form changed";
    EXPECT_EQ(RowIds(), std::vector<std::int64_t>{1});
    EXPECT_EQ(RowTexts(0), "M31|M31 autre|M31 type|01/02/2023|22:10:00|M31 lieu");
    EXPECT_EQ(PeerCount(), 1);
  }
}

}  // namespace
}  // namespace store::test
