// SPDX-License-Identifier: GPL-3.0-or-later
// The « Lieux d'observation » window; see sites_window.h.
#include "ui/sites_window.h"

#include <string>
#include <vector>

#include "astro/time_zone.h"
#include "store/sites.h"
#include "toolkit/toolkit.h"
#include "toolkit/window_owner.h"
#include "ui/main_window_ids.h"
#include "ui/main_window_layout.h"
#include "ui/site_fields.h"

namespace ui {
namespace {

using namespace form;

// Builds the window, fills its list from the store and runs what its controls report. Each row
// carries its site's id as data, and SelectedId reads it back to tell which site to show, save or
// delete. Add and Save pass the typed texts through ReadSiteFields before writing to the store.
// After a successful write version_ grows and Fill reads the list again, so no copy of the sites
// is kept between two actions.
constexpr int kWidth = 620;
constexpr int kHeight = 400;
constexpr int kLabelX = 250;
constexpr int kFieldX = 360;
constexpr int kFieldWidth = 250;
constexpr int kRow = 30;

constexpr const char* kChooseFirst = "Choisissez d'abord un lieu dans la liste.";

// Ties a label and a field to the SiteTexts member they show. The pointer to member lets one loop
// read, write or build the fields.
struct FieldEntry {
  tk::Control label, field;
  const char* title;
  std::string SiteTexts::*text;
};
// In order from top to bottom, as Open places them. Notes is missing because it is an editor of
// another height, so each function using this table handles it separately.
const FieldEntry kFields[] = {
    {LabelSiteName, FieldSiteName, kSiteNameField, &SiteTexts::name},
    {LabelSiteLatitude, FieldSiteLatitude, kSiteLatitudeField, &SiteTexts::latitude},
    {LabelSiteLongitude, FieldSiteLongitude, kSiteLongitudeField, &SiteTexts::longitude},
    {LabelSiteAltitude, FieldSiteAltitude, kSiteAltitudeField, &SiteTexts::altitude},
    {LabelSiteZone, FieldSiteZone, kSiteZoneField, &SiteTexts::zone},
    {LabelSiteBortle, FieldSiteBortle, kSiteBortleField, &SiteTexts::bortle},
    {LabelSiteSqm, FieldSiteSqm, kSiteSqmField, &SiteTexts::sqm},
};

SiteTexts TypedTexts() {
  SiteTexts texts;
  for (const FieldEntry& entry : kFields) texts.*entry.text = tk::ControlText(entry.field);
  texts.notes = tk::ControlText(FieldSiteNotes);
  return texts;
}

void ShowTexts(const SiteTexts& texts) {
  for (const FieldEntry& entry : kFields) tk::SetControlText(entry.field, texts.*entry.text);
  tk::SetControlText(FieldSiteNotes, texts.notes);
}

// The same name for messages and for screen readers, which do not read a
// field's label beside it as its name.
void Named(tk::Control control, const std::string& name) {
  tk::SetControlName(control, name);
  tk::SetAccessibleName(control, name);
}

// The three buttons share the bottom line, at y = 400 - 35 = 365. The text also serves as the
// control's name.
void Button(tk::Control control, int x, const char* text) {
  if (tk::ButtonControl(control, x, kHeight - 35, 110, 25, text)) tk::SetControlName(control, text);
}

}  // namespace

void SitesWindow::Open() {
  if (tk::IsWindow(WindowSites)) {
    tk::ActivateWindow(WindowSites);
    return;
  }
  // Opened invisible, and activated only once the controls exist and Fill has run.
  const int flags = tk::WindowCentered | tk::WindowSystemMenu | tk::WindowMinimizeBox | tk::WindowInvisible;
  if (!tk::OpenWindow(WindowSites, 0, 0, kWidth, kHeight, kSitesTitle, flags)) return;
  // Above the main window and closed by Escape; beside it, or else over its
  // right edge, clear of the toolbar and, where it fits, of the list.
  tk::SetWindowOwner(WindowSites, WindowMain, PlaceOf(FrameObject).y, PlaceOf(ListSheets).y);
  const int listFlags = tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection;
  if (tk::ListControl(ListSites, 10, 10, 225, kHeight - 20, "Lieu", 200, listFlags))
    tk::SetControlName(ListSites, "Lieux");
  int y = 10;
  for (const FieldEntry& entry : kFields) {
    if (tk::TextControl(entry.label, kLabelX, y + 3, kFieldX - kLabelX - 5, 20, std::string(entry.title) + " :"))
      tk::SetControlName(entry.label, entry.title);
    if (tk::StringControl(entry.field, kFieldX, y, kFieldWidth, 24, "")) Named(entry.field, entry.title);
    // Seven rows of 30 from y = 10 leave y at 220 for the notes.
    y += kRow;
  }
  if (tk::TextControl(LabelSiteNotes, kLabelX, y + 3, kFieldX - kLabelX - 5, 20, std::string(kSiteNotesField) + " :"))
    tk::SetControlName(LabelSiteNotes, kSiteNotesField);
  // Takes the height left above the buttons: 400 - 50 - 220 = 130, so it ends at 350, 15 above
  // them.
  if (tk::EditorControl(FieldSiteNotes, kFieldX, y, kFieldWidth, kHeight - 50 - y, true))
    Named(FieldSiteNotes, kSiteNotesField);
  Button(ButtonSiteAdd, kLabelX, "Ajouter");
  Button(ButtonSiteSave, kLabelX + 120, "Enregistrer");
  Button(ButtonSiteDelete, kLabelX + 240, "Supprimer");
  // 0 stands for no site, so the window starts with no row selected and the fields ready for a new
  // one.
  Fill(0);
  tk::ActivateWindow(WindowSites);
}

void SitesWindow::Close() { tk::CloseWindow(WindowSites); }

// An event of the list that is neither a change nor a left click still counts as handled, because
// the control belongs to this window.
bool SitesWindow::HandleControl(const tk::Event& event) {
  const tk::Control control = event.control();
  if (control == ListSites) {
    if (event.type == tk::TypeChange || event.type == tk::TypeLeftClick) ShowSelected();
  } else if (control == ButtonSiteAdd) {
    Add();
  } else if (control == ButtonSiteSave) {
    Save();
  } else if (control == ButtonSiteDelete) {
    Delete();
  } else {
    return false;
  }
  return true;
}

// Rebuilds the list and selects the site with this id. If the sites can't be read, the list stays
// empty and the fields keep their texts.
void SitesWindow::Fill(std::int64_t selectId) {
  tk::ClearList(ListSites);
  const auto sites = store::SiteBook(store_).List();
  if (!sites.ok()) {
    Tell("Les lieux d'observation n'ont pas pu être lus : " + sites.status.message);
    return;
  }
  int selected = -1;
  for (const store::Site& site : sites.value) {
    const int row = tk::AddListRow(ListSites, -1, site.name);
    // A row that could not be added has no place to hold an id.
    if (row < 0) continue;
    tk::SetListRowData(ListSites, row, site.id);
    if (site.id == selectId) selected = row;
  }
  tk::SelectListRow(ListSites, selected);
  if (selected >= 0) {
    tk::ShowListRow(ListSites, selected);
    ShowSelected();
  } else {
    ClearFields();
  }
}

// Empties everything but the time zone, which starts as the system's.
void SitesWindow::ClearFields() {
  SiteTexts texts;
  texts.zone = sky::SystemZoneName();
  ShowTexts(texts);
}

void SitesWindow::ShowSelected() {
  const std::int64_t id = SelectedId();
  // Without a selected row the fields stay as they are, so text typed for a new site is not lost.
  if (id == 0) return;
  const auto sites = store::SiteBook(store_).List();
  for (const store::Site& site : sites.value) {
    if (site.id == id) ShowTexts(TextsOfSite(site));
  }
}

std::int64_t SitesWindow::SelectedId() const {
  const int row = tk::ListSelectedRow(ListSites);
  // Checked against the row count before the row's data is read. Returning 0 for no selection
  // relies on no stored site having that id.
  if (row < 0 || row >= tk::ListRowCount(ListSites)) return 0;
  return tk::ListRowData(ListSites, row);
}

void SitesWindow::Add() {
  store::SiteBook book(store_);
  const auto sites = book.List();
  const SiteReading reading = ReadSiteFields(TypedTexts(), 0, sites.value);
  // Returns before Fill, so the fields keep what was typed and can be corrected.
  if (!reading.site) return Tell(reading.refusal);
  const auto added = book.Add(*reading.site);
  if (!added.ok()) return Tell("Le lieu n'a pas pu être ajouté : " + added.status.message);
  // Counted before Fill, so the change shows in Version() even when reading the list again fails.
  ++version_;
  Fill(added.value);
}

void SitesWindow::Save() {
  const std::int64_t id = SelectedId();
  if (id == 0) return Tell(kChooseFirst);
  store::SiteBook book(store_);
  const auto sites = book.List();
  // Passing the selected id lets the site keep its own name and makes Update write to that site.
  const SiteReading reading = ReadSiteFields(TypedTexts(), id, sites.value);
  if (!reading.site) return Tell(reading.refusal);
  const store::StoreStatus saved = book.Update(*reading.site);
  if (!saved.ok()) return Tell("Le lieu n'a pas pu être enregistré : " + saved.message);
  ++version_;
  Fill(id);
}

void SitesWindow::Delete() {
  const std::int64_t id = SelectedId();
  if (id == 0) return Tell(kChooseFirst);
  // Taken from the list and not from the name field, whose text may have been edited since the
  // site was chosen.
  const std::string name = tk::ListCellText(ListSites, tk::ListSelectedRow(ListSites), 0);
  // No is the default: Return alone must not delete a site.
  const std::string question = "Voulez-vous vraiment supprimer le lieu « " + name + " » ?";
  if (tk::MessageRequester(kSitesTitle, question, tk::MessageYesNo | tk::MessageDefaultNo) != tk::AnswerYes) return;
  const store::StoreStatus deleted = store::SiteBook(store_).Delete(id);
  if (!deleted.ok()) return Tell("Le lieu n'a pas pu être supprimé : " + deleted.message);
  ++version_;
  // The deleted site can't be selected again, so the fields are cleared too.
  Fill(0);
}

void SitesWindow::Tell(const std::string& text) const { tk::MessageRequester(kSitesTitle, text, tk::MessageOk); }

}  // namespace ui
