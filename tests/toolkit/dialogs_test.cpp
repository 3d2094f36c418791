// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs behind their interface: the scripted doubles the suites rely on,
// the conversion of pattern lists, and the French platform translation.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "tests/support/scripted.h"
#include "toolkit/app.h"
#include "toolkit/clock.h"
#include "toolkit/detail/file_filters.h"
#include "toolkit/detail/message_box.h"
#include "toolkit/dialogs.h"
#include "toolkit/programs.h"

namespace {

// Checks the scripted doubles and the helpers that prepare things for Qt. A double stands in for
// the real service, so calls such as MessageRequester or RunProgram reach it, draw on what was
// queued or set beforehand, and leave a record to assert on. It therefore has to exist before the
// first call, with its answers queued before the questions that take them. The other tests show no
// window: they set up a QMessageBox, convert filter lists and ask Qt for translated texts.
TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryQuestion) {
  tk::test::ScriptedDialogs dialogs;
  // Constructing the double is enough to install it; no separate call is needed.
  EXPECT_EQ(&tk::CurrentDialogs(), &dialogs);
  dialogs.QueueAnswer(tk::AnswerNo);
  dialogs.QueueAnswer(tk::AnswerYes);
  dialogs.QueueFile("/photos/m31.png");
  EXPECT_EQ(tk::MessageRequester("Information:", "Quitter ?", tk::MessageYesNo), tk::AnswerNo);
  EXPECT_EQ(tk::MessageRequester("Orvenne", "Supprimer ?", tk::MessageYesNo), tk::AnswerYes);
  EXPECT_EQ(tk::OpenFileRequester("Photo", "", "Images|*.png;*.jpg|Tous|*.*", 0), "/photos/m31.png");
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].title, "Orvenne");
  EXPECT_EQ(dialogs.messages[1].text, "Supprimer ?");
  EXPECT_EQ(dialogs.messages[1].flags, tk::MessageYesNo);
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].patterns, "Images|*.png;*.jpg|Tous|*.*");
  // Everything queued has been used, so no question was skipped.
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
}

// Timers run while a question waits; DialogOpen tells them so, nested
// questions included, and stops telling once the last one is answered.
TEST(DialogOpen, TrueOnlyWhileAQuestionWaits) {
  tk::test::ScriptedDialogs dialogs;
  EXPECT_FALSE(tk::DialogOpen());
  std::vector<bool> seen;
  dialogs.QueueAnswer(tk::AnswerYes);
  dialogs.QueueAnswer(tk::AnswerOk);
  dialogs.QueueFile("/photos/m31.png");
  // The hook runs while its question is still waiting, which is why DialogOpen must be true inside
  // it. The inner question triggers the hook again, but its title is not "Orvenne", so the nesting
  // stops at two levels.
  dialogs.onMessage = [&](const tk::test::MessageCall& call) {
    seen.push_back(tk::DialogOpen());
    if (call.title == "Orvenne") tk::MessageRequester("Information:", "inner");
  };
  dialogs.onOpenFile = [&](const tk::test::OpenFileCall&) { seen.push_back(tk::DialogOpen()); };
  tk::MessageRequester("Orvenne", "outer", tk::MessageYesNo);
  EXPECT_FALSE(tk::DialogOpen()) << "after the nested questions";
  tk::OpenFileRequester("Photo", "", "Tous|*.*", 0);
  EXPECT_FALSE(tk::DialogOpen());
  // One entry each for the outer question, the inner one and the file request; the length also
  // proves that each hook ran.
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
}

TEST(ScriptedDialogs, AnUnexpectedQuestionFailsTheTest) {
  tk::test::ScriptedDialogs dialogs;
  int answer = 0;
  // Nothing is queued, so the double reports a test failure. The macro catches that failure and
  // passes only if it is there with this text. The non-fatal form may use local variables such as
  // answer, which the fatal one may not.
  EXPECT_NONFATAL_FAILURE(answer = tk::MessageRequester("Information:", "?", tk::MessageYesNo), "unexpected message box");
  EXPECT_EQ(answer, tk::AnswerNo);
  // Starts non-empty so that the empty path below can only have come from the call.
  std::string path = "x";
  EXPECT_NONFATAL_FAILURE(path = tk::OpenFileRequester("Photo", "", "", 0), "unexpected file requester");
  EXPECT_EQ(path, "");
}

// Return presses the default button: Yes, except where Yes cannot be undone;
// a locked file is tried again on Return and left on Escape.
TEST(MessageButtons, ReturnPressesYesUnlessTheQuestionAsksForNo) {
  struct Case {
    const char* name;
    int flags;
    QMessageBox::StandardButton returnPresses;
    QMessageBox::StandardButton escapePresses;
    int buttons;
    const char* returnText;  // "" when Qt's own text is fine
    const char* escapeText;
  };
  const Case cases[] = {
      {"OK box", tk::MessageOk, QMessageBox::Ok, QMessageBox::Ok, 1, "", ""},
      {"Yes/No", tk::MessageYesNo, QMessageBox::Yes, QMessageBox::No, 2, "", ""},
      {"Yes/No, default No", tk::MessageYesNo | tk::MessageDefaultNo, QMessageBox::No, QMessageBox::No, 2, "", ""},
      {"Retry/Quit", tk::MessageRetryQuit, QMessageBox::Retry, QMessageBox::Close, 2, "Réessayer", "Quitter"},
  };
  for (const Case& c : cases) {
    // The box is never shown, so the test reads the buttons as they stand right after the set-up.
    QMessageBox box;
    tk::detail::SetUpMessageButtons(box, c.flags);
    QPushButton* byReturn = box.defaultButton();
    // Fatal because the button is dereferenced further down; it ends the whole test, leaving later
    // rows unchecked.
    ASSERT_NE(byReturn, nullptr) << c.name << ": no default button";
    // Compares the button's identity, not its label: Retry stays Retry even when its text is
    // "Réessayer".
    EXPECT_EQ(box.standardButton(byReturn), c.returnPresses) << c.name;
    // Qt finds an OK box's escape button itself when it is shown.
    if (c.flags != tk::MessageOk) {
      ASSERT_NE(box.escapeButton(), nullptr) << c.name << ": no escape button";
      EXPECT_EQ(box.standardButton(box.escapeButton()), c.escapePresses) << c.name;
      if (*c.escapeText != '\0') {
        EXPECT_EQ(box.escapeButton()->text().toStdString(), c.escapeText) << c.name;
      }
    }
    if (*c.returnText != '\0') {
      EXPECT_EQ(byReturn->text().toStdString(), c.returnText) << c.name;
    }
    // Catches an extra button that the checks on Return and Escape would not notice.
    EXPECT_EQ(box.buttons().size(), c.buttons) << c.name;
  }
}

TEST(ScriptedDialogs, TheReturnKeyAnswersWithTheDefaultButton) {
  tk::test::ScriptedDialogs dialogs;
  // One entry for each of the four calls below. kAnswerReturn names no button: the double works
  // out the answer from the flags of the question, so the same entry gives No, Yes, OK and Retry
  // in turn.
  for (int i = 0; i < 4; ++i) dialogs.QueueAnswer(tk::test::kAnswerReturn);
  EXPECT_EQ(tk::MessageRequester("Orvenne", "Supprimer ?", tk::MessageYesNo | tk::MessageDefaultNo), tk::AnswerNo);
  EXPECT_EQ(tk::MessageRequester("Information:", "Quitter ?", tk::MessageYesNo), tk::AnswerYes);
  EXPECT_EQ(tk::MessageRequester("Information:", "Mis à jour.", tk::MessageOk), tk::AnswerOk);
  EXPECT_EQ(tk::MessageRequester("Orvenne", "Verrouillée.", tk::MessageRetryQuit), tk::AnswerRetry);
}

TEST(ScriptedDialogs, GoingOutOfScopeRestoresTheRealDialogs) {
  // Taken before any double exists in this test, to compare addresses with afterwards.
  tk::Dialogs* real = &tk::CurrentDialogs();
  {
    tk::test::ScriptedDialogs dialogs;
    EXPECT_NE(&tk::CurrentDialogs(), real);
  }
  EXPECT_EQ(&tk::CurrentDialogs(), real);
}

// Global because Tick, the timer callback, takes no argument that could carry a counter. The test
// using it resets it first.
int g_ticks = 0;
void Tick() { ++g_ticks; }

TEST(ScriptedClock, HoldsTimeRecordsPausesAndFiresTimersOnDemand) {
  tk::test::ScriptedClock clock(tk::MakeDate(2024, 3, 14, 21, 0, 0));
  EXPECT_EQ(tk::Now(), tk::MakeDate(2024, 3, 14, 21, 0, 0));
  // With this set, each pause moves the scripted time. 100 pauses of 20 ms make 2000 ms, so Now
  // goes from 21:00:00 to 21:00:02; pauses shorter than a second must add up rather than be
  // rounded away one by one.
  clock.advanceOnPause = true;
  for (int i = 0; i < 100; ++i) tk::Pause(20);
  EXPECT_EQ(clock.pauses.size(), 100u);
  EXPECT_EQ(clock.pausedMs, 2000);
  EXPECT_EQ(tk::Now(), tk::MakeDate(2024, 3, 14, 21, 0, 2));
  g_ticks = 0;
  // The 200 ms period is only recorded. Tick runs when the test fires the timer, so the count does
  // not depend on real time.
  tk::StartTimer(tk::Window{2}, tk::Timer{1}, 200, Tick);
  EXPECT_TRUE(clock.HasTimer(tk::Window{2}, tk::Timer{1}));
  EXPECT_EQ(clock.timers.at({2, 1}).periodMs, 200);
  EXPECT_TRUE(clock.FireTimer(tk::Window{2}, tk::Timer{1}));
  // Fires the timers that are registered and returns how many; with the single call above, Tick
  // has then run twice.
  EXPECT_EQ(clock.FireTimers(), 1);
  EXPECT_EQ(g_ticks, 2);
  tk::StopTimer(tk::Window{2}, tk::Timer{1});
  // A stopped timer is gone from the clock: firing it returns false and leaves the count at 2.
  EXPECT_FALSE(clock.FireTimer(tk::Window{2}, tk::Timer{1}));
  EXPECT_EQ(g_ticks, 2);
}

TEST(ScriptedPrograms, RecordsStartsAndHandsOutIds) {
  tk::test::ScriptedPrograms programs;
  // Names in this set fail to start, and RunProgram then returns 0.
  programs.failingNames.insert("Selvane.exe");
  EXPECT_EQ(tk::RunProgram("Selvane.exe", false), 0);
  const tk::ProgramId kept = tk::RunProgram("Carmelle.exe", true);
  EXPECT_GT(kept, 1);
  EXPECT_EQ(programs.Running().count(kept), 1u);
  EXPECT_TRUE(tk::OpenDocument("Fiche.pdf"));
  tk::TerminateProgram(kept);
  EXPECT_TRUE(programs.Running().empty());
  // The failed start is recorded too, so Carmelle.exe is at index 1. Opened documents go to a list
  // of their own.
  ASSERT_EQ(programs.runs.size(), 2u);
  EXPECT_TRUE(programs.runs[1].keep);
  EXPECT_EQ(programs.opens, std::vector<std::string>{"Fiche.pdf"});
  EXPECT_EQ(programs.terminations, std::vector<tk::ProgramId>{kept});
}

TEST(FileFilters, PatternListsBecomeQtFilters) {
  // The list alternates label and patterns, split at each bar; semicolons become the spaces Qt
  // expects between patterns.
  EXPECT_EQ(tk::detail::QtFileFilters("Images|*.png;*.bmp;*.jpg;*.jpeg|Tous les fichiers|*.*"),
            (std::vector<std::string>{"Images (*.png *.bmp *.jpg *.jpeg)", "Tous les fichiers (*.*)"}));
  EXPECT_EQ(tk::detail::QtFileFilters("PNG| *.png ; *.PNG "), std::vector<std::string>{"PNG (*.png *.PNG)"});
  // A label that already ends with its own patterns in brackets is kept as it is, so they do not
  // appear twice.
  EXPECT_EQ(tk::detail::QtFileFilters("Document PDF (*.pdf)|*.pdf"), std::vector<std::string>{"Document PDF (*.pdf)"});
  // The second label names *.txt but its patterns are *.csv, so the real patterns are still added
  // behind it.
  EXPECT_EQ(tk::detail::QtFileFilters("Tableau CSV (*.csv)|*.csv|Texte (*.txt)|*.csv"),
            (std::vector<std::string>{"Tableau CSV (*.csv)", "Texte (*.txt) (*.csv)"}));
  // A label with no patterns after it gives no filter.
  EXPECT_EQ(tk::detail::QtFileFilters("Orphan label"), std::vector<std::string>{});
  EXPECT_EQ(tk::detail::QtFileFilters(""), std::vector<std::string>{});
}

TEST(PlatformTranslation, FrenchTurnsYesAndNoIntoOuiAndNon) {
  tk::LoadPlatformTranslation("fr");
  // The texts Qt gives QMessageBox's standard buttons.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove('&'), "Oui");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").remove('&'), "Non");
}

}  // namespace
