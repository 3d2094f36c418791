// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the toolbar and the actions of the form's controls, run
// through HandleEvent on a started program with scripted answers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "ui/commands.h"
#include "ui/companions.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/about_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "tests/app/app_fixture.h"
#include "tests/support/sheet_store_probe.h"
#include "toolkit/toolkit.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using ui::LoopStep;
using namespace form;

// Drives the program the way its event loop does: each test queues the answers to coming dialogs,
// passes one event to ui::HandleEvent, then checks the recorded messages, the form's controls, the
// list and the value returned to the loop. Answers are queued before the event that asks for them,
// in the order the boxes appear. Recorded messages pile up within a test, so a count covers
// everything since the last clear. Some tests reach past the program and alter the database file
// directly, to set up data or failures that the form itself could not produce.
const std::string kInformation = "Information:";
const std::string kAskNew =
    "Attention, si vous cliquez sur OUI pour créer une nouvelle fiche, les différents champs seront effacés.";
const std::string kAskSave =
    "Vous ête sur le point d'enregistrer une nouvelle notes. Assurez vous que tous les champs soit "
    "renseignés. Si un champ doit rester sans informations ajouter simplement le tiret du 6 . Voulez vous "
    "continuer ?.";
const std::string kAskQuit = "Attention, vous allez quitter le logiciel Orvenne.";
const std::string kToldUpdated = "La fiche a bien été mise à jour.";
const std::string kNothingToUpdate =
    "Aucune fiche chargée : choisissez une fiche dans la liste avant de la mettre à jour.";

class Commands : public apptest::StartedShell {
 protected:
  // Insists on exactly one message since the last clear, so a box left over from an earlier step
  // fails here. A failed ASSERT ends only this helper, and the calling test goes on.
  void ExpectOnlyMessage(const std::string& title, const std::string& text, int flags) {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, title);
    EXPECT_EQ(dialogs.messages[0].text, text);
    EXPECT_EQ(dialogs.messages[0].flags, flags);
  }
  // A snapshot in SheetFields order. Taken before and after a refused or failed save, two of them
  // compare equal only if no field changed.
  std::vector<std::string> FormTexts() {
    std::vector<std::string> texts;
    for (const tk::Control field : SheetFields) texts.push_back(tk::ControlText(field));
    return texts;
  }
  // "Mise à jour" with no sheet loaded runs no statement: it says only that
  // there is nothing to update, and neither the store's box nor "updated".
  void ExpectUpdateRefused() {
    // Earlier boxes are cleared first, so the count of one below covers this update alone, and
    // callers need no clearing of their own.
    dialogs.messages.clear();
    dialogs.QueueAnswer(tk::AnswerOk);
    ui::HandleEvent(program->window, MenuEvent(ItemUpdate));
    ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().text;
    EXPECT_EQ(dialogs.messages[0].title, kInformation);
    EXPECT_EQ(dialogs.messages[0].text, kNothingToUpdate);
    EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
  }
  // Selects a row as a click would and lets the list's event load it.
  void ClickRow(int row) {
    // The selection has to come first: the row is not passed with the event, which names only the
    // list.
    tk::SelectListRow(ListSheets, row);
    ui::HandleEvent(program->window, ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
  }
};

TEST_F(Commands, NewAnsweredNoKeepsTheFormAndYesEmptiesItWithTheStartDate) {
  apptest::FillForm("Vega");
  // A day other than the start-up day, so the reset shows: "No" must leave 12/08/2024 and "Yes"
  // must bring 14/03/2026.
  tk::SetDate(FieldDate, tk::MakeDate(2024, 8, 12));
  dialogs.QueueAnswer(tk::AnswerNo);
  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(ItemNew)), LoopStep::Continue);
  ExpectOnlyMessage(kInformation, kAskNew, tk::MessageYesNo);
  EXPECT_EQ(tk::ControlText(FieldPlace), "Vega");
  EXPECT_EQ(tk::ControlText(FieldDate), "12/08/2024");

  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNew));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, kAskNew);
  for (const tk::Control field : SheetFields) {
    // The date is left out because it goes back to the start-up day instead of becoming empty; it
    // is checked on its own below.
    if (field != FieldDate) {
      EXPECT_EQ(tk::ControlText(field), "") << tk::Describe(field);
    }
  }
  EXPECT_EQ(tk::ControlText(FieldDate), "14/03/2026");
  EXPECT_EQ(tk::ControlImage(ImagePhoto), ImgNoPhoto);
}

TEST_F(Commands, NewAfterLoadingForgetsTheSheetSoUpdateCannotOverwriteIt) {
  apptest::SaveSheet(*program, dialogs, "M31");
  ClickRow(0);
  ASSERT_EQ(tk::ControlText(FieldName), "M31");
  ASSERT_EQ(program->window.sheets.LastLoadedRow(), 0);

  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNew));
  // Two things must be forgotten, the list's selection and the form's own record of the row it
  // loaded. Either one left behind could point an update at the old sheet.
  EXPECT_EQ(tk::ListSelectedRow(ListSheets), -1);
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), -1);

  ExpectUpdateRefused();  // nothing selected: no statement
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 0), "M31");

  ClickRow(0);  // reloading from the file shows the stored sheet untouched
  EXPECT_EQ(tk::ControlText(FieldName), "M31");
  // The stored place is the dash that SaveSheet put there, so the refused update did not write the
  // emptied form into the row.
  EXPECT_EQ(tk::ControlText(FieldPlace), "-");
}

// A stored date that cannot be read shows the day the program started, not the
// date of the sheet shown before (an update would write that one back).
TEST_F(Commands, LoadingAnUnreadableStoredDateShowsTheStartUpDay) {
  apptest::SaveSheet(*program, dialogs, "M1");
  apptest::SaveSheet(*program, dialogs, "M2");
  // M1 gets a readable date that is not the start-up day. After it is shown, a stale 05/11/2021 on
  // M2 can be told apart from the expected 14/03/2026.
  apptest::ExecuteOnDatabaseFile("UPDATE orvenne SET orvenne_date='05/11/2021' WHERE orvenne_nom='M1'");
  apptest::ExecuteOnDatabaseFile("UPDATE orvenne SET orvenne_date='hier soir' WHERE orvenne_nom='M2'");
  ClickRow(0);
  ASSERT_EQ(tk::ControlText(FieldDate), "05/11/2021");
  ClickRow(1);
  EXPECT_EQ(tk::ControlText(FieldName), "M2");
  EXPECT_EQ(tk::ControlText(FieldDate), "14/03/2026");
}

TEST_F(Commands, SaveAnsweredYesStoresTheSheetThenClearsTheFormButKeepsTheDate) {
  apptest::FillForm("-");
  // The apostrophe is also SQL's string delimiter and É takes more than one byte in UTF-8, so the
  // name checks that both reach the list unchanged.
  tk::SetControlText(FieldName, "L'Étoile du berger");
  tk::SetDate(FieldDate, tk::MakeDate(2025, 11, 5));
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ExpectOnlyMessage(kInformation, kAskSave, tk::MessageYesNo);
  ASSERT_EQ(tk::ListRowCount(ListSheets), 1);
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 0), "L'Étoile du berger");
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 3), "05/11/2025");
  EXPECT_EQ(tk::ControlText(FieldName), "");
  EXPECT_EQ(tk::ControlText(FieldDetails), "");
  // Unlike the "Nouveau" command, saving leaves the date that was entered, so several sheets of
  // one night need it typed once.
  EXPECT_EQ(tk::ControlText(FieldDate), "05/11/2025");
}

TEST_F(Commands, SaveAnsweredNoWritesNothingAndKeepsTheForm) {
  apptest::FillForm("-");
  dialogs.QueueAnswer(tk::AnswerNo);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ExpectOnlyMessage(kInformation, kAskSave, tk::MessageYesNo);
  EXPECT_EQ(tk::ListRowCount(ListSheets), 0);
  EXPECT_EQ(tk::ControlText(FieldName), "-");
}

// One row of the parameterised test below. The control is held as its bare number and rebuilt from
// it in the test.
struct EmptyFieldCase {
  int field;
  const char* label;
  const char* name;  // of the field's control, for the case's name
};

// Combines the helpers of Commands with a parameter, so each row runs as a test of its own on a
// newly started program.
class SaveWithAnEmptyField : public Commands, public testing::WithParamInterface<EmptyFieldCase> {};

TEST_P(SaveWithAnEmptyField, KeepsTheFormAndNamesTheField) {
  apptest::FillForm("-");
  tk::SetControlText(tk::Control{GetParam().field}, "");
  const auto before = FormTexts();
  // The order matters: Yes answers the question about saving, and Ok closes the box that then
  // reports the empty field.
  dialogs.QueueAnswer(tk::AnswerYes);
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].title, kInformation);
  EXPECT_EQ(dialogs.messages[1].flags, tk::MessageOk);
  EXPECT_EQ(dialogs.messages[1].text,
            std::string("Le champ « ") + GetParam().label +
                " » n'est pas renseigné. Si un champ doit rester sans informations, ajoutez simplement un "
                "tiret (-).");
  EXPECT_EQ(tk::ListRowCount(ListSheets), 0);
  EXPECT_EQ(FormTexts(), before);
}

// The date picker always shows a date, so it cannot be the empty one.
INSTANTIATE_TEST_SUITE_P(
    EveryTextField, SaveWithAnEmptyField,
    testing::Values(EmptyFieldCase{FieldName.id, "Nom", "FieldName"},
                    EmptyFieldCase{FieldOtherName.id, "Autre nom", "FieldOtherName"},
                    EmptyFieldCase{FieldType.id, "Type", "FieldType"}, EmptyFieldCase{FieldTime.id, "Heure", "FieldTime"},
                    EmptyFieldCase{FieldPlace.id, "Lieu", "FieldPlace"},
                    EmptyFieldCase{FieldExtraInfo.id, "Informations complémentaires", "FieldExtraInfo"},
                    EmptyFieldCase{FieldAtmosphere.id, "Conditions atmosphériques", "FieldAtmosphere"},
                    EmptyFieldCase{FieldInstruments.id, "Instrument(s)", "FieldInstruments"},
                    EmptyFieldCase{FieldEquipment.id, "Équipement(s)", "FieldEquipment"},
                    EmptyFieldCase{FieldDetails.id, "Détails de l'observation", "FieldDetails"}),
    [](const testing::TestParamInfo<EmptyFieldCase>& p) { return std::string(p.param.name); });

// One box names every empty field, in column order, and the cursor waits in
// the first of them; a blank counts as filled.
TEST_F(Commands, SaveNamesEveryEmptyFieldInOneBoxAndFocusesTheFirst) {
  // The fields are emptied in the order details, name, place, while the message must list name,
  // place, details. The box therefore follows the columns and not the order of editing.
  apptest::FillForm("-");
  tk::SetControlText(FieldDetails, "");
  tk::SetControlText(FieldName, "");
  tk::SetControlText(FieldPlace, "");
  tk::SetControlText(FieldType, " ");
  // Puts the cursor in a field that is filled, so finding it in « Nom » afterwards proves that the
  // refused save moved it.
  tk::SetActiveControl(FieldAtmosphere);
  dialogs.QueueAnswer(tk::AnswerYes);
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text,
            "Les champs « Nom », « Lieu » et « Détails de l'observation » ne sont pas renseignés. Si un champ "
            "doit rester sans informations, ajoutez simplement un tiret (-).");
  EXPECT_TRUE(tk::HasKeyboardFocus(FieldName)) << "the focus is not in « Nom », the first empty field";
  EXPECT_FALSE(tk::HasKeyboardFocus(FieldAtmosphere));
  EXPECT_EQ(tk::ListRowCount(ListSheets), 0);

  // Second round: only the place is still empty, so the message must switch to its singular
  // wording and the focus must move on to that field.
  tk::SetControlText(FieldName, "M81");
  tk::SetControlText(FieldDetails, "-");
  dialogs.QueueAnswer(tk::AnswerYes);
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  // Two boxes from each of the two attempts, the question and the refusal, which makes the latest
  // refusal index 3.
  ASSERT_EQ(dialogs.messages.size(), 4u);
  EXPECT_NE(dialogs.messages[3].text.find("Le champ « Lieu » n'est pas renseigné."), std::string::npos)
      << dialogs.messages[3].text;
  EXPECT_TRUE(tk::HasKeyboardFocus(FieldPlace)) << "the focus is not in « Lieu »";
}

TEST_F(Commands, FailedInsertKeepsTheFormAfterTheStoreReportedIt) {
  // Removing the table through the file makes the INSERT fail while the program's own connection
  // stays open.
  apptest::ExecuteOnDatabaseFile("DROP TABLE orvenne");
  apptest::FillForm("Saturne");
  const auto before = FormTexts();
  dialogs.QueueAnswer(tk::AnswerYes);
  dialogs.QueueAnswer(tk::AnswerOk);  // the store's own error box
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  // The title is the store's, not the command's, so the failure is reported once and the command
  // adds no second box.
  EXPECT_EQ(dialogs.messages[1].title, "Orvenne - DB_InsertOrvenne()");
  EXPECT_EQ(tk::ListRowCount(ListSheets), 0);
  EXPECT_EQ(FormTexts(), before);
}

TEST_F(Commands, UpdateWritesTheSelectedSheetAndSaysSoOnlyAfterSuccess) {
  apptest::SaveSheet(*program, dialogs, "M42");
  ClickRow(0);
  tk::SetControlText(FieldPlace, "Pic du Midi");
  dialogs.messages.clear();
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(ItemUpdate));
  ExpectOnlyMessage(kInformation, kToldUpdated, tk::MessageOk);
  // Column 5 of the list holds the place. The row shows the new text without being clicked again.
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 5), "Pic du Midi");

  apptest::ExecuteOnDatabaseFile("DROP TABLE orvenne");
  dialogs.messages.clear();
  dialogs.QueueAnswer(tk::AnswerOk);  // the store's own error box, and nothing after it
  ui::HandleEvent(program->window, MenuEvent(ItemUpdate));
  // One message only: after a failed statement the confirmation must not follow the error box.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne - DB_UpdateOrvenne()");
}

TEST_F(Commands, UpdateWithNoRowSelectedSaysSoAndDeleteDoesNothing) {
  apptest::SaveSheet(*program, dialogs, "M13");
  tk::SelectListRow(ListSheets, -1);
  ExpectUpdateRefused();
  dialogs.messages.clear();
  ui::HandleEvent(program->window, MenuEvent(ItemDelete));
  // With no row selected there is nothing to name in the question, so the command returns without
  // asking.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(tk::ListRowCount(ListSheets), 1);
}

TEST_F(Commands, DeleteAsksWithTheRowsNameAndOnlyYesDeletes) {
  apptest::SaveSheet(*program, dialogs, "M57");
  apptest::SaveSheet(*program, dialogs, "M31");
  // M31 was saved second and so sits in row 1. The row is selected without being loaded, and the
  // question still has to name it.
  tk::SelectListRow(ListSheets, 1);
  dialogs.messages.clear();
  const std::string question = "Voulez vous vraiment supprimer la fiche sélectionnée. \"M31\" ?";

  // No is the default button: Return alone deletes nothing.
  dialogs.QueueAnswer(tk::AnswerNo);
  ui::HandleEvent(program->window, MenuEvent(ItemDelete));
  ExpectOnlyMessage("Orvenne", question, tk::MessageYesNo | tk::MessageDefaultNo);
  EXPECT_EQ(tk::ListRowCount(ListSheets), 2);
  // This scripted answer stands for pressing Return, which takes the default button, so the
  // outcome depends on the MessageDefaultNo flag checked above.
  dialogs.QueueAnswer(tk::test::kAnswerReturn);
  ui::HandleEvent(program->window, MenuEvent(ItemDelete));
  EXPECT_EQ(tk::ListRowCount(ListSheets), 2) << "Return on the delete question deleted the sheet";

  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemDelete));
  // The three boxes are those of No, Return and Yes. The same question is asked each time, with
  // nothing remembered from a refusal.
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[2].text, question);
  ASSERT_EQ(tk::ListRowCount(ListSheets), 1);
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 0), "M57");
}

// After a delete the form still shows the deleted sheet; no other row may be
// left selected for "Mise à jour" to overwrite with it. Deleting a middle row
// and the last row both leave a neighbour that could be picked.
TEST_F(Commands, AfterADeleteUpdateCannotOverwriteANeighbourWithTheDeletedSheet) {
  apptest::SaveSheet(*program, dialogs, "M1");
  apptest::SaveSheet(*program, dialogs, "M2");
  apptest::SaveSheet(*program, dialogs, "M3");
  for (const int row : {1, 1}) {  // M2 in the middle, then M3, now the last row
    SCOPED_TRACE(row);
    // The name is read before the deletion, because afterwards this row number belongs to another
    // sheet or to none.
    const std::string deleted = tk::ListCellText(ListSheets, row, 0);
    ClickRow(row);
    ASSERT_EQ(tk::ControlText(FieldName), deleted);
    dialogs.QueueAnswer(tk::AnswerYes);
    ui::HandleEvent(program->window, MenuEvent(ItemDelete));
    ASSERT_EQ(tk::ControlText(FieldName), deleted) << "a delete leaves the form alone";

    // No selection may slide to a neighbour: with M2 gone, row 1 would be M3, and an update would
    // write M2's fields over it.
    EXPECT_EQ(tk::ListSelectedRow(ListSheets), -1);
    ExpectUpdateRefused();  // with nothing selected: no statement
  }
  ASSERT_EQ(tk::ListRowCount(ListSheets), 1);
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 0), "M1");
  ClickRow(0);
  EXPECT_EQ(tk::ControlText(FieldName), "M1") << "the file still holds the sheet as saved";
}

// Another program holds the file locked while a row is clicked: the load
// fails and the form keeps the sheet loaded before. "Mise à jour" must not
// then write that sheet over the one of the clicked row.
TEST_F(Commands, FailedLoadLeavesNoRowForUpdateToOverwrite) {
  apptest::SaveSheet(*program, dialogs, "M81");
  apptest::SaveSheet(*program, dialogs, "M82");
  ClickRow(0);
  ASSERT_EQ(tk::ControlText(FieldName), "M81");

  sqlite3* other = nullptr;
  // A second connection to the same file plays the other program. It needs write access because an
  // exclusive lock is taken on it next.
  ASSERT_EQ(sqlite3_open_v2(store::kDatabaseFile, &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store::SheetStoreProbe::Connection(program->window.store).SetBusyTimeout(0);  // fail at once instead of after 20 s
  dialogs.messages.clear();
  dialogs.QueueAnswer(tk::AnswerOk);
  ClickRow(1);
  // The lock is released before the results are checked, so a failing assertion cannot leave the
  // file locked. The transaction changed nothing, so the commit only ends it.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne - DB_SelectOrvenne");
  ASSERT_EQ(tk::ControlText(FieldName), "M81") << "a failed load leaves the form as it was";

  // The click had already selected row 1 while the form still holds M81. An update going by the
  // selection alone would put M81 into M82's row.
  ExpectUpdateRefused();
  EXPECT_EQ(tk::ListCellText(ListSheets, 1, 0), "M82");

  ClickRow(1);  // once the file is free again, the same row loads
  EXPECT_EQ(tk::ControlText(FieldName), "M82");
  // The loaded row is recorded only now, after a load that succeeded.
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), 1);
}

TEST_F(Commands, QuitAnsweredNoGoesOnAndYesEndsTheLoop) {
  dialogs.QueueAnswer(tk::AnswerNo);
  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(ItemQuit)), LoopStep::Continue);
  ExpectOnlyMessage(kInformation, kAskQuit, tk::MessageYesNo);
  EXPECT_TRUE(tk::IsWindow(WindowMain));

  dialogs.QueueAnswer(tk::AnswerYes);
  // Quit is the answer to a confirmed menu command; a close request on the main window gives the
  // separate value Close.
  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(ItemQuit)), LoopStep::Quit);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, kAskQuit);
}

TEST_F(Commands, CloseRequestEndsForTheMainWindowOnlyAndAsksNothing) {
  ui::HandleEvent(program->window, MenuEvent(ItemAbout));
  ASSERT_TRUE(tk::IsWindow(WindowAbout));
  // The About window is not closed by such a request: the loop goes on and the window is still
  // there.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowAbout)), LoopStep::Continue);
  EXPECT_TRUE(tk::IsWindow(WindowAbout));
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowMain)), LoopStep::Close);
  // The main window's close request ends the loop without the question that the "Quitter" command
  // asks.
  EXPECT_TRUE(dialogs.messages.empty());
}

// The date and time of each press, from the clock, never the start-up
// moment; both from one reading, even with the clock a second from midnight
// and moving on at every reading.
TEST_F(Commands, TimeButtonWritesTheDateAndTimeOfEachPress) {
  // The third row adds 3 h 44 min 2 s to 21:30:15, giving 25:14:17, which is 01:14:17 on the next
  // day. The fourth adds 2 h 29 min 44 s and lands on 23:59:59 with a clock that steps by one
  // second, so a second reading would already fall on 15/03 and the date would disagree with the
  // time.
  const struct {
    std::int64_t after;  // seconds since the start-up moment, 14/03/2026 21:30:15
    std::int64_t step;   // seconds the clock moves on at each reading
    const char* time;
    const char* date;
  } presses[] = {{0, 0, "21:30:15", "14/03/2026"},
                 {3600 + 17, 0, "22:30:32", "14/03/2026"},
                 {3 * 3600 + 44 * 60 + 2, 0, "01:14:17", "15/03/2026"},
                 {2 * 3600 + 29 * 60 + 44, 1, "23:59:59", "14/03/2026"},
                 {4 * 3600 + 49 * 60 + 44, 1, "02:19:59", "15/03/2026"}};
  for (const auto& press : presses) {
    clock.SetNow(apptest::StartMoment() + press.after);
    // The step applies only while the button is handled and is put back to 0 straight after, so it
    // cannot carry over into a later use of the clock.
    clock.step = press.step;
    ui::HandleEvent(program->window, ControlEvent(ButtonNow));
    clock.step = 0;
    EXPECT_EQ(tk::ControlText(FieldTime) + " " + tk::ControlText(FieldDate), std::string(press.time) + " " + press.date)
        << "the clock button " << press.after << " s after start-up";
  }
}

TEST_F(Commands, SwitchOnStartsTheRedFilterAndOffTerminatesIt) {
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, 1, tk::TypeChange));
  ASSERT_EQ(programs.runs.size(), 1u);
  EXPECT_EQ(programs.runs[0].name, "Carmelle");
  EXPECT_TRUE(programs.runs[0].keep);
  // The id is kept from this point because switching off clears it, and the termination has to be
  // matched with the program that was started.
  const tk::ProgramId started = program->window.companions.RedFilterProgram();
  ASSERT_NE(started, 0);
  EXPECT_EQ(programs.Running().count(started), 1u);

  // A plain click on the switch is not a change of state, so the running filter is left alone;
  // only the TypeChange event counts.
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, tk::kCanvasEventData, tk::TypeLeftClick));
  EXPECT_TRUE(programs.terminations.empty());

  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, 0, tk::TypeChange));
  EXPECT_EQ(programs.terminations, std::vector<tk::ProgramId>{started});
  EXPECT_TRUE(programs.Running().empty());
  EXPECT_EQ(program->window.companions.RedFilterProgram(), 0);

  // With the id back at 0 a repeated "off" has nothing to end, so the total stays at one
  // termination.
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, 0, tk::TypeChange));  // already off
  EXPECT_EQ(programs.terminations.size(), 1u);
}

TEST_F(Commands, SwitchOffWithNothingStartedDoesNothing) {
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, 0, tk::TypeChange));
  // A value that is neither 0 nor 1 must not start the filter either.
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, -1, tk::TypeChange));
  EXPECT_TRUE(programs.runs.empty());
  EXPECT_TRUE(programs.terminations.empty());

  // The start is attempted and fails, which must leave the id at 0. The "off" that follows then
  // has no program to terminate.
  programs.failingNames.insert("Carmelle");  // not found: nothing kept, nothing shown
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, 1, tk::TypeChange));
  EXPECT_EQ(program->window.companions.RedFilterProgram(), 0);
  ui::HandleEvent(program->window, ControlEvent(SwitchNightVision, 0, tk::TypeChange));
  EXPECT_TRUE(programs.terminations.empty());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Commands, CompanionsAndAnUnknownItem) {
  ui::HandleEvent(program->window, MenuEvent(ItemMoonPhases));
  ui::HandleEvent(program->window, MenuEvent(ItemMoonPhases));
  // Each press starts the program again, with no check for one already running, and keep is false
  // because nothing here ends it later.
  ASSERT_EQ(programs.runs.size(), 2u);
  EXPECT_EQ(programs.runs[0].name, "Selvane");
  EXPECT_FALSE(programs.runs[0].keep);

  apptest::FillForm("Jupiter");
  programs.opens.clear();
  // An item number the menu does not have must fall through without effect, so the checks below
  // cover programs, openings, messages, form and windows in turn.
  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(tk::MenuItem{11})), LoopStep::Continue);  // no such item
  EXPECT_EQ(programs.runs.size(), 2u);
  EXPECT_TRUE(programs.opens.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(tk::ControlText(FieldName), "Jupiter");
  EXPECT_EQ(tk::OpenWindowCount(), 1);
}

TEST_F(Commands, LoadPhotoButtonAsksForAPictureAndACancelChangesNothing) {
  dialogs.QueueFile("");
  ui::HandleEvent(program->window, ControlEvent(ButtonLoadPhoto));
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Choisissez une image à charger");
  // Both the picture shown and the photo path held by the form are checked, since changing one
  // without the other would save something different from what is seen.
  EXPECT_EQ(tk::ControlImage(ImagePhoto), ImgNoPhoto);
  EXPECT_TRUE(program->window.sheets.CurrentPhoto().empty());
}

TEST_F(Commands, AboutLinkOpensTheProjectPageAndOkCloses) {
  ui::HandleEvent(program->window, MenuEvent(ItemAbout));
  ASSERT_TRUE(tk::IsWindow(WindowAbout));
  ui::HandleEvent(program->window, ControlEvent(LinkAboutIcons));
  // Opening an address and running a program are recorded in separate lists. The link must add to
  // the first and leave the second empty.
  ASSERT_EQ(programs.opens.size(), 1u);
  EXPECT_EQ(programs.opens[0], "https://orvenne.example.org/");
  EXPECT_TRUE(programs.runs.empty());
  ui::HandleEvent(program->window, ControlEvent(ButtonAboutOk));
  EXPECT_FALSE(tk::IsWindow(WindowAbout));
  EXPECT_TRUE(tk::IsWindow(WindowMain));
}

}  // namespace
