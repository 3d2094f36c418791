// SPDX-License-Identifier: GPL-3.0-or-later
// The form's completions on the started program: « Nom » recognised in the
// catalogue fills « Autre nom » and « Type » where they are empty and tells
// the object in its tooltip; « Lieu » and « Instrument(s) » offer the names
// kept in the sheet file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <sqlite3.h>
#include <QWidget>
#include <string>
#include <vector>

#include "astro/object_summary.h"
#include "store/instruments.h"
#include "store/sites.h"
#include "tests/app/app_fixture.h"
#include "toolkit/completion.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"
#include "ui/commands.h"
#include "ui/main_window_ids.h"

namespace {

using apptest::MenuEvent;
using namespace form;

class FormCompletion : public apptest::StartedShell {
 protected:
  void SetUp() override {
    StartedShell::SetUp();
    QWidget* main = tk::detail::WindowWidgetOf(WindowMain.id);
    tk::ActivateWindow(WindowMain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main)) << "the main window never became active";
  }
  static void TypeInto(tk::Control field, const std::string& text) {
    tk::SetActiveControl(field);
    QTest::keyClicks(tk::detail::ControlWidget(field.id), QString::fromStdString(text));
  }
  // Into the focused control, accents too, one key event a character.
  static void TypeText(const char* text) {
    for (const QChar c : QString::fromUtf8(text))
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  static void Key(tk::Control field, Qt::Key key) { QTest::keyClick(tk::detail::ControlWidget(field.id), key); }
  std::string AccountOf(const std::string& name) const {
    const astro::CatalogueObject* object = program->window.catalogue.Find(name);
    EXPECT_NE(object, nullptr) << name << " is not in the catalogue";
    std::string account;
    if (object != nullptr)
      for (const std::string& line : astro::ObjectSummary(*object)) account += (account.empty() ? "" : "\n") + line;
    return account;
  }
};

// Leaving « Nom » settles it: only empty fields are filled, and a name the
// catalogue does not know changes nothing.
TEST_F(FormCompletion, LeavingNomFillsOnlyEmptyFields) {
  const struct {
    const char* name;
    const char* otherTyped;
    const char* typeTyped;
    const char* otherName;
    const char* type;
    const char* known;  // the name the tooltip's object is found by; null: none
  } cases[] = {
      {"m 42", "", "", "Grande nébuleuse d'Orion", "amas + nébulosité", "M 42"},
      {"m 42", "Trapèze", "", "Trapèze", "amas + nébulosité", "M 42"},
      {"NGC 1976", "", "nébuleuse", "Grande nébuleuse d'Orion", "nébuleuse", "M 42"},
      {"saturne", "", "", "", "planète", "Saturne"},
      {"Comete Tsuchinshan", "", "", "", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const tk::Control field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
    tk::SetControlText(FieldOtherName, c.otherTyped);
    tk::SetControlText(FieldType, c.typeTyped);
    TypeInto(FieldName, c.name);
    tk::SetActiveControl(FieldPlace);
    EXPECT_EQ(tk::ControlText(FieldName), c.name);
    EXPECT_EQ(tk::ControlText(FieldOtherName), c.otherName);
    EXPECT_EQ(tk::ControlText(FieldType), c.type);
    EXPECT_EQ(tk::ControlTooltip(FieldName), c.known != nullptr ? AccountOf(c.known) : "");
  }
  EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits());
}

// The list's row for M 42 and its choice: the observer's name in « Nom », the
// rest filled as on leaving; the focus stays in « Nom ».
TEST_F(FormCompletion, ChoosingAnObjectInTheList) {
  TypeInto(FieldName, "m 42");
  ASSERT_GE(tk::CompletionRowCount(FieldName), 1) << "no list for « m 42 »";
  const std::vector<std::string> row = {tk::CompletionCellText(FieldName, 0, 0), tk::CompletionCellText(FieldName, 0, 1),
                                        tk::CompletionCellText(FieldName, 0, 2), tk::CompletionCellText(FieldName, 0, 3)};
  EXPECT_EQ(row, (std::vector<std::string>{"M 42 · NGC 1976", "Grande nébuleuse d'Orion", "amas + nébulosité", "Ori"}));
  Key(FieldName, Qt::Key_Down);
  Key(FieldName, Qt::Key_Return);
  EXPECT_EQ(tk::ControlText(FieldName), "M 42");
  EXPECT_EQ(tk::ControlText(FieldOtherName), "Grande nébuleuse d'Orion");
  EXPECT_EQ(tk::ControlText(FieldType), "amas + nébulosité");
  EXPECT_EQ(tk::ControlTooltip(FieldName), AccountOf("M 42"));
  EXPECT_TRUE(tk::HasKeyboardFocus(FieldName));

  for (const tk::Control field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
  TypeInto(FieldName, "satur");
  Key(FieldName, Qt::Key_Down);
  Key(FieldName, Qt::Key_Return);
  EXPECT_EQ(tk::ControlText(FieldName), "Saturne");
  EXPECT_EQ(tk::ControlText(FieldType), "planète");
}

// The row chosen after a name typed keeps that name, as the catalogue spells
// it; the object's other name and type fill the empty fields.
TEST_F(FormCompletion, ChoosingARowKeepsTheNameTyped) {
  const struct {
    const char* typed;
    const char* row;  // the row's first column
    const char* name;
    const char* otherName;
  } cases[] = {
      {"ngc2392", "C 39 · NGC 2392", "NGC 2392", "Nébuleuse de l'Esquimau"},
      {"ngc239", "C 39 · NGC 2392", "NGC 2392", "Nébuleuse de l'Esquimau"},
      {"c 39", "C 39 · NGC 2392", "C 39", "Nébuleuse de l'Esquimau"},
      {"eskimo", "C 39 · NGC 2392", "Eskimo Nebula", "Nébuleuse de l'Esquimau"},
      {"m 4", "M 42 · NGC 1976", "M 42", "Grande nébuleuse d'Orion"},
      {"m37", "M 37 · NGC 2099", "M 37", "NGC 2099"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const tk::Control field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
    TypeInto(FieldName, c.typed);
    int row = 0;
    while (row < tk::CompletionRowCount(FieldName) && tk::CompletionCellText(FieldName, row, 0) != c.row) ++row;
    ASSERT_LT(row, tk::CompletionRowCount(FieldName)) << "no row « " << c.row << " » for « " << c.typed << " »";
    for (int down = 0; down <= row; ++down) Key(FieldName, Qt::Key_Down);
    Key(FieldName, Qt::Key_Return);
    EXPECT_EQ(tk::ControlText(FieldName), c.name);
    EXPECT_EQ(tk::ControlText(FieldOtherName), c.otherName);
    EXPECT_FALSE(tk::ControlText(FieldType).empty()) << "no type for « " << c.name << " »";
  }
}

// As a user fills the object's fields: a name typed, a click on « Autre
// nom » (through the window, where the pointer is), its text typed, Tab, the
// type typed. The click reaches « Autre nom » whatever the list of « Nom »
// showed, and what the program had put in « Autre nom » and « Type » is
// typed over, not added to.
TEST_F(FormCompletion, ClickingTheNextFieldAndTypingAsAUserDoes) {
  const struct {
    const char* name;
    const char* otherName;
    const char* type;
  } cases[] = {
      {"M31", "Galaxie d'Andromède", "Galaxie spirale"},
      {"M 37", "NGC 2099", "Amas ouvert"},
      {"Comete Tsuchinshan", "C/2023 A3", "Comète"},
  };
  QWidget* window = tk::detail::WindowWidgetOf(WindowMain.id);
  QWidget* other = tk::detail::ControlWidget(FieldOtherName.id);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const tk::Control field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
    TypeInto(FieldName, c.name);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, other->mapTo(window, other->rect().center()));
    ASSERT_TRUE(tk::HasKeyboardFocus(FieldOtherName)) << "the click on « Autre nom » did not reach it";
    TypeText(c.otherName);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    TypeText(c.type);
    EXPECT_EQ(tk::ControlText(FieldName), c.name);
    EXPECT_EQ(tk::ControlText(FieldOtherName), c.otherName);
    EXPECT_EQ(tk::ControlText(FieldType), c.type);
  }
}

// A loaded sheet's object is told in the tooltip; an emptied form has none.
TEST_F(FormCompletion, TooltipFollowsTheLoadedSheet) {
  apptest::SaveSheet(*program, dialogs, "M 31");
  tk::SelectListRow(ListSheets, 0);
  ui::HandleEvent(program->window, apptest::ControlEvent(ListSheets, tk::kCanvasEventData, tk::TypeLeftClick));
  ASSERT_EQ(tk::ControlText(FieldName), "M 31");
  EXPECT_EQ(tk::ControlTooltip(FieldName), AccountOf("M 31"));
  dialogs.QueueAnswer(tk::AnswerYes);
  ui::HandleEvent(program->window, MenuEvent(ItemNew));
  EXPECT_EQ(tk::ControlTooltip(FieldName), "");
}

// Names of the sheet file's sites and telescopes that contain the typed text,
// case and accents aside.
TEST_F(FormCompletion, PlaceAndInstrumentsOfferTheFilesNames) {
  store::SiteBook sites(program->window.store);
  for (const char* name : {"Pic du Midi", "Étang de Berre", "Plateau de Calern"}) {
    store::Site site;
    site.name = name;
    site.zone = "Europe/Paris";
    ASSERT_TRUE(sites.Add(site).ok()) << name;
  }
  store::Telescope dobson{0, "Dobson 254", "Newton", 254, 1200};
  ASSERT_TRUE(program->window.store.Instruments().Add(dobson).ok());
  const struct {
    tk::Control field;
    const char* typed;
    std::vector<std::string> offered;
  } cases[] = {
      {FieldPlace, "DE ", {"Étang de Berre", "Plateau de Calern"}},
      {FieldPlace, "eta", {"Étang de Berre"}},
      {FieldInstruments, "dob", {"Dobson 254"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tk::SetControlText(c.field, "");
    TypeInto(c.field, c.typed);
    std::vector<std::string> offered;
    for (int row = 0; row < tk::CompletionRowCount(c.field); ++row) offered.push_back(tk::CompletionCellText(c.field, row, 0));
    EXPECT_EQ(offered, c.offered);
    Key(c.field, Qt::Key_Down);
    Key(c.field, Qt::Key_Return);
    EXPECT_EQ(tk::ControlText(c.field), c.offered.front());
  }

  // Typing never waits for a file another program holds locked.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(store::kDatabaseFile, &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  clock.pauses.clear();
  tk::SetControlText(FieldPlace, "");
  TypeInto(FieldPlace, "eta");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(clock.pauses.size(), 0u) << "typing into « Lieu » waited for the locked file";
  EXPECT_EQ(tk::CompletionRowCount(FieldPlace), 0);
  EXPECT_EQ(tk::ControlText(FieldPlace), "eta");
}

}  // namespace
