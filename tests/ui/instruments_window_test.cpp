// SPDX-License-Identifier: GPL-3.0-or-later
// The « Instruments » window in the started program, from the list's context
// menu: a telescope and an eyepiece added through its fields reach the sheet
// file, a wrong field is refused by a box naming it, and an instrument is
// changed and deleted from its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "store/instruments.h"
#include "store/sheet_store.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"
#include "ui/commands.h"
#include "ui/instruments_ids.h"

namespace {

using apptest::ControlEvent;
using namespace form;

// Drives the window by handing events straight to the program's handler, with scripted answers for
// menus and boxes. An answer has to be queued before the event that opens its box, and
// OpenFromTheList has to come before the other helpers, whose controls belong to the window it
// opens.
class InstrumentsWindowTest : public apptest::StartedShell {
 protected:
  // The menu is opened twice: once to learn its items, once to choose by position, so that items
  // added or moved do not break the tests. A failed ASSERT leaves this helper only, and the
  // calling test goes on.
  void OpenFromTheList() {
    // -1 closes the menu without a choice.
    dialogs.QueueMenuChoice(-1);
    ui::HandleEvent(program->window, ControlEvent(ListSheets, -1, tk::TypeRightClick));
    ASSERT_FALSE(dialogs.menus.empty());
    const std::vector<std::string>& items = dialogs.menus.back();
    const auto at = std::find(items.begin(), items.end(), "Instruments…");
    ASSERT_NE(at, items.end()) << "no « Instruments… » in the list's menu";
    dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
    ui::HandleEvent(program->window, ControlEvent(ListSheets, -1, tk::TypeRightClick));
    ASSERT_TRUE(tk::IsWindow(WindowInstruments));
  }
  // The event names the list but not the row, so the selection has to be set first. Row 0 is the
  // telescopes, shown at opening, row 1 the eyepieces and row 4 the binoculars and naked eye.
  void ChooseKind(int row) {
    tk::SelectListRow(ListInstrumentKinds, row);
    ui::HandleEvent(program->window, ControlEvent(ListInstrumentKinds));
  }
  // Fields past the end of the values keep their text: {"35", "68"} leaves the third alone, and
  // emptying it takes an explicit "". More values than there are fields would index past the
  // array.
  void Type(const std::string& name, const std::vector<std::string>& values) {
    tk::SetControlText(FieldInstrumentName, name);
    for (std::size_t i = 0; i < values.size(); ++i) tk::SetControlText(InstrumentValueFields[i], values[i]);
  }
  void Click(tk::Control button) { ui::HandleEvent(program->window, ControlEvent(button)); }
};

TEST_F(InstrumentsWindowTest, AddsATelescopeAndAnEyepieceThatReachTheFile) {
  OpenFromTheList();
  EXPECT_EQ(tk::WindowTitle(WindowInstruments), "Instruments");
  EXPECT_EQ(tk::ControlText(LabelInstrumentValue2), "Diamètre (mm)");

  Type("Dobson 200", {"Newton", "203,2", "1200"});
  Click(ButtonInstrumentAdd);
  ChooseKind(1);
  EXPECT_EQ(tk::ControlText(LabelInstrumentValue1), "Focale (mm)");
  // The list shows one kind at a time and is filled again when the kind changes.
  EXPECT_EQ(tk::ListRowCount(ListInstruments), 0) << "the telescope is listed among the eyepieces";
  Type("Panoptic", {"35", "68"});
  Click(ButtonInstrumentAdd);
  ASSERT_EQ(tk::ListRowCount(ListInstruments), 1);
  EXPECT_EQ(tk::ListCellText(ListInstruments, 0, 0), "Panoptic");
  // The text after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;

  // A second store reads the file while the program still has its own open, so the button alone
  // must have written the rows, with no save at closing.
  store::SheetStore other;
  ASSERT_TRUE(other.Open(store::kDatabaseFile).ok());
  const auto telescopes = other.Instruments().Telescopes();
  ASSERT_EQ(telescopes.value.size(), 1u);
  EXPECT_EQ(telescopes.value[0].name, "Dobson 200");
  EXPECT_EQ(telescopes.value[0].type, "Newton");
  // Exact equality: neither the reading of "203,2" nor the passage through the file may round the
  // number.
  EXPECT_EQ(telescopes.value[0].apertureMm, 203.2);
  EXPECT_EQ(telescopes.value[0].focalMm, 1200);
  const auto eyepieces = other.Instruments().Eyepieces();
  ASSERT_EQ(eyepieces.value.size(), 1u);
  EXPECT_EQ(eyepieces.value[0].name, "Panoptic");
  EXPECT_EQ(eyepieces.value[0].focalMm, 35);
  EXPECT_EQ(eyepieces.value[0].apparentFieldDeg, 68);

  // Closed by its close box, the program goes on.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowInstruments)), ui::LoopStep::Continue);
  EXPECT_FALSE(tk::IsWindow(WindowInstruments));
  EXPECT_TRUE(tk::IsWindow(WindowMain));
}

// Binoculars and the naked eye are a kind of their own, and a zoom eyepiece
// or one of unknown field is listed as such; each reaches the file.
TEST_F(InstrumentsWindowTest, KeepsBinocularsTheNakedEyeAndZoomEyepieces) {
  OpenFromTheList();
  ChooseKind(4);
  EXPECT_EQ(tk::ListCellText(ListInstrumentKinds, 4, 0), "Jumelles et œil nu");
  EXPECT_EQ(tk::ControlText(LabelInstrumentValue2), "Grossissement (×)");
  // The order is aperture, magnification, true field, the reverse of the usual 10×50.
  Type("Jumelles 10×50", {"50", "10", "6,5"});
  Click(ButtonInstrumentAdd);
  Type("Œil nu", {"7", "1", ""});
  Click(ButtonInstrumentAdd);
  ASSERT_EQ(tk::ListRowCount(ListInstruments), 2);
  EXPECT_EQ(tk::ListCellText(ListInstruments, 0, 1), "jumelles 10×, 50 mm, champ réel 6,5°");
  // A magnification of 1 and an empty field are left out of the description.
  EXPECT_EQ(tk::ListCellText(ListInstruments, 1, 1), "œil nu, 7 mm");
  ChooseKind(1);
  Type("Hyperion Zoom", {"8", "", "24"});
  Click(ButtonInstrumentAdd);
  ASSERT_EQ(tk::ListRowCount(ListInstruments), 1);
  // The empty second value gives « champ apparent inconnu », and the third turns a single focal
  // length into a range.
  EXPECT_EQ(tk::ListCellText(ListInstruments, 0, 1), "zoom 8 à 24 mm, champ apparent inconnu");
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;

  store::SheetStore other;
  ASSERT_TRUE(other.Open(store::kDatabaseFile).ok());
  const auto fixed = other.Instruments().FixedOpticsList();
  ASSERT_EQ(fixed.value.size(), 2u);
  EXPECT_EQ(fixed.value[0].magnification, 10);
  EXPECT_EQ(fixed.value[0].trueFieldDeg, 6.5);
  // The field left empty reaches the file as no value, not as 0.
  EXPECT_EQ(fixed.value[1].trueFieldDeg, std::nullopt);
  const auto eyepieces = other.Instruments().Eyepieces();
  ASSERT_EQ(eyepieces.value.size(), 1u);
  EXPECT_EQ(eyepieces.value[0].maxFocalMm, 24);
  EXPECT_EQ(eyepieces.value[0].apparentFieldDeg, std::nullopt);
}

TEST_F(InstrumentsWindowTest, RefusesAWrongFieldByNameAndChangesOrDeletesTheChosenRow) {
  OpenFromTheList();
  // The aperture ends with the letter O; the empty type is no mistake for a telescope.
  Type("Lunette", {"", "8O", "400"});
  dialogs.QueueAnswer(tk::AnswerOk);
  Click(ButtonInstrumentAdd);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Instruments");
  EXPECT_NE(dialogs.messages[0].text.find("« Diamètre (mm) »"), std::string::npos) << dialogs.messages[0].text;
  EXPECT_EQ(tk::ListRowCount(ListInstruments), 0);

  // Only the wrong field is typed again: a refusal has to leave the others as they were, and the
  // row read below still has « Lunette » and 400.
  tk::SetControlText(InstrumentValueFields[1], "80");
  Click(ButtonInstrumentAdd);
  Type("Dobson", {"Newton", "200", "1200"});
  Click(ButtonInstrumentAdd);
  ASSERT_EQ(tk::ListRowCount(ListInstruments), 2);

  // The row chosen fills the fields; Enregistrer writes them back to it.
  tk::SelectListRow(ListInstruments, 0);
  // The fields are filled by the handler of this event, which stands for the user's click on the
  // row.
  ui::HandleEvent(program->window, ControlEvent(ListInstruments));
  EXPECT_EQ(tk::ControlText(FieldInstrumentName), "Lunette");
  EXPECT_EQ(tk::ControlText(InstrumentValueFields[2]), "400");
  tk::SetControlText(InstrumentValueFields[2], "480.5");
  Click(ButtonInstrumentSave);
  auto telescopes = program->window.store.Instruments().Telescopes().value;
  ASSERT_EQ(telescopes.size(), 2u);
  EXPECT_EQ(telescopes[0].focalMm, 480.5);
  // The other row keeps its focal length, so the save went to the chosen one alone.
  EXPECT_EQ(telescopes[1].focalMm, 1200);

  // Supprimer asks first; No keeps it, Yes deletes that row only.
  tk::SelectListRow(ListInstruments, 1);
  // Both answers are queued at once and taken in order, one by each click on the button.
  dialogs.QueueAnswer(tk::AnswerNo);
  dialogs.QueueAnswer(tk::AnswerYes);
  Click(ButtonInstrumentDelete);
  EXPECT_EQ(program->window.store.Instruments().Telescopes().value.size(), 2u);
  // The row is not chosen again, so the selection has to outlast the No.
  Click(ButtonInstrumentDelete);
  // The refusal of the aperture, then the two questions.
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[2].text, "Voulez-vous vraiment supprimer l'instrument « Dobson » ?");
  // The earlier vector is a snapshot, so the store has to be read again.
  telescopes = program->window.store.Instruments().Telescopes().value;
  ASSERT_EQ(telescopes.size(), 1u);
  EXPECT_EQ(telescopes[0].name, "Lunette");
}

// « Ajouter l'oculaire… » asks telescope, eyepiece and lens in one window of
// labelled lists, and writes the view's line below what the equipment field
// holds; an eyepiece whose name gives its focal length is not given it twice.
TEST_F(InstrumentsWindowTest, AddsTheChosenEyepiecesLineBelowTheEquipment) {
  const std::string kItem = "Ajouter l'oculaire…";
  // Takes the rows to choose in the telescope, eyepiece and lens lists, or nullopt to cancel the
  // window. With asked false no answer is queued, since one left over would be taken by a later
  // window.
  const auto choose = [this, &kItem](std::optional<std::vector<int>> answer, bool asked = true) {
    dialogs.QueueMenuChoice(-1);
    ui::HandleEvent(program->window, ControlEvent(ListSheets, -1, tk::TypeRightClick));
    // A reference into the recorded menus, used up before the second event adds another menu and
    // could invalidate it.
    const std::vector<std::string>& items = dialogs.menus.back();
    const auto at = std::find(items.begin(), items.end(), kItem);
    ASSERT_NE(at, items.end()) << "no « " << kItem << " » in the list's menu";
    dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
    if (asked) dialogs.QueueChoices(std::move(answer));
    const std::size_t menus = dialogs.menus.size();
    ui::HandleEvent(program->window, ControlEvent(ListSheets, -1, tk::TypeRightClick));
    EXPECT_EQ(dialogs.menus.size(), menus + 1) << "a pop-up menu beyond the list's own";
  };

  // Without instruments: a word on where to add them, the field untouched.
  tk::SetControlText(FieldEquipment, "Ciel pur");
  dialogs.QueueAnswer(tk::AnswerOk);
  choose(std::nullopt, false);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("« Instruments »"), std::string::npos) << dialogs.messages[0].text;
  EXPECT_EQ(tk::ControlText(FieldEquipment), "Ciel pur");
  EXPECT_TRUE(dialogs.choiceRequests.empty());

  // The instruments go straight into the store, with no window open; their order here is the order
  // of the rows chosen below.
  store::InstrumentBook book = program->window.store.Instruments();
  ASSERT_TRUE(book.Add(store::Telescope{0, "Lunette", "", 80, 400}).ok());
  ASSERT_TRUE(book.Add(store::Telescope{0, "Dobson", "Newton", 203, 1200}).ok());
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Plössl", 25, 52, {}}).ok());
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Panoptic", 35, 68, {}}).ok());
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Nagler 31", 31, 82, {}}).ok());
  ASSERT_TRUE(book.Add(store::Lens{0, "Barlow", 2}).ok());

  // 1200 × 2 / 35 = 68,6×; 68° / 68,6 = 0,99°; 203 mm / 68,6 = 2,96 mm.
  choose(std::vector<int>{1, 1, 1});
  ASSERT_EQ(dialogs.choiceRequests.size(), 1u);
  const tk::test::ChoicesCall& asked = dialogs.choiceRequests.back();
  EXPECT_EQ(asked.title, "Ajouter l'oculaire");
  ASSERT_EQ(asked.choices.size(), 3u);
  EXPECT_EQ(asked.choices[0].label, "Télescope");
  EXPECT_EQ(asked.choices[0].items, (std::vector<std::string>{"Lunette", "Dobson"}));
  EXPECT_EQ(asked.choices[1].label, "Oculaire");
  EXPECT_EQ(asked.choices[1].items, (std::vector<std::string>{"Plössl 25 mm", "Panoptic 35 mm", "Nagler 31"}));
  EXPECT_EQ(asked.choices[2].label, "Barlow ou réducteur");
  EXPECT_EQ(asked.choices[2].items, (std::vector<std::string>{"Sans lentille", "Barlow 2×"}));
  // The field and pupil come from the unrounded magnification: 203 / 68,57 gives 3,0, where 203 /
  // 69 would give 2,9.
  const std::string barlowLine = "Oculaire Panoptic 35 mm + Barlow 2× : 69×, champ 1,0°, pupille 3,0 mm";
  EXPECT_EQ(tk::ControlText(FieldEquipment), "Ciel pur\n" + barlowLine);

  // Without a lens, on the line below; a cancelled window changes nothing.
  choose(std::vector<int>{0, 0, 0});
  // 400 / 25 = 16×, 80 / 16 = 5,0 mm and 52 / 16 = 3,25°, an exact tie that has to round up to
  // 3,3; a formatter rounding ties to even would write 3,2.
  const std::string plainLine = "Oculaire Plössl 25 mm : 16×, champ 3,3°, pupille 5,0 mm";
  EXPECT_EQ(tk::ControlText(FieldEquipment), "Ciel pur\n" + barlowLine + "\n" + plainLine);
  choose(std::nullopt);
  EXPECT_EQ(tk::ControlText(FieldEquipment), "Ciel pur\n" + barlowLine + "\n" + plainLine);
  // 1200 / 31 = 38,7×; 82° / 38,7 = 2,1°; 203 / 38,7 = 5,2 mm.
  tk::SetControlText(FieldEquipment, "");
  // Lens row 0 is « Sans lentille », so the lenses themselves start at row 1.
  choose(std::vector<int>{1, 2, 0});
  EXPECT_EQ(tk::ControlText(FieldEquipment), "Oculaire Nagler 31 : 39×, champ 2,1°, pupille 5,2 mm");
  // Still the one message from the empty book: neither the choices nor the cancelled window opened
  // a box.
  EXPECT_EQ(dialogs.messages.size(), 1u);

  // An eyepiece of unknown field still gives its magnification and pupil.
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Kellner", 25, {}, {}}).ok());
  tk::SetControlText(FieldEquipment, "");
  choose(std::vector<int>{1, 3, 0});
  // 1200 / 25 = 48× and 203 / 48 = 4,2 mm; the unknown field is left out of the line instead of
  // being shown as zero.
  EXPECT_EQ(tk::ControlText(FieldEquipment), "Oculaire Kellner 25 mm : 48×, pupille 4,2 mm");
}

}  // namespace
