/*
 * Turns toolkit events into work on the form, the sheet list and the other windows. RunEventLoop
 * passes one event at a time to HandleEvent, which sends menu items to RunCommand and control
 * events to RunControlAction, and answers close requests itself. A LoopStep travels back up, and
 * anything but Continue ends the loop and goes to its caller. Update and delete act on the list's
 * selected row, looked up afresh for each command.
 */
#include "app/commands.h"

#include <string>

#include "app/about.h"
#include "app/blank_form_command.h"
#include "app/companions.h"
#include "app/form.h"
#include "app/help_window.h"
#include "app/print_commands.h"
#include "app/session.h"
#include "store/form/form_controls.h"
#include "store/form/sheet_list.h"
#include "store/form/store.h"
#include "toolkit/list_order.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

using namespace form;

constexpr const char* kInformation = "Information:";
constexpr const char* kAskNew =
    "Attention, si vous cliquez sur OUI pour créer une nouvelle fiche, les différents champs seront "
    "effacés.";
constexpr const char* kAskSave =
    "Vous ête sur le point d'enregistrer une nouvelle notes. Assurez vous que tous les champs soit "
    "renseignés. Si un champ doit rester sans informations ajouter simplement le tiret du 6 . Voulez "
    "vous continuer ?.";
constexpr const char* kAskDeleteTitle = "Orvenne";
constexpr const char* kAskDelete = "Voulez vous vraiment supprimer la fiche sélectionnée. ";
constexpr const char* kAskQuit = "Attention, vous allez quitter le logiciel Orvenne.";
constexpr const char* kToldUpdated = "La fiche a bien été mise à jour.";

bool AskYes(const std::string& title, const std::string& text) {
  return tk::MessageRequester(title, text, tk::MessageYesNo) == tk::AnswerYes;
}

// -1 unless the list's selection names an existing row.
int SelectedSheetRow() {
  const int row = tk::ListSelectedRow(ListSheets);
  // Both ends are checked: with three rows, 0 to 2 pass and 3 gives -1, as does an empty list.
  // Callers need only test for a negative row.
  return row >= 0 && row < tk::ListRowCount(ListSheets) ? row : -1;
}

void NewSheet() {
  if (AskYes(kInformation, kAskNew)) ClearForm(true);
}

// The form is cleared only once the sheet is safely stored: a missing field or
// a failed insert leaves everything the user typed in place.
void SaveSheet() {
  if (!AskYes(kInformation, kAskSave)) return;
  const int empty = FirstEmptyField();
  // Index 0 is a real field, so only a negative value means that nothing is missing.
  if (empty >= 0) {
    tk::MessageRequester(kInformation, EmptyFieldMessage(empty), tk::MessageOk);
    return;
  }
  // With false the date field keeps its date, whereas NewSheet passes true and gets the start-up
  // date back.
  if (store::DB_InsertOrvenne()) ClearForm(false);
}

void UpdateSheet() {
  const int row = SelectedSheetRow();
  if (row < 0) return;
  // The confirmation appears only when the store reports success.
  if (store::DB_UpdateOrvenne(row)) tk::MessageRequester(kInformation, kToldUpdated, tk::MessageOk);
}

void DeleteSheet() {
  const int row = SelectedSheetRow();
  if (row < 0) return;
  // The row is found before the question and used after the answer, so nothing may refill or
  // reorder the list while the box is open: the number could then name another sheet than the one
  // quoted. The quoted text is the row's first column.
  const std::string question =
      std::string(kAskDelete) + '"' + tk::ListCellText(ListSheets, row, 0) + '"' + " ?";
  if (AskYes(kAskDeleteTitle, question)) store::DB_DeleteOrvenne(row);
}

LoopStep RunCommand(int item) {
  switch (item) {
    case ItemNew: NewSheet(); break;
    case ItemSave: SaveSheet(); break;
    case ItemUpdate: UpdateSheet(); break;
    case ItemDelete: DeleteSheet(); break;
    case ItemSheetForm: OpenSheetDocument(); break;
    case ItemMoonPhases: StartMoonPhases(); break;
    case ItemHelp: OpenHelp(); break;
    case ItemPrintSheet: PrintSelectedSheet(); break;
    case ItemAbout: OpenAbout(); break;
    case ItemQuit:
      // Answering no falls through to Continue, and the loop goes on.
      if (AskYes(kInformation, kAskQuit)) return LoopStep::Quit;
      break;
    default: break;
  }
  return LoopStep::Continue;
}

// The switch reports its new state as data 0 or 1; its canvas's own events
// carry other data and are not state changes.
void NightVision(std::int64_t data) {
  if (data == 1) StartRedFilter();
  else if (data == 0) StopRedFilter();
}

// The meaning of event.data depends on the control and the event type, so it is read only inside
// the branch that knows it: a column for a header click, a state for the switch.
void RunControlAction(const tk::Event& event) {
  switch (event.object) {
    case ListSheets:
      if (event.type == tk::TypeColumnClick) {
        store::SortSheetList(static_cast<int>(event.data));
      } else {
        // Runs for every list event except a header click, and before the context menu opens, so
        // the menu finds the selection as the rule left it.
        store::ApplySelectionRule();
        if (event.type == tk::TypeRightClick) SheetContextMenu(static_cast<int>(event.data));
      }
      break;
    case FieldSearch:
      if (event.type == tk::TypeChange) store::ApplySheetSearch(tk::ControlText(FieldSearch));
      break;
    case ButtonLoadPhoto: store::LoadPhoto(); break;
    case SwitchNightVision: NightVision(event.data); break;
    case ButtonNow: tk::SetControlText(FieldTime, StartTimeText()); break;
    case LinkAboutIcons: OpenProjectWebPage(); break;
    case ButtonAboutOk: tk::CloseWindow(WindowAbout); break;
    default: break;
  }
}

}  // namespace

LoopStep HandleEvent(const tk::Event& event) {
  switch (event.kind) {
    case tk::EventCloseWindow:
      // The About window has no close box; a close request for it (or any
      // other window but help) is not honoured.
      if (event.window == WindowHelp) CloseHelp();
      // Close is kept apart from the Quit that ItemQuit gives, so the loop's caller can tell which
      // of the two ended it.
      return event.window == WindowMain ? LoopStep::Close : LoopStep::Continue;
    case tk::EventMenu: return RunCommand(event.object);
    case tk::EventControl: RunControlAction(event); return LoopStep::Continue;
    default: return LoopStep::Continue;
  }
}

LoopStep RunEventLoop() {
  for (;;) {
    const LoopStep step = HandleEvent(tk::WaitEvent());
    if (step != LoopStep::Continue) return step;
  }
}

}  // namespace app
