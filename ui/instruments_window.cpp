// SPDX-License-Identifier: GPL-3.0-or-later
// The « Instruments » window; see instruments_window.h.
#include "ui/instruments_window.h"

#include <array>
#include <string>

#include "astro/optics.h"
#include "store/failure_text.h"
#include "toolkit/toolkit.h"
#include "toolkit/window_owner.h"
#include "ui/instruments_ids.h"
#include "ui/main_window_ids.h"
#include "ui/main_window_layout.h"

namespace ui {
namespace {

using namespace form;
using store::InstrumentKind;

// Shows one kind of instrument at a time and lets the user add, change or delete its records.
// ShowKind sets kind_, relabels the three shared value fields and calls FillList, which reads that
// kind from the store into its own vector and into the list. Choosing a row copies the record into
// the fields; the buttons read the fields through ReadInstrumentFields, write to the store, then
// refill the list from it. kind_ decides which vector, reading member and store call are used, so
// it must match the list shown.
constexpr int kWidth = 600;
constexpr int kHeight = 335;
// The name stands at 172 and the values at 202, 232 and 262; the buttons at 172 + 4 × 30 + 8 = 300
// end at 326, inside the height of 335. Another line needs a taller window.
constexpr int kFieldsTop = 172;
constexpr int kLineStep = 30;

constexpr std::array kKinds = {InstrumentKind::Telescope, InstrumentKind::Eyepiece, InstrumentKind::Lens,
                               InstrumentKind::Filter, InstrumentKind::FixedOptics};
// In the order of kKinds: a row of the category list is used as an index into both arrays.
constexpr std::array kKindTitles = {"Télescopes", "Oculaires", "Barlows et réducteurs", "Filtres",
                                    "Jumelles et œil nu"};

constexpr const char* kChooseFirst = "Choisissez d'abord l'instrument dans la liste.";
constexpr const char* kAskDelete = "Voulez-vous vraiment supprimer l'instrument « ";

std::string Number(double value) { return optics::FrenchNumber(value, 4, true); }

// What the list's second column says of each kind.
std::string Details(const store::Telescope& t) {
  // The comma belongs to the type, so a telescope without one starts straight with its aperture.
  return (t.type.empty() ? "" : t.type + ", ") + Number(t.apertureMm) + " mm, focale " + Number(t.focalMm) + " mm";
}
std::string Details(const store::Eyepiece& e) {
  // Only a zoom has a longest focal length; its presence chooses between a range and a single
  // figure.
  return (e.maxFocalMm ? "zoom " + Number(e.focalMm) + " à " + Number(*e.maxFocalMm) + " mm"
                       : "focale " + Number(e.focalMm) + " mm") +
         (e.apparentFieldDeg ? ", champ apparent " + Number(*e.apparentFieldDeg) + "°" : ", champ apparent inconnu");
}
std::string Details(const store::FixedOptics& o) {
  // A magnification of exactly 1 means the naked eye, the lowest value the field check accepts.
  return (o.magnification == 1 ? "œil nu, " : "jumelles " + Number(o.magnification) + "×, ") + Number(o.apertureMm) +
         " mm" + (o.trueFieldDeg ? ", champ réel " + Number(*o.trueFieldDeg) + "°" : "");
}
std::string Details(const store::Lens& l) {
  // A factor of 2 reads as a Barlow and 0.5 as a reducer; exactly 1 is neither and gets the
  // neutral word.
  const char* what = l.factor > 1 ? "Barlow " : l.factor < 1 ? "réducteur " : "facteur ";
  return what + Number(l.factor) + "×";
}
std::string Details(const store::Filter& f) { return f.type; }

void Tell(const std::string& text) { tk::MessageRequester(kInstrumentsTitle, text, tk::MessageOk); }

// A write refused by the store despite the field checks, or one the file refused.
void TellFailure(const store::InstrumentStatus& status) {
  // A refusal is about the values and is told without the store's text; otherwise the store's own
  // status explains the failure.
  if (status.refusal != store::InstrumentRefusal::None) {
    Tell("Les valeurs de l'instrument ne conviennent pas.");
    return;
  }
  Tell("L'instrument n'a pas été enregistré.\n\n" + store::FailureText(status.store));
}

// The same name for messages and for screen readers, which do not read a
// field's label beside it as its name.
void Named(tk::Control control, const std::string& name) {
  if (!tk::IsControl(control)) return;
  tk::SetControlName(control, name);
  tk::SetAccessibleName(control, name);
}

template <class T>
void AddRows(const std::vector<T>& instruments) {
  for (const T& instrument : instruments) {
    // The line break separates the two columns, name then details. The id goes with the row as its
    // data, which is how the other methods get from a row to its record.
    const int row = tk::AddListRow(ListInstruments, -1, instrument.name + "\n" + Details(instrument));
    if (row >= 0) tk::SetListRowData(ListInstruments, row, instrument.id);
  }
}

}  // namespace

void InstrumentsWindow::Open() {
  // A second opening leaves the kind, the selection and whatever is being typed as they are.
  if (tk::IsWindow(WindowInstruments)) {
    tk::ActivateWindow(WindowInstruments);
    return;
  }
  const int flags = tk::WindowCentered | tk::WindowSystemMenu | tk::WindowMinimizeBox | tk::WindowInvisible;
  if (!tk::OpenWindow(WindowInstruments, 0, 0, kWidth, kHeight, kInstrumentsTitle, flags)) return;
  // Above the main window and closed by Escape; beside it, or else over its
  // right edge, clear of the toolbar and, where it fits, of the list.
  tk::SetWindowOwner(WindowInstruments, WindowMain, PlaceOf(FrameObject).y, PlaceOf(ListSheets).y);

  tk::ListControl(ListInstrumentKinds, 10, 10, 170, 150, "Catégorie", 165, tk::ListFullRowSelect |
                                                                            tk::ListAlwaysShowSelection);
  Named(ListInstrumentKinds, "Catégorie");
  for (const char* title : kKindTitles) tk::AddListRow(ListInstrumentKinds, -1, title);
  tk::ListControl(ListInstruments, 190, 10, 400, 150, "Nom", 170,
                  tk::ListFullRowSelect | tk::ListAlwaysShowSelection | tk::ListGridLines);
  // The list comes with its name column; the details become column 1, filled by the second half of
  // each row's text.
  if (tk::IsControl(ListInstruments)) tk::AddListColumn(ListInstruments, 1, "Caractéristiques", 225);
  Named(ListInstruments, "Instruments");

  tk::TextControl(LabelInstrumentName, 190, kFieldsTop + 3, 150, 20, "Nom");
  tk::StringControl(FieldInstrumentName, 345, kFieldsTop, 245, 22, "");
  Named(FieldInstrumentName, "Nom");
  for (std::size_t i = 0; i < InstrumentValueFields.size(); ++i) {
    const int y = kFieldsTop + kLineStep * static_cast<int>(i + 1);
    // Labels and names stay empty here because they depend on the kind; ShowKind sets them.
    tk::TextControl(InstrumentValueLabels[i], 190, y + 3, 150, 20, "");
    tk::StringControl(InstrumentValueFields[i], 345, y, 245, 22, "");
  }
  const int buttonsTop = kFieldsTop + kLineStep * 4 + 8;
  tk::ButtonControl(ButtonInstrumentAdd, 190, buttonsTop, 125, 26, "Ajouter");
  Named(ButtonInstrumentAdd, "Ajouter");
  tk::ButtonControl(ButtonInstrumentSave, 327, buttonsTop, 125, 26, "Enregistrer");
  Named(ButtonInstrumentSave, "Enregistrer");
  tk::ButtonControl(ButtonInstrumentDelete, 465, buttonsTop, 125, 26, "Supprimer");
  Named(ButtonInstrumentDelete, "Supprimer");

  // Needs every control to exist, as it labels, hides and fills them. Running it before ShowWindow
  // keeps the blank labels from being seen.
  ShowKind(InstrumentKind::Telescope);
  tk::ShowWindow(WindowInstruments);
  tk::ActivateWindow(WindowInstruments);
}

void InstrumentsWindow::Close() { tk::CloseWindow(WindowInstruments); }

// True means the event was for this window and needs no other handler; with the window closed or
// another control's number, the answer is false.
bool InstrumentsWindow::HandleControl(const tk::Event& event) {
  if (!tk::IsWindow(WindowInstruments)) return false;
  switch (event.control().id) {
    case ListInstrumentKinds.id: {
      const int row = tk::ListSelectedRow(ListInstrumentKinds);
      // Choosing the current category again does nothing: ShowKind would empty the fields and lose
      // what was typed.
      if (row >= 0 && row < static_cast<int>(kKinds.size()) && kKinds[static_cast<std::size_t>(row)] != kind_)
        ShowKind(kKinds[static_cast<std::size_t>(row)]);
      return true;
    }
    case ListInstruments.id:
      ShowInstrument(tk::ListSelectedRow(ListInstruments));
      return true;
    case ButtonInstrumentAdd.id: Add(); return true;
    case ButtonInstrumentSave.id: Save(); return true;
    case ButtonInstrumentDelete.id: Delete(); return true;
    default: return false;
  }
}

// kind_ is set before the row is selected, so a selection event caused by that finds the kind
// unchanged and does not come back here.
void InstrumentsWindow::ShowKind(InstrumentKind kind) {
  kind_ = kind;
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i] == kind) tk::SelectListRow(ListInstrumentKinds, static_cast<int>(i));
  const auto shapes = InstrumentFieldsOf(kind);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    // A lens uses only the first slot, so its other two labels and fields are hidden; a later kind
    // that needs them shows them again.
    const bool used = shapes[i].label != nullptr;
    tk::SetControlText(InstrumentValueLabels[i], used ? shapes[i].label : "");
    // Named after the label it stands beside, so that a test finds « Focale (mm) ».
    Named(InstrumentValueFields[i], used ? shapes[i].label : "");
    tk::HideControl(InstrumentValueLabels[i], !used);
    tk::HideControl(InstrumentValueFields[i], !used);
  }
  // The fields are shared between kinds, so a value left from the previous one would be read under
  // a new label.
  ClearFields();
  FillList();
}

// Rereads only the current kind. The other vectors may be out of date, which does no harm because
// ShowKind calls this before they are used again.
void InstrumentsWindow::FillList() {
  tk::ClearList(ListInstruments);
  store::InstrumentBook book = store_.Instruments();
  store::StoreStatus status;
  // Each book call returns its own result type, hence the generic lambda. It keeps the status for
  // the message after the switch and moves the records into the vector that ShowInstrument
  // searches later.
  const auto take = [&status](auto result, auto& into) {
    status = result.status;
    into = std::move(result.value);
  };
  switch (kind_) {
    case InstrumentKind::Telescope: take(book.Telescopes(), telescopes_); AddRows(telescopes_); break;
    case InstrumentKind::Eyepiece: take(book.Eyepieces(), eyepieces_); AddRows(eyepieces_); break;
    case InstrumentKind::Lens: take(book.Lenses(), lenses_); AddRows(lenses_); break;
    case InstrumentKind::Filter: take(book.Filters(), filters_); AddRows(filters_); break;
    case InstrumentKind::FixedOptics: take(book.FixedOpticsList(), fixedOptics_); AddRows(fixedOptics_); break;
  }
  if (!status.ok()) Tell("Les instruments n'ont pas pu être lus.\n\n" + store::FailureText(status));
}

void InstrumentsWindow::ShowInstrument(int row) {
  // With no row selected the fields keep their contents, so a lost selection does not wipe what
  // was typed.
  if (row < 0 || row >= tk::ListRowCount(ListInstruments)) return;
  // Found by id, not by place: the list may have been sorted by a column.
  const std::int64_t id = tk::ListRowData(ListInstruments, row);
  InstrumentTexts texts;
  // The record's type picks the matching TextsOf. An id that is not found leaves the texts empty,
  // which clears the fields.
  const auto find = [id, &texts](const auto& instruments) {
    for (const auto& instrument : instruments)
      if (instrument.id == id) texts = TextsOf(instrument);
  };
  switch (kind_) {
    case InstrumentKind::Telescope: find(telescopes_); break;
    case InstrumentKind::Eyepiece: find(eyepieces_); break;
    case InstrumentKind::Lens: find(lenses_); break;
    case InstrumentKind::Filter: find(filters_); break;
    case InstrumentKind::FixedOptics: find(fixedOptics_); break;
  }
  tk::SetControlText(FieldInstrumentName, texts.name);
  for (std::size_t i = 0; i < InstrumentValueFields.size(); ++i)
    tk::SetControlText(InstrumentValueFields[i], texts.values[i]);
}

// Takes the texts raw; trimming and checking belong to ReadInstrumentFields, so a refusal can
// quote what was typed.
InstrumentTexts InstrumentsWindow::TypedTexts() const {
  InstrumentTexts texts;
  texts.name = tk::ControlText(FieldInstrumentName);
  for (std::size_t i = 0; i < InstrumentValueFields.size(); ++i)
    texts.values[i] = tk::ControlText(InstrumentValueFields[i]);
  return texts;
}

void InstrumentsWindow::ClearFields() {
  tk::SetControlText(FieldInstrumentName, "");
  for (const tk::Control field : InstrumentValueFields) tk::SetControlText(field, "");
}

// Rows can change place after a refill or a sort, so a record is found again by its id; -1 when it
// is not listed.
int InstrumentsWindow::RowOf(std::int64_t id) const {
  for (int row = 0; row < tk::ListRowCount(ListInstruments); ++row)
    if (tk::ListRowData(ListInstruments, row) == id) return row;
  return -1;
}

// Makes a new record whatever row is selected: choosing an instrument, changing a field and adding
// leaves the first one as it was. A refusal or failure returns before the refill, keeping the
// typed texts for correction.
void InstrumentsWindow::Add() {
  InstrumentReading reading = ReadInstrumentFields(kind_, TypedTexts());
  if (!reading.ok()) {
    Tell(reading.refusal);
    return;
  }
  store::InstrumentBook book = store_.Instruments();
  std::int64_t id = 0;
  store::InstrumentStatus status;
  switch (kind_) {
    case InstrumentKind::Telescope: status = book.Add(reading.telescope, &id); break;
    case InstrumentKind::Eyepiece: status = book.Add(reading.eyepiece, &id); break;
    case InstrumentKind::Lens: status = book.Add(reading.lens, &id); break;
    case InstrumentKind::Filter: status = book.Add(reading.filter, &id); break;
    case InstrumentKind::FixedOptics: status = book.Add(reading.fixedOptics, &id); break;
  }
  if (!status.ok()) {
    TellFailure(status);
    return;
  }
  // The new record has no row until the list is refilled; the id given back by the store then
  // finds it.
  FillList();
  const int row = RowOf(id);
  tk::SelectListRow(ListInstruments, row);
  tk::ShowListRow(ListInstruments, row);
}

// Overwrites the selected record with all the fields, so a row must be selected to say which one.
void InstrumentsWindow::Save() {
  const int row = tk::ListSelectedRow(ListInstruments);
  if (row < 0 || row >= tk::ListRowCount(ListInstruments)) {
    Tell(kChooseFirst);
    return;
  }
  // Read before the refill, which empties the list and its row data.
  const std::int64_t id = tk::ListRowData(ListInstruments, row);
  InstrumentReading reading = ReadInstrumentFields(kind_, TypedTexts());
  if (!reading.ok()) {
    Tell(reading.refusal);
    return;
  }
  store::InstrumentBook book = store_.Instruments();
  store::InstrumentStatus status;
  // The reading comes with id 0, so each case puts in the row's id before the update.
  switch (kind_) {
    case InstrumentKind::Telescope: reading.telescope.id = id; status = book.Update(reading.telescope); break;
    case InstrumentKind::Eyepiece: reading.eyepiece.id = id; status = book.Update(reading.eyepiece); break;
    case InstrumentKind::Lens: reading.lens.id = id; status = book.Update(reading.lens); break;
    case InstrumentKind::Filter: reading.filter.id = id; status = book.Update(reading.filter); break;
    case InstrumentKind::FixedOptics:
      reading.fixedOptics.id = id;
      status = book.Update(reading.fixedOptics);
      break;
  }
  if (!status.ok()) {
    TellFailure(status);
    return;
  }
  FillList();
  // Refilling dropped the selection, and a changed name may have moved the row.
  tk::SelectListRow(ListInstruments, RowOf(id));
}

void InstrumentsWindow::Delete() {
  const int row = tk::ListSelectedRow(ListInstruments);
  if (row < 0 || row >= tk::ListRowCount(ListInstruments)) {
    Tell(kChooseFirst);
    return;
  }
  // Quotes the name from the list, not from the name field, which may have been edited since the
  // row was chosen.
  const std::string question = kAskDelete + tk::ListCellText(ListInstruments, row, 0) + " » ?";
  // No is the default: Return alone must not delete an instrument.
  if (tk::MessageRequester(kInstrumentsTitle, question, tk::MessageYesNo | tk::MessageDefaultNo) != tk::AnswerYes)
    return;
  // The id is paired with kind_ to tell the store which kind of record to delete.
  const store::StoreStatus status = store_.Instruments().Delete(kind_, tk::ListRowData(ListInstruments, row));
  if (!status.ok()) {
    Tell("L'instrument n'a pas été supprimé.\n\n" + store::FailureText(status));
    return;
  }
  // Without this the deleted instrument's values would stay in the fields with no row behind them.
  ClearFields();
  FillList();
}

}  // namespace ui
