// SPDX-License-Identifier: GPL-3.0-or-later
// « Nouvelle fiche de la même séance »: from the menu item, its keys and the
// list's menu, the next sheet carries the setting of the sheet last saved or
// loaded (place, sky, instruments, equipment) and starts a new object at the
// clock's date and time, asking first only when edits would go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"
#include "ui/commands.h"
#include "ui/image_ids.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using namespace form;

constexpr const char* kItem = "Nouvelle fiche de la même séance";
const std::string kAskNew =
    "Attention, si vous cliquez sur OUI pour créer une nouvelle fiche, les différents champs seront effacés.";

struct FieldText {
  tk::Control field;
  const char* text;
};
// The sheet of the night before the command: every text field its own text.
const std::array<FieldText, 10> kFirstSheet = {{{FieldName, "M13"},
                                                {FieldOtherName, "Amas d'Hercule"},
                                                {FieldType, "Amas globulaire"},
                                                {FieldTime, "22:05:00"},
                                                {FieldPlace, "Col de la Schlucht"},
                                                {FieldExtraInfo, "Lune couchée"},
                                                {FieldAtmosphere, "Transparence 4/5"},
                                                {FieldInstruments, "Dobson 254"},
                                                {FieldEquipment, "Oculaire 10 mm"},
                                                {FieldDetails, "Résolu jusqu'au cœur"}}};
const std::vector<tk::Control> kKept = {FieldPlace, FieldAtmosphere, FieldInstruments, FieldEquipment};
// « Informations complémentaires » holds what belongs to the object observed,
// such as the lines of its sky.
const std::vector<tk::Control> kEmptied = {FieldName, FieldOtherName, FieldType, FieldExtraInfo, FieldDetails};

class SameSession : public apptest::StartedShell {
 protected:
  void SetUp() override {
    apptest::StartedShell::SetUp();
    for (const FieldText& f : kFirstSheet) tk::SetControlText(f.field, f.text);
    tk::SetDate(FieldDate, tk::MakeDate(2026, 3, 13));
    dialogs.QueueAnswer(tk::AnswerYes);
    ui::HandleEvent(program->window, MenuEvent(ItemSave));
    ASSERT_EQ(tk::ListRowCount(ListSheets), 1);
    tk::SelectListRow(ListSheets, 0);
    ui::HandleEvent(program->window, ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
    ASSERT_EQ(tk::ControlText(FieldName), "M13");
    dialogs.messages.clear();
    clock.SetNow(tk::MakeDate(2026, 3, 14, 0, 12, 9));
  }

  // The form as the command leaves it after the first sheet: the clock's
  // moment, past midnight, is the new sheet's date and time.
  void ExpectNextSheet(const std::array<FieldText, 10>& before = kFirstSheet) {
    for (const tk::Control field : kEmptied) EXPECT_EQ(tk::ControlText(field), "") << tk::Describe(field) << " kept";
    EXPECT_EQ(tk::ControlText(FieldTime), "00:12:09") << "Heure is not the clock's time";
    EXPECT_EQ(tk::ControlText(FieldDate), "14/03/2026") << "Date is not the clock's date";
    for (const FieldText& f : before) {
      if (std::find(kKept.begin(), kKept.end(), f.field) != kKept.end()) {
        EXPECT_EQ(tk::ControlText(f.field), f.text) << tk::Describe(f.field) << " was not carried over";
      }
    }
    EXPECT_EQ(tk::ControlImage(ImagePhoto), ImgNoPhoto);
    EXPECT_TRUE(program->window.sheets.CurrentPhoto().empty()) << "the photo went with the next sheet";
    EXPECT_TRUE(tk::HasKeyboardFocus(FieldName)) << "the cursor is not in « Nom »";
    EXPECT_EQ(tk::ListSelectedRow(ListSheets), -1);
    EXPECT_EQ(program->window.sheets.LastLoadedRow(), -1) << "an update could still overwrite the first sheet";
    EXPECT_FALSE(program->window.edits.FormHasUnsavedEdits()) << "what was kept counts as new edits";
  }
};

TEST_F(SameSession, TheLoadedSheetGivesItsNightToTheNextOne) {
  const std::string picture = (directory.path() / "m13.png").string();
  QImage image(16, 12, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
  dialogs.QueueFile(picture);
  program->window.sheets.LoadPhoto();
  ASSERT_FALSE(program->window.sheets.CurrentPhoto().empty());
  program->window.edits.FormMatchesStoredSheet();  // as if stored with it

  EXPECT_EQ(ui::HandleEvent(program->window, MenuEvent(ItemNewSameSession)), ui::LoopStep::Continue);
  EXPECT_TRUE(dialogs.messages.empty()) << "asked with nothing to lose: " << dialogs.messages[0].text;
  ExpectNextSheet();

  // Typing the next object is new work, and saving stores a second sheet.
  tk::SetControlText(FieldName, "M92");
  EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits());
  for (const tk::Control field : {FieldOtherName, FieldType, FieldExtraInfo, FieldDetails}) tk::SetControlText(field, "-");
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ASSERT_EQ(tk::ListRowCount(ListSheets), 2);
  EXPECT_EQ(tk::ListCellText(ListSheets, 0, 0), "M13") << "the first sheet was changed";
  EXPECT_EQ(tk::ListCellText(ListSheets, 1, 0), "M92");
  EXPECT_EQ(tk::ListCellText(ListSheets, 1, 5), "Col de la Schlucht");
}

// Right after « Enregistrer » the form is empty: the next sheet starts from
// the sheet just saved, not from the emptied form; a sheet edited since it
// was loaded gives its stored setting, the edits being given up.
TEST_F(SameSession, TheSheetLastSavedOrLoadedGivesItsNight) {
  const std::array<FieldText, 10> second = {{{FieldName, "M92"},
                                            {FieldOtherName, "-"},
                                            {FieldType, "Amas globulaire"},
                                            {FieldTime, "23:40:00"},
                                            {FieldPlace, "Pic du Midi"},
                                            {FieldExtraInfo, "Soleil : -18,2°\nLune : sous l'horizon"},
                                            {FieldAtmosphere, "Seeing 2/5"},
                                            {FieldInstruments, "Lunette 80/600"},
                                            {FieldEquipment, "Oculaire 25 mm\nFiltre UHC"},
                                            {FieldDetails, "Cœur granuleux"}}};
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNew));
  for (const FieldText& f : second) tk::SetControlText(f.field, f.text);
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemSave));
  ASSERT_EQ(tk::ListRowCount(ListSheets), 2);
  ASSERT_EQ(tk::ControlText(FieldPlace), "") << "the save did not empty the form";
  dialogs.messages.clear();
  ui::HandleEvent(program->window, MenuEvent(ItemNewSameSession));
  EXPECT_TRUE(dialogs.messages.empty()) << "asked with nothing to lose: " << dialogs.messages[0].text;
  ExpectNextSheet(second);

  // The first sheet loaded, its place changed, the change given up.
  tk::SelectListRow(ListSheets, 0);
  ui::HandleEvent(program->window, ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
  ASSERT_EQ(tk::ControlText(FieldName), "M13");
  tk::SetControlText(FieldPlace, "Ailleurs, non enregistré");
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNewSameSession));
  ExpectNextSheet();
}

// Edits are asked about with the question of « Nouveau »; No (and Return,
// its default) keeps them, Yes starts the next sheet.
TEST_F(SameSession, EditsAreAskedAboutAndReturnKeepsThem) {
  tk::SetControlText(FieldDetails, "Ajout non enregistré");
  for (const int answer : {int{tk::AnswerNo}, tk::test::kAnswerReturn}) {
    dialogs.QueueAnswer(answer);
    ui::HandleEvent(program->window, MenuEvent(ItemNewSameSession));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, kAskNew);
    EXPECT_EQ(dialogs.messages.back().flags, tk::MessageYesNo | tk::MessageDefaultNo);
    EXPECT_EQ(tk::ControlText(FieldDetails), "Ajout non enregistré") << "answer " << answer;
    EXPECT_EQ(tk::ControlText(FieldName), "M13");
  }
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNewSameSession));
  EXPECT_EQ(dialogs.messages.size(), 3u);
  ExpectNextSheet();
}

TEST_F(SameSession, TheListsMenuOffersIt) {
  dialogs.QueueMenuChoice(-1);
  ui::HandleEvent(program->window, ControlEvent(ListSheets, 0, tk::TypeRightClick));
  ASSERT_EQ(dialogs.menus.size(), 1u);
  const std::vector<std::string>& items = dialogs.menus[0];
  const auto at = std::find(items.begin(), items.end(), kItem);
  ASSERT_NE(at, items.end()) << "no « " << kItem << " » in the list's menu";
  dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
  ui::HandleEvent(program->window, ControlEvent(ListSheets, 0, tk::TypeRightClick));
  ExpectNextSheet();
}

// Ctrl+Shift+N posts the command from any field; Ctrl+N stays « Nouveau ».
TEST_F(SameSession, CtrlShiftNRunsItAndCtrlNStaysNouveau) {
  QWidget* window = tk::detail::WindowWidgetOf(WindowMain.id);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "the main window never became active";
  const struct {
    Qt::KeyboardModifiers modifiers;
    tk::MenuItem item;
  } keys[] = {{Qt::ControlModifier | Qt::ShiftModifier, ItemNewSameSession}, {Qt::ControlModifier, ItemNew}};
  for (const auto& key : keys) {
    tk::ClearQueue();
    tk::SetActiveControl(FieldAtmosphere);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, key.modifiers);
    tk::ProcessPending();
    std::vector<int> items;
    tk::Event e;
    while (tk::PollEvent(e))
      if (e.kind == tk::EventMenu) items.push_back(e.item().id);
    EXPECT_EQ(items, std::vector<int>{key.item.id}) << "N with modifiers " << key.modifiers.toInt();
  }
  ui::HandleEvent(program->window, MenuEvent(ItemNewSameSession));
  ExpectNextSheet();
}

}  // namespace
