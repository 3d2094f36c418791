// SPDX-License-Identifier: GPL-3.0-or-later
// Typed work is never lost silently: the questions before edits are dropped,
// the draft file written while they exist, and the draft offered at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/commands.h"
#include "ui/draft_format.h"
#include "app/startup.h"
#include "ui/unsaved_sheet.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_list.h"
#include "ui/sheet_form.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using ui::LoopStep;
using namespace form;

// Compared whole by the tests below, so a change of wording in the program has to be made here
// too. The close box and a click on another row are both expected to ask with this text.
const std::string kAskAbandon =
    "La fiche en cours contient des modifications non enregistrées. Voulez-vous les abandonner ?";
const std::string kAskQuit = "Attention, vous allez quitter le logiciel Orvenne.";
const std::string kAskRestore = "Une fiche non enregistrée a été retrouvée. La restaurer ?";
// A relative name: the tests and the program meet on the same file only while they share a working
// directory.
const std::string kDraft = "Orvenne.sqlite.brouillon";
// Starts with a space because it is appended directly to kAskQuit: the two together must equal the
// single question shown when edits exist.
const std::string kQuitLosesEdits = " Les modifications non enregistrées de la fiche en cours seront perdues.";
// A question whose Yes throws typed work away has No for its default button.
constexpr int kLosesEdits = tk::MessageYesNo | tk::MessageDefaultNo;

bool DraftExists() { return std::filesystem::exists(kDraft); }

// Uses EXPECT rather than ASSERT because ASSERT macros need a function returning void. If reading
// or decoding fails, the test is marked failed but goes on with whatever the draft then holds.
ui::Draft ReadDraft() {
  std::vector<unsigned char> bytes;
  ui::Draft draft;
  EXPECT_TRUE(tk::ReadWholeFile(kDraft, bytes)) << "no draft file";
  EXPECT_TRUE(ui::DecodeDraft(bytes, draft)) << "the draft file does not decode";
  return draft;
}

// Tests here act on a running program by changing controls and passing events to ui::HandleEvent.
// A scripted answer has to be queued before the event that raises its question, since the question
// is asked and answered inside that call.
class UnsavedEdits : public apptest::StartedShell {
 protected:
  // The event carries no row, so the row is selected first, as a real click would have done by the
  // time its event is handled. After a refused click the handler therefore has a selection to
  // undo.
  void ClickRow(int row) {
    tk::SelectListRow(ListSheets, row);
    ui::HandleEvent(program->window, ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
  }
  // Looks at the last message alone, so tests that care how many questions were asked check the
  // size of dialogs.messages themselves. A failed ASSERT leaves this helper, not the calling test.
  void ExpectAsked(const std::string& title, const std::string& text, int flags = tk::MessageYesNo) {
    ASSERT_FALSE(dialogs.messages.empty()) << "nothing was asked";
    EXPECT_EQ(dialogs.messages.back().title, title);
    EXPECT_EQ(dialogs.messages.back().text, text);
    EXPECT_EQ(dialogs.messages.back().flags, flags) << "asked: " << text;
  }
  // Fires the draft timer by hand, so no test waits for the real period to pass.
  bool TickDraft() { return clock.FireTimer(WindowMain, TimerDraft); }
};

TEST_F(UnsavedEdits, CloseBoxAsksOnlyWhenTheFormHoldsEdits) {
  // Close is just the step handed back to the caller; the window and its form stay usable for the
  // rest of the test.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowMain)), LoopStep::Close);
  EXPECT_TRUE(dialogs.messages.empty()) << "asked: " << dialogs.messages[0].text;

  tk::SetControlText(FieldDetails, "Croissant fin à l'ouest");
  dialogs.QueueAnswer(tk::AnswerNo);
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowMain)), LoopStep::Continue);
  ExpectAsked("Information:", kAskAbandon, kLosesEdits);
  EXPECT_EQ(tk::ControlText(FieldDetails), "Croissant fin à l'ouest");

  dialogs.QueueAnswer(tk::AnswerYes);
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowMain)), LoopStep::Close);
  // One question for the No and one for the Yes: the first close, without edits, added none.
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(UnsavedEdits, QuitQuestionGainsASentenceOnlyWithEdits) {
  dialogs.QueueAnswer(tk::AnswerNo);
  ui::HandleEvent(program->window, MenuEvent(ItemQuit));
  // The default flags are expected here: with nothing to lose, the question is a plain Yes/No
  // without No as its default button.
  ExpectAsked("Information:", kAskQuit);

  // A changed date alone must count as an edit. The form starts on 14/03/2026 in these tests, so
  // 01/03/2026 differs.
  tk::SetDate(FieldDate, tk::MakeDate(2026, 3, 1));
  dialogs.QueueAnswer(tk::AnswerYes);
  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(ItemQuit)), LoopStep::Quit);
  ExpectAsked("Information:", kAskQuit + kQuitLosesEdits, kLosesEdits);
  EXPECT_EQ(dialogs.messages.size(), 2u) << "Quitter asks one question only";
}

// Return alone, on each question that would drop the edits, keeps them and
// the program running.
TEST_F(UnsavedEdits, ReturnOnAQuestionThatWouldDropEditsKeepsThem) {
  apptest::SaveSheet(*program, dialogs, "M31");
  apptest::SaveSheet(*program, dialogs, "M42");
  // Loads M42 from row 1, the state that each question below must leave as it was.
  ClickRow(1);
  const struct {
    const char* name;
    std::string question;
    std::function<LoopStep()> ask;
  } questions[] = {
      {"a click on another row", kAskAbandon, [this] {
         // ClickRow returns no step, so Continue is supplied here and this case rests on the
         // checks of the fields and the loaded row.
         ClickRow(0);
         return LoopStep::Continue;
       }},
      {"the close box", kAskAbandon, [this] { return ui::HandleEvent(program->window, apptest::CloseEvent(WindowMain)); }},
      {"Quitter", kAskQuit + kQuitLosesEdits, [this] { return ui::HandleEvent(program->window, MenuEvent(ItemQuit)); }},
  };
  for (const auto& q : questions) {
    SCOPED_TRACE(q.name);
    tk::SetControlText(FieldDetails, "Bandes nuageuses nettes");
    // Emptied each round, so that ExpectAsked cannot be satisfied by the question of the round
    // before.
    dialogs.messages.clear();
    dialogs.QueueAnswer(tk::test::kAnswerReturn);
    EXPECT_EQ(q.ask(), LoopStep::Continue) << "Return on the question of " << q.name << " ended the program";
    ExpectAsked("Information:", q.question, kLosesEdits);
    EXPECT_EQ(tk::ControlText(FieldDetails), "Bandes nuageuses nettes") << "Return on " << q.name << " dropped the edits";
    EXPECT_EQ(tk::ControlText(FieldName), "M42");
    EXPECT_EQ(program->window.sheets.LastLoadedRow(), 1);
    EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits());
  }
}

// No keeps the edits, the loaded sheet and the list's selection on its row;
// Yes loads the clicked row. A row click without edits loads at once.
TEST_F(UnsavedEdits, ClickOnAnotherRowAsksBeforeReplacingEdits) {
  apptest::SaveSheet(*program, dialogs, "M31");
  apptest::SaveSheet(*program, dialogs, "M42");
  // Saving goes through the scripted dialogs as well; its messages are dropped so that the check
  // below sees those of the two clicks alone.
  dialogs.messages.clear();
  ClickRow(0);
  ClickRow(1);
  ASSERT_TRUE(dialogs.messages.empty()) << "asked: " << dialogs.messages[0].text;
  ASSERT_EQ(tk::ControlText(FieldName), "M42");

  tk::SetControlText(FieldPlace, "Pic du Midi");
  dialogs.QueueAnswer(tk::AnswerNo);
  ClickRow(0);
  ExpectAsked("Information:", kAskAbandon, kLosesEdits);
  EXPECT_EQ(tk::ControlText(FieldName), "M42");
  EXPECT_EQ(tk::ControlText(FieldPlace), "Pic du Midi");
  // ClickRow itself moved the selection to row 0, so finding 1 here means the handler put it back
  // after the No.
  EXPECT_EQ(tk::ListSelectedRow(ListSheets), 1) << "the selection did not go back to the loaded row";
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), 1);

  dialogs.QueueAnswer(tk::AnswerYes);
  ClickRow(0);
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(tk::ControlText(FieldName), "M31");
  // The stored value of M31 has replaced the typed "Pic du Midi": the load overwrites the
  // abandoned edit as well as the name.
  EXPECT_EQ(tk::ControlText(FieldPlace), "-");
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), 0);
}

TEST_F(UnsavedEdits, NewFormWithEditsAsksAndNoLeavesNothingSelected) {
  apptest::SaveSheet(*program, dialogs, "M31");
  dialogs.messages.clear();
  tk::SetControlText(FieldName, "Jupiter");
  dialogs.QueueAnswer(tk::AnswerNo);
  ClickRow(0);
  ExpectAsked("Information:", kAskAbandon, kLosesEdits);
  // The edits belong to a new sheet with no row of its own, so the refused click must go back to
  // no selection (-1) rather than stay on row 0.
  EXPECT_EQ(tk::ListSelectedRow(ListSheets), -1);
  EXPECT_EQ(tk::ControlText(FieldName), "Jupiter");
}

// The points after which the form holds nothing unsaved: a save (the date
// kept), "Nouveau", a load and an update.
TEST_F(UnsavedEdits, SaveNewLoadAndUpdateLeaveNothingToLose) {
  apptest::FillForm("-");
  tk::SetDate(FieldDate, tk::MakeDate(2025, 11, 5));
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ASSERT_EQ(tk::ControlText(FieldDate), "05/11/2025");
  // The form keeps 05/11/2025 after the save, so the state that edits are measured against must
  // take in that date. Measured against the starting date, the emptied form would still seem
  // edited.
  EXPECT_FALSE(program->window.edits.FormHasUnsavedEdits()) << "after a save";

  ClickRow(0);
  EXPECT_FALSE(program->window.edits.FormHasUnsavedEdits()) << "after a load";
  tk::SetControlText(FieldExtraInfo, "Lune\nbasse");
  EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits()) << "after typing into a loaded sheet";
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemUpdate));
  EXPECT_FALSE(program->window.edits.FormHasUnsavedEdits()) << "after an update";

  tk::SetControlText(FieldName, "Vénus");
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNew));
  EXPECT_FALSE(program->window.edits.FormHasUnsavedEdits()) << "after Nouveau";
}

TEST_F(UnsavedEdits, DraftIsWrittenEveryTwoSecondsWhileEditsExistAndGoesWithThem) {
  ASSERT_TRUE(clock.HasTimer(WindowMain, TimerDraft)) << "no draft timer";
  // Timers are looked up by the pair of window and timer ids. at() throws for a missing key, which
  // the ASSERT above rules out.
  EXPECT_EQ(clock.timers.at({WindowMain.id, TimerDraft.id}).periodMs, 2000);
  ASSERT_TRUE(TickDraft());
  EXPECT_FALSE(DraftExists()) << "a draft of an empty form";

  tk::SetControlText(FieldName, "Saturne");
  tk::SetControlText(FieldDetails, "Anneaux\nbien ouverts");
  EXPECT_FALSE(DraftExists()) << "written before the timer";
  TickDraft();
  ui::Draft draft = ReadDraft();
  EXPECT_EQ(draft.texts[store::IndexOf(store::SheetField::Name)], "Saturne");
  EXPECT_EQ(draft.texts[store::IndexOf(store::SheetField::Details)], "Anneaux\nbien ouverts");
  // This test does not touch the date, yet the draft has it: a draft holds the whole form, not
  // just the fields that changed.
  EXPECT_EQ(draft.texts[store::IndexOf(store::SheetField::Date)], "14/03/2026");
  // Zero marks a draft of a sheet that is not stored yet; a draft of a stored sheet carries that
  // sheet's id.
  EXPECT_EQ(draft.sheetId, 0);

  // Nothing new: the file is left alone.
  std::filesystem::remove(kDraft);
  // A rewrite would produce the same contents, so the file was removed first: its reappearance is
  // what would give a needless write away.
  TickDraft();
  EXPECT_FALSE(DraftExists()) << "rewritten although nothing changed";
  tk::SetControlText(FieldName, "Saturne et Titan");
  TickDraft();
  EXPECT_EQ(ReadDraft().texts[0], "Saturne et Titan");

  // Saving removes it at once.
  apptest::FillForm("-");
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  // No timer is fired between the save and this check, so the save itself has to remove the file.
  EXPECT_FALSE(DraftExists()) << "after a save";

  // So do abandoning the edits and typing them away again.
  for (const char* how : {"abandoned", "typed away"}) {
    tk::SetControlText(FieldPlace, "Ventoux");
    TickDraft();
    ASSERT_TRUE(DraftExists()) << how;
    if (std::string(how) == "abandoned") {
      dialogs.QueueAnswer(tk::AnswerYes);
      ASSERT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowMain)), LoopStep::Close);
    } else {
      tk::SetControlText(FieldPlace, "");
      // Typing does not touch the file, so the tick is what notices that the form is back to its
      // unedited state. Abandoning, in the other branch, removes the draft without a tick.
      TickDraft();
    }
    EXPECT_FALSE(DraftExists()) << how;
  }
}

TEST_F(UnsavedEdits, SavingScrollsTheListToTheNewRow) {
  // Adds "NGC 1" to "NGC 40" straight into the database file: the recursive query counts i from 1
  // and stops once it reaches 40.
  apptest::ExecuteOnDatabaseFile(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
      "INSERT INTO orvenne(orvenne_nom) SELECT 'NGC ' || i FROM n");
  // The rows were inserted behind the program's back, so the list has to be filled again from the
  // database.
  ASSERT_TRUE(program->window.sheets.DB_Init());
  ASSERT_EQ(tk::ListRowCount(ListSheets), 40);
  ASSERT_TRUE(tk::IsListRowShown(ListSheets, 0));
  // Together with the line above, this proves the list stands at its top with its end out of
  // sight. Otherwise the last check could pass without any scrolling.
  ASSERT_FALSE(tk::IsListRowShown(ListSheets, 39)) << "the list is tall enough for 40 rows: no test";
  // The 40 rows have indexes 0 to 39, so the saved sheet lands at index 40.
  apptest::SaveSheet(*program, dialogs, "M101");
  EXPECT_TRUE(tk::IsListRowShown(ListSheets, 40)) << "the new row is out of sight";
}

// A program that was killed left its draft: the next start offers it back.
class DraftAtStart : public apptest::ShellTest {
 protected:
  void WriteDraftFile(const std::vector<unsigned char>& bytes) { ASSERT_TRUE(tk::WriteFileAtomically(kDraft, bytes)); }
  // Every start is a new run, as a new process would be.
  void Start() {
    // Replacing the pointer also destroys the Program of an earlier start, so nothing held in it
    // can pass for restored data.
    program = std::make_unique<app::Program>();
    int status = -1;
    // The question about a draft is asked inside StartUp, so the draft file and the queued answer
    // must both be in place before Start is called.
    ASSERT_TRUE(app::StartUp(*program, status)) << "start-up ended with status " << status;
  }
};

TEST_F(DraftAtStart, YesPutsTheDraftBackIntoTheFormAndItCountsAsEdits) {
  ui::Draft draft;
  draft.texts.fill("");
  draft.texts[store::IndexOf(store::SheetField::Name)] = "Comète";
  draft.texts[store::IndexOf(store::SheetField::Date)] = "02/03/2026";
  draft.texts[store::IndexOf(store::SheetField::Atmosphere)] = "Vent\nfort";
  WriteDraftFile(ui::EncodeDraft(draft));
  dialogs.QueueAnswer(tk::AnswerYes);
  Start();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Information:");
  EXPECT_EQ(dialogs.messages[0].text, kAskRestore);
  EXPECT_EQ(tk::ControlText(FieldName), "Comète");
  EXPECT_EQ(tk::ControlText(FieldDate), "02/03/2026");
  EXPECT_EQ(tk::ControlText(FieldAtmosphere), "Vent\nfort");
  EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits());
  // The file has to outlive the restore: until the edits are stored, a second kill would otherwise
  // lose them.
  EXPECT_TRUE(DraftExists()) << "the draft went before the edits were stored";
}

// A draft of a stored sheet brings that sheet back selected, so "Mise à jour"
// stores the edits where they belong.
TEST_F(DraftAtStart, ADraftOfAStoredSheetSelectsItsRow) {
  Start();
  apptest::SaveSheet(*program, dialogs, "M1");
  apptest::SaveSheet(*program, dialogs, "M2");
  // Read while the first run is still up; the draft refers to the sheet by this id, not by its
  // row.
  const std::int64_t id = program->window.sheets.SheetIdOfRow(1);
  app::Shutdown(*program, app::ExitOk);
  ui::Draft draft;
  draft.sheetId = id;
  draft.texts.fill("-");
  draft.texts[0] = "M2 corrigé";
  // The fill above put "-" in all the texts, which is no date, so this one is set to a real day.
  draft.texts[store::IndexOf(store::SheetField::Date)] = "14/03/2026";
  WriteDraftFile(ui::EncodeDraft(draft));
  dialogs.messages.clear();
  dialogs.QueueAnswer(tk::AnswerYes);
  Start();
  EXPECT_EQ(tk::ListSelectedRow(ListSheets), 1);
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), 1);
  EXPECT_EQ(tk::ControlText(FieldName), "M2 corrigé");
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemUpdate));
  EXPECT_EQ(tk::ListCellText(ListSheets, 1, 0), "M2 corrigé");
  EXPECT_FALSE(DraftExists()) << "the update stored the edits but the draft stayed";
}

// A 2 x 1 Windows bitmap, written by hand: the smallest photo a sheet can hold.
std::vector<unsigned char> TinyBitmap() {
  // 62 bytes are 54 of headers and 8 of pixels: two pixels of 3 bytes make 6, and a bitmap row is
  // padded to a multiple of 4. The padding stays zero.
  std::vector<unsigned char> b(62, 0);
  const auto put32 = [&b](std::size_t at, std::uint32_t v) {
    // Writes the lowest byte first, as the format wants: 62 becomes 62, 0, 0, 0.
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  // In order: file size 62, pixels starting at byte 54, an information header of 40 bytes, width 2
  // and height 1.
  put32(2, 62), put32(10, 54), put32(14, 40), put32(18, 2), put32(22, 1);
  // One colour plane and 24 bits per pixel; both are 16-bit fields whose high byte stays zero.
  b[26] = 1, b[28] = 24;
  b[54 + 2] = 255, b[54 + 3] = 255;  // a red pixel, then a blue one (stored blue, green, red)
  return b;
}

// A photo taken off a stored sheet stays off when its draft is restored, and
// the next update stores the sheet without it.
TEST_F(DraftAtStart, ARemovedPhotoStaysRemovedWhenTheDraftComesBack) {
  Start();
  program->window.sheets.RestorePhoto(TinyBitmap());
  apptest::SaveSheet(*program, dialogs, "M3");
  tk::SelectListRow(ListSheets, 0);
  ui::HandleEvent(program->window, ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
  // The photo is compared after the row was clicked, so it has been through the store and back,
  // byte for byte.
  ASSERT_EQ(program->window.sheets.CurrentPhoto(), TinyBitmap()) << "the sheet was not stored with its photo";
  // Both are queued for the single right click below: the first entry of the photo's menu, then
  // Yes to the question that follows.
  dialogs.QueueMenuChoice(0);
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, ControlEvent(ImagePhoto, 0, tk::TypeRightClick));
  ASSERT_TRUE(program->window.sheets.CurrentPhoto().empty());
  ASSERT_TRUE(clock.FireTimer(WindowMain, TimerDraft));
  const ui::Draft draft = ReadDraft();
  // An empty photo alone could also mean that there was nothing to say about it. The flag is what
  // tells the restore to keep the stored photo out.
  EXPECT_TRUE(draft.photoRemoved);
  EXPECT_TRUE(draft.photo.empty());
  app::Shutdown(*program, app::ExitOk);

  // Written again from the copy in memory, so the next start finds the draft whatever the shutdown
  // did with the file.
  WriteDraftFile(ui::EncodeDraft(draft));
  dialogs.QueueAnswer(tk::AnswerYes);
  Start();
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), 0);
  EXPECT_TRUE(program->window.sheets.CurrentPhoto().empty()) << "the restored sheet brought its photo back";
  EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits());
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemUpdate));
  app::Shutdown(*program, app::ExitOk);

  // A third run without a draft reads the sheet from the database alone, which shows that the
  // update stored the removal.
  Start();
  tk::SelectListRow(ListSheets, 0);
  ui::HandleEvent(program->window, ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
  EXPECT_EQ(tk::ControlText(FieldName), "M3");
  EXPECT_TRUE(program->window.sheets.CurrentPhoto().empty()) << "the update kept the photo";
}

TEST_F(DraftAtStart, NoOrADamagedDraftStartsWithAnEmptyFormAndRemovesIt) {
  ui::Draft draft;
  draft.texts[0] = "Orion";
  // One valid encoding serves two cases: whole, it leads to the question; without its last 5
  // bytes, it must be turned down without one.
  const std::vector<unsigned char> whole = ui::EncodeDraft(draft);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool asked;
  } cases[] = {
      {"answered No", whole, true},
      {"cut short", {whole.begin(), whole.end() - 5}, false},
      {"empty file", {}, false},
      {"not a draft", {'P', 'K', 3, 4}, false},
  };
  for (const Case& c : cases) {
    WriteDraftFile(c.bytes);
    dialogs.messages.clear();
    // Queued just for the case that asks; in the others an unused answer would be left over for a
    // later question.
    if (c.asked) dialogs.QueueAnswer(tk::AnswerNo);
    Start();
    EXPECT_EQ(dialogs.messages.size(), c.asked ? 1u : 0u) << c.name;
    EXPECT_EQ(tk::ControlText(FieldName), "") << c.name;
    EXPECT_FALSE(DraftExists()) << c.name;
    // A damaged draft must not keep the program from starting: the main window is up in each case.
    EXPECT_TRUE(tk::IsWindow(WindowMain)) << c.name;
    // Ends the run so that the next case starts the program afresh.
    app::Shutdown(*program, app::ExitOk);
  }
}

}  // namespace
