// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a screen reader finds it through Qt's accessibility
// tree: the toolbar's nine buttons, the night-vision switch and the form's
// fields, by name, with their roles, states and actions.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/switch/switch.h"
#include "tests/app/app_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"
#include "ui/commands.h"
#include "ui/instruments_ids.h"
#include "ui/main_window_ids.h"
#include "ui/sites_ids.h"

namespace {

using namespace form;

// Walks the accessibility tree from the main window and checks what it exposes, using the
// interfaces Qt hands to assistive tools. Collect gathers nodes depth first, parent before
// children; the root counts as depth 0 and nothing below depth 12 is visited, which bounds the
// recursion. The name searches filter that flat list, and the tests then inspect roles and states
// or trigger actions on what was found. The fields of the sites and instruments windows are
// checked through the toolkit's accessible name instead, after both windows have been opened.
void Collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& into, int depth) {
  if (node == nullptr || depth > 12) return;
  into.push_back(node);
  for (int i = 0; i < node->childCount(); ++i) Collect(node->child(i), into, depth + 1);
}

// Every interface reached from the main window, as a tool walks the tree.
std::vector<QAccessibleInterface*> Tree() {
  std::vector<QAccessibleInterface*> all;
  Collect(QAccessible::queryAccessibleInterface(tk::detail::WindowWidgetOf(WindowMain.id)), all, 0);
  return all;
}

// Walks the tree again on each call, so the result reflects the window as it is now. The match is
// exact, and several nodes may share one name; callers that need a single node must check the size
// themselves.
std::vector<QAccessibleInterface*> Named(const std::string& name) {
  std::vector<QAccessibleInterface*> found;
  for (QAccessibleInterface* node : Tree()) {
    if (node->text(QAccessible::Name).toStdString() == name) found.push_back(node);
  }
  return found;
}

// Used in failure messages: when a name is missing, the output lists the names that the tree does
// hold.
std::string Names(const std::vector<QAccessibleInterface*>& nodes) {
  std::string text;
  for (QAccessibleInterface* node : nodes) text += "« " + node->text(QAccessible::Name).toStdString() + " » ";
  return text;
}

class Accessibility : public apptest::StartedShell {};

TEST_F(Accessibility, TheNineToolbarButtonsArePushButtonsNamedDescribedAndPressable) {
  struct Button {
    const char* caption;
    const char* description;
  };
  const Button buttons[] = {
      {"Nouveau", "Nouveau (Ctrl+N) – Nouvelle fiche de la même séance (Ctrl+Maj+N)"}, {"Enregistrer", "Enregistrer (Ctrl+S)"},
      {"Mise à jour", "Mise à jour (Ctrl+M)"}, {"Supprimer", "Supprimer (Suppr)"},
      {"Fiche", "Fiche"}, {"Selvane", "Selvane"}, {"Aide", "Aide"}, {"A propos...", "A propos..."},
      {"Quitter", "Quitter (Ctrl+Q)"},
  };
  // Starting below zero lets the first button sit at left edge 0 and still pass the strict
  // comparison. The table's order is therefore also the expected order on screen.
  int previousLeft = -1;
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.caption);
    const std::vector<QAccessibleInterface*> found = Named(b.caption);
    ASSERT_EQ(found.size(), 1u) << "the tree holds " << Names(Tree());
    QAccessibleInterface* button = found.front();
    EXPECT_EQ(button->role(), QAccessible::PushButton);
    EXPECT_EQ(button->text(QAccessible::Description).toStdString(), b.description);
    EXPECT_EQ(button->parent()->role(), QAccessible::ToolBar);
    // Left to right on screen, each inside the toolbar.
    const QRect place = button->rect();
    EXPECT_FALSE(place.isEmpty());
    EXPECT_TRUE(button->parent()->rect().contains(place)) << "button at " << place.x() << "," << place.y();
    EXPECT_GT(place.left(), previousLeft);
    previousLeft = place.left();
    // Looks the button up the other way round, from a point to a node: a tool that asks what lies
    // under the pointer must get this same interface.
    EXPECT_EQ(button->parent()->childAt(place.center().x(), place.center().y()), button);
    QAccessibleActionInterface* action = button->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->actionNames(), QStringList{"Appuyer"});
  }
}

TEST_F(Accessibility, PressingNouveauRunsTheCommandAsAClickDoes) {
  apptest::FillForm("M31");
  const std::vector<QAccessibleInterface*> found = Named("Nouveau");
  ASSERT_EQ(found.size(), 1u);
  // Drops whatever was queued before the press, so that the items collected below come from the
  // press alone.
  tk::ClearQueue();
  found.front()->actionInterface()->doAction("Appuyer");

  std::vector<int> items;
  // The answer can be queued after the press because the question is asked only when HandleEvent
  // receives the polled event.
  dialogs.QueueAnswer(tk::AnswerYes);
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventMenu) items.push_back(e.object);
    ui::HandleEvent(program->window, e);
  }
  // Comparing the whole list also catches a press that would post its menu event twice.
  EXPECT_EQ(items, std::vector<int>{ItemNew.id});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(tk::ControlText(FieldName), "");
  EXPECT_EQ(tk::ControlText(FieldPlace), "");
}

TEST_F(Accessibility, TheSwitchIsACheckBoxNamedVisionNocturneThatTellsAndTogglesItsState) {
  const std::vector<QAccessibleInterface*> found = Named("Vision nocturne");
  ASSERT_EQ(found.size(), 1u) << "the tree holds " << Names(Tree());
  QAccessibleInterface* check = found.front();
  EXPECT_EQ(check->role(), QAccessible::CheckBox);
  EXPECT_EQ(check->text(QAccessible::Description).toStdString(), "Vision de nuit (filtre rouge)");
  EXPECT_TRUE(check->state().checkable);
  EXPECT_FALSE(check->state().checked);

  QAccessibleActionInterface* action = check->actionInterface();
  ASSERT_NE(action, nullptr);
  ASSERT_EQ(action->actionNames().value(0).toStdString(), "Basculer");
  action->doAction("Basculer");
  // The switch's own record and the accessible state are checked separately, since a tool sees
  // only the second.
  EXPECT_EQ(program->window.switches->FindSwitch(SwitchNightVision.id)->state, 1);
  EXPECT_TRUE(check->state().checked);
  action->doAction(QAccessibleActionInterface::toggleAction());  // Qt's own name for it
  EXPECT_FALSE(check->state().checked);
}

TEST_F(Accessibility, FieldsAreNamedByTheirLabels) {
  struct Field {
    tk::Control control;
    const char* name;
  };
  const Field fields[] = {
      {FieldName, "Nom"}, {FieldOtherName, "Autre nom"}, {FieldType, "Type"}, {FieldDate, "Date"},
      {FieldTime, "Heure"}, {ButtonNow, "Maintenant"}, {FieldPlace, "Lieu"},
      {FieldExtraInfo, "Informations complémentaires"}, {FieldAtmosphere, "Conditions atmosphériques"},
      {FieldInstruments, "Instrument(s)"}, {FieldEquipment, "Équipement(s)"},
      {FieldDetails, "Détails de l'observation"}, {FieldSearch, "Rechercher"}, {ListSheets, "Liste des fiches"},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(tk::Describe(f.control));
    bool reached = false;
    for (QAccessibleInterface* node : Named(f.name)) {
      // Compares the widget behind each node, because a name match alone is not enough: another
      // node, such as a label, could carry the same name.
      reached = reached || node->object() == tk::detail::ControlWidget(f.control.id);
    }
    EXPECT_TRUE(reached) << "no « " << f.name << " » in the tree for it";
  }
}

// A reader tells a field by its name only: a label beside it is not read as
// one, so the two windows' fields must carry their labels' names themselves.
TEST_F(Accessibility, TheSitesAndInstrumentsFieldsAreNamed) {
  program->window.sites.Open();
  program->window.instruments.Open();
  struct Field {
    tk::Control control;
    const char* name;
  };
  const Field fields[] = {
      {FieldSiteName, "Nom"},          {FieldSiteLatitude, "Latitude"}, {FieldSiteLongitude, "Longitude"},
      {FieldSiteNotes, "Notes"},       {FieldInstrumentName, "Nom"},    {FieldInstrumentValue1, "Type"},
      {FieldInstrumentValue2, "Diamètre (mm)"}, {FieldInstrumentValue3, "Focale (mm)"},
  };
  for (const Field& f : fields) {
    // « Nom » and « Type » are not unique across windows, so each control is asked for its name
    // directly rather than searched for by it.
    EXPECT_EQ(tk::AccessibleName(f.control), f.name) << tk::Describe(f.control);
  }
  program->window.sites.Close();
  program->window.instruments.Close();
}

}  // namespace
