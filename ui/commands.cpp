// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands.h"

#include <string>
#include <vector>

#include "ui/about.h"
#include "ui/blank_form_command.h"
#include "ui/eyepiece_line.h"
#include "ui/form.h"
#include "ui/help_window.h"
#include "ui/print_commands.h"
#include "ui/red_filter_brightness.h"
#include "ui/main_window_context.h"
#include "ui/main_window_ids.h"
#include "ui/about_ids.h"
#include "ui/help_ids.h"
#include "ui/instruments_ids.h"
#include "ui/observation_sky_ids.h"
#include "ui/programmes_ids.h"
#include "ui/sites_ids.h"
#include "toolkit/list_order.h"
#include "toolkit/toolkit.h"

namespace ui {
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
constexpr const char* kAskQuitEdits = " Les modifications non enregistrées de la fiche en cours seront perdues.";
constexpr const char* kToldUpdated = "La fiche a bien été mise à jour.";
constexpr const char* kNothingToUpdate =
    "Aucune fiche chargée : choisissez une fiche dans la liste avant de la mettre à jour.";
constexpr const char* kAskAbandon =
    "La fiche en cours contient des modifications non enregistrées. Voulez-vous les abandonner ?";

bool AskYes(const std::string& title, const std::string& text, int extraFlags = 0) {
  return tk::MessageRequester(title, text, tk::MessageYesNo | extraFlags) == tk::AnswerYes;
}

// True when the form holds nothing unsaved or the user agreed to lose it.
bool MayAbandonEdits(EditsPresenter& edits) {
  if (!edits.FormHasUnsavedEdits()) return true;
  // No is the default: Return alone must not throw typed work away.
  if (!AskYes(kInformation, kAskAbandon, tk::MessageDefaultNo)) return false;
  edits.EditsAbandoned();
  return true;
}

// -1 unless the list's selection names an existing row.
int SelectedSheetRow() {
  const int row = tk::ListSelectedRow(ListSheets);
  return row >= 0 && row < tk::ListRowCount(ListSheets) ? row : -1;
}

void NewSheet(MainWindowContext& w) {
  if (AskYes(kInformation, kAskNew)) ClearForm(w, true);
}

// Asked only when the form holds edits, with the question of « Nouveau »;
// No is the default there, as the edits would go.
void NewSheetOfSameSession(MainWindowContext& w) {
  if (w.edits.FormHasUnsavedEdits() && !AskYes(kInformation, kAskNew, tk::MessageDefaultNo)) return;
  StartSheetOfSameSession(w);
}

// The form is cleared only once the sheet is safely stored: a missing field or
// a failed insert leaves everything the user typed in place.
void SaveSheet(MainWindowContext& w) {
  if (!AskYes(kInformation, kAskSave)) return;
  const std::vector<int> empty = EmptyFields();
  if (!empty.empty()) {
    tk::MessageRequester(kInformation, EmptyFieldsMessage(empty), tk::MessageOk);
    tk::SetActiveControl(SheetFields[static_cast<std::size_t>(empty.front())]);
    return;
  }
  if (!w.sheets.DB_InsertOrvenne()) return;
  // Whoever saves wants to see the new sheet: the newest id, wherever the
  // list's order puts it.
  int newest = -1;
  for (int row = 0; row < tk::ListRowCount(ListSheets); ++row)
    if (newest < 0 || tk::ListRowData(ListSheets, row) > tk::ListRowData(ListSheets, newest)) newest = row;
  if (newest >= 0) tk::ShowListRow(ListSheets, newest);
  ClearForm(w, false);
}

void UpdateSheet(MainWindowContext& w) {
  const int row = SelectedSheetRow();
  if (row < 0) {
    // Nothing happening at all looked like a failed update.
    tk::MessageRequester(kInformation, kNothingToUpdate, tk::MessageOk);
    return;
  }
  if (!w.sheets.DB_UpdateOrvenne(row)) return;
  w.edits.FormMatchesStoredSheet();
  tk::MessageRequester(kInformation, kToldUpdated, tk::MessageOk);
}

void DeleteSheet(SheetPresenter& sheets) {
  const int row = SelectedSheetRow();
  if (row < 0) return;
  const std::string question =
      std::string(kAskDelete) + '"' + tk::ListCellText(ListSheets, row, 0) + '"' + " ?";
  // No is the default: Return alone must not delete a sheet.
  if (AskYes(kAskDeleteTitle, question, tk::MessageDefaultNo)) sheets.DB_DeleteOrvenne(row);
}

LoopStep RunCommand(MainWindowContext& w, tk::MenuItem item) {
  switch (item.id) {
    case ItemNew.id: NewSheet(w); break;
    case ItemNewSameSession.id: NewSheetOfSameSession(w); break;
    case ItemSave.id: SaveSheet(w); break;
    case ItemUpdate.id: UpdateSheet(w); break;
    case ItemDelete.id: DeleteSheet(w.sheets); break;
    case ItemSheetForm.id: OpenSheetDocument(); break;
    case ItemMoonPhases.id: StartMoonPhases(); break;
    case ItemHelp.id: OpenHelp(*w.anchors); break;
    case ItemPrintSheet.id: PrintSelectedSheet(w.sheets, w.catalogue); break;
    case ItemSites.id: w.sites.Open(); break;
    case ItemObservationSky.id: w.observationSky.Open(w.sheets, w.sites.Version()); break;
    case ItemProgrammes.id: w.programmes.Open(); break;
    case ItemAbout.id: OpenAbout(); break;
    case ItemQuit.id: {
      // With edits at stake No is the default, so that Return keeps them.
      const bool edits = w.edits.FormHasUnsavedEdits();
      if (!AskYes(kInformation, edits ? std::string(kAskQuit) + kAskQuitEdits : std::string(kAskQuit),
                  edits ? tk::MessageDefaultNo : 0))
        break;
      w.edits.EditsAbandoned();
      return LoopStep::Quit;
    }
    default: break;
  }
  return LoopStep::Continue;
}

// The switch reports its new state as data 0 or 1; its canvas's own events
// carry other data and are not state changes. The windows take the night look
// with the filter, since the filter leaves only their red to be seen.
void NightVision(MainWindowContext& w, std::int64_t data) {
  if (data == 1) {
    w.companions.StartRedFilter();
    w.nightLook.SetOn(true);
  } else if (data == 0) {
    w.companions.StopRedFilter();
    w.nightLook.SetOn(false);
  }
}

// Another row may only replace edits the user agreed to lose; otherwise the
// list goes back to the row whose sheet the form still shows.
void ListSelection(MainWindowContext& w) {
  SheetPresenter& sheets = w.sheets;
  const int row = tk::ListSelectedRow(ListSheets);
  if (!sheets.IsValidRow(row) || row == sheets.LastLoadedRow()) return;
  if (!MayAbandonEdits(w.edits)) {
    tk::SelectListRow(ListSheets, sheets.LastLoadedRow());
    return;
  }
  sheets.ApplySelectionRule();
  w.completion.ShowNameAccount();
  if (sheets.LastLoadedRow() == row) w.edits.FormMatchesStoredSheet();
}

// The row showing a sheet, -1 when the list does not show it.
int RowOfSheet(std::int64_t id) {
  for (int row = 0; row < tk::ListRowCount(ListSheets); ++row)
    if (tk::ListRowData(ListSheets, row) == id) return row;
  return -1;
}

// A programme's object double-clicked: its first sheet is loaded as a click
// on its row in the list would load it, edits asked about alike. A search
// that hides the sheet is emptied first, so that the row can be shown.
void LoadSheetOfProgramme(MainWindowContext& w, std::int64_t id) {
  SheetPresenter& sheets = w.sheets;
  int row = RowOfSheet(id);
  if (row < 0 && !tk::ControlText(FieldSearch).empty() && !sheets.Indexing()) {
    tk::SetControlText(FieldSearch, "");
    sheets.ApplySheetSearch("");
    row = RowOfSheet(id);
  }
  if (row < 0) return;
  if (row != sheets.LastLoadedRow() && !MayAbandonEdits(w.edits)) return;
  tk::SelectListRow(ListSheets, row);
  tk::ShowListRow(ListSheets, row);
  if (row == sheets.LastLoadedRow()) return;
  sheets.ApplySelectionRule();
  if (sheets.LastLoadedRow() == row) w.edits.FormMatchesStoredSheet();
}

void RunControlAction(MainWindowContext& w, const tk::Event& event) {
  switch (event.control().id) {
    case ListSheets.id:
      if (event.type == tk::TypeColumnClick) {
        w.sheets.SortSheetList(static_cast<int>(event.data));
      } else {
        ListSelection(w);
        if (event.type == tk::TypeRightClick)
          SheetContextMenu(w, static_cast<int>(event.data), [&w] { NewSheetOfSameSession(w); });
      }
      break;
    case FieldSearch.id:
      if (event.type == tk::TypeChange) w.sheets.ApplySheetSearch(tk::ControlText(FieldSearch));
      break;
    case ButtonLoadPhoto.id: w.sheets.LoadPhoto(); break;
    case ImagePhoto.id: w.sheets.PreviewClicked(event.type); break;
    case SwitchNightVision.id:
      if (event.type == tk::TypeRightClick) AskRedFilterBrightness();
      else NightVision(w, event.data);
      break;
    case ButtonNow.id: WriteMomentNow(); break;
    case LinkAboutIcons.id: OpenProjectWebPage(); break;
    case ButtonAboutOk.id: tk::CloseWindow(WindowAbout); break;
    default: {
      w.instruments.HandleControl(event);
      w.sites.HandleControl(event);
      w.observationSky.HandleControl(event);
      std::int64_t sheet = 0;
      if (w.programmes.HandleControl(event, sheet) && sheet > 0) LoadSheetOfProgramme(w, sheet);
      break;
    }
  }
}

LoopStep HandleOneEvent(MainWindowContext& window, const tk::Event& event) {
  switch (event.kind) {
    case tk::EventCloseWindow:
      // The About window has no close box; a close request for it (or any
      // other window but help and the instruments) is not honoured.
      if (event.window == WindowHelp) {
        CloseHelp();
        return LoopStep::Continue;
      }
      if (event.window == WindowInstruments) {
        window.instruments.Close();
        return LoopStep::Continue;
      }
      if (event.window == WindowSites) {
        window.sites.Close();
        return LoopStep::Continue;
      }
      if (event.window == WindowObservationSky) {
        window.observationSky.Close();
        return LoopStep::Continue;
      }
      if (event.window == WindowProgrammes) {
        window.programmes.Close();
        return LoopStep::Continue;
      }
      if (event.window != WindowMain || !MayAbandonEdits(window.edits)) return LoopStep::Continue;
      window.edits.EditsAbandoned();
      return LoopStep::Close;
    case tk::EventMenu: return RunCommand(window, event.item());
    case tk::EventControl: RunControlAction(window, event); return LoopStep::Continue;
    default: return LoopStep::Continue;
  }
}

}  // namespace

LoopStep HandleEvent(MainWindowContext& window, const tk::Event& event) {
  const LoopStep step = HandleOneEvent(window, event);
  // Whatever the event did (a sheet loaded, updated or deleted, a site
  // changed), the sky window shows the sheet now loaded.
  if (step == LoopStep::Continue) {
    window.observationSky.Follow(window.sheets, window.sites.Version());
    // A save, update, delete or import of this program's shows at once.
    if (!tk::DialogOpen()) window.programmes.Follow(false);
  }
  return step;
}

LoopStep RunEventLoop(MainWindowContext& window) {
  for (;;) {
    const LoopStep step = HandleEvent(window, tk::WaitEvent());
    if (step != LoopStep::Continue) return step;
  }
}

}  // namespace ui
