// SPDX-License-Identifier: GPL-3.0-or-later
// The « Programmes d'observation » window; see programmes_window.h.
#include "ui/programmes_window.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "paper/checklist.h"
#include "store/sheet.h"
#include "toolkit/choice_button.h"
#include "toolkit/toolkit.h"
#include "ui/information_box.h"

namespace ui {
namespace {

using namespace form;

// Runs a window that lists one programme's objects beside what the stored sheets say of them.
// ReadSheets refills the tally from the store; Show then derives the rows from the tally under the
// programme, filter and order in force. Each choice button changes one of those three members and
// runs Show again, without a new read. Follow repeats the read when the store's change marks
// differ from those noted at the last one. The export obeys the same three choices, the printed
// checklist only the programme.
constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr int kButtonHeight = 25;

constexpr const char* kExportTitle = "Exporter le programme en CSV";
constexpr const char* kCsvPatterns = "Fichier CSV (*.csv)|*.csv";

struct Column {
  const char* title;
  int width;
};
// The order must match the cells built in Joined, which are placed by position alone. The widths
// add up to 860, which leaves 20 of the list's 880 (kWidth - 20).
constexpr Column kColumns[] = {{"N°", 60},           {"Désignation", 90},    {"Nom", 220},
                               {"Type", 150},        {"Constellation", 90},  {"Observé", 60},
                               {"Première observation", 130}, {"Fiches", 60}};

// The name goes into both the suggested CSV file name and the checklist's title.
const char* ProgrammeName(Programme programme) { return programme == Programme::Messier ? "Messier" : "Caldwell"; }

void Button(tk::Control control, int x, int y, int width, const char* text) {
  if (tk::ButtonControl(control, x, y, width, kButtonHeight, text)) tk::SetControlName(control, text);
}

// Builds one list row, its cells in the order of kColumns. A row without a catalogue object keeps
// its number and leaves the four object cells empty; an unobserved one shows an empty count rather
// than 0.
std::string Joined(Programme programme, const ProgrammeRow& row) {
  const astro::CatalogueObject* o = row.object;
  const std::string cells[] = {ProgrammeNumberText(programme, row.number),
                               o != nullptr ? o->designation : std::string(),
                               o != nullptr ? ObjectNameText(*o) : std::string(),
                               o != nullptr ? std::string(o->typeName) : std::string(),
                               o != nullptr ? o->constellation : std::string(),
                               row.Observed() ? "✔" : "",
                               row.firstDate,
                               row.Observed() ? std::to_string(row.sheets) : std::string()};
  // The toolkit splits a row at line feeds into its columns.
  std::string joined;
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    if (i > 0) joined.push_back('\n');
    // A break inside a cell would push the cells after it one column to the right, so each becomes
    // a space. Eight cells thus always give exactly seven line feeds.
    for (const char c : cells[i]) joined.push_back(c == '\n' || c == '\r' ? ' ' : c);
  }
  return joined;
}

// Builds a checklist line from number, designation, name, constellation in brackets and first
// date, in that order. An empty name or constellation is left out with its separator, and a row
// without an object gives its number alone.
std::string LineText(Programme programme, const ProgrammeRow& row) {
  std::string text = ProgrammeNumberText(programme, row.number);
  if (row.object == nullptr) return text;
  text += " – " + row.object->designation;
  const std::string name = ObjectNameText(*row.object);
  if (!name.empty()) text += " – " + name;
  if (!row.object->constellation.empty()) text += " (" + row.object->constellation + ")";
  if (row.Observed()) text += " – " + row.firstDate;
  return text;
}

}  // namespace

void ProgrammesWindow::Open() {
  if (tk::IsWindow(WindowProgrammes)) {
    tk::ActivateWindow(WindowProgrammes);
    return;
  }
  // Created invisible and activated only at the end, so the window is not seen while its controls
  // and rows are still being added.
  const int flags = tk::WindowCentered | tk::WindowSystemMenu | tk::WindowMinimizeBox | tk::WindowInvisible;
  if (!tk::OpenWindow(WindowProgrammes, 0, 0, kWidth, kHeight, kProgrammesTitle, flags)) return;
  Button(ButtonProgrammeMessier, 10, 10, 100, "Messier");
  Button(ButtonProgrammeCaldwell, 115, 10, 100, "Caldwell");
  Button(ButtonProgrammeAll, 260, 10, 100, "tous");
  Button(ButtonProgrammeObserved, 365, 10, 100, "observés");
  Button(ButtonProgrammeToObserve, 470, 10, 100, "à observer");
  if (tk::TextControl(LabelProgrammeOrder, 10, 47, 80, 20, "Trier par :"))
    tk::SetControlName(LabelProgrammeOrder, "Trier par");
  Button(ButtonProgrammeByNumber, 95, 42, 100, "numéro");
  Button(ButtonProgrammeByConstellation, 200, 42, 110, "constellation");
  Button(ButtonProgrammeByType, 315, 42, 100, "type");
  Button(ButtonProgrammeExportCsv, kWidth - 290, 42, 150, "Exporter en CSV…");
  Button(ButtonProgrammePrint, kWidth - 130, 42, 120, "Imprimer…");
  const int listFlags = tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection;
  // The first column comes with the list itself, which is why the loop below starts at 1. The list
  // runs from 75 to 560 (75 + 600 - 115), and the progress line starts below it at 568.
  if (tk::ListControl(ListProgrammeObjects, 10, 75, kWidth - 20, kHeight - 115, kColumns[0].title, kColumns[0].width,
                      listFlags)) {
    for (std::size_t i = 1; i < std::size(kColumns); ++i)
      tk::AddListColumn(ListProgrammeObjects, static_cast<int>(i), kColumns[i].title, kColumns[i].width);
    tk::SetControlName(ListProgrammeObjects, "Objets du programme");
  }
  if (tk::TextControl(LabelProgrammeProgress, 10, kHeight - 32, kWidth - 20, 22, ""))
    tk::SetControlName(LabelProgrammeProgress, "Progression");
  const store::StoreStatus read = ReadSheets();
  // A failed read is told, yet the window still opens on what the tally holds.
  if (!read.ok()) Tell("Les fiches n'ont pas pu être lues : " + read.message);
  Show();
  tk::ActivateWindow(WindowProgrammes);
}

// The programme, filter and order stay in their members, so the next Open starts from the same
// choices but reads the sheets anew.
void ProgrammesWindow::Close() { tk::CloseWindow(WindowProgrammes); }

// Refills the tally and notes the marks Follow compares; the list itself is untouched until the
// caller runs Show.
store::StoreStatus ProgrammesWindow::ReadSheets() {
  // Taken before the read: a write landing during it is caught next time.
  ownChanges_ = store_.OwnChanges();
  const store::StoreResult<std::int64_t> version = store_.OutsideVersion();
  // Emptied first, so that a version that cannot be read leaves no old mark behind. An empty
  // optional differs from every number, so the next version Follow can read counts as a change.
  outsideVersion_.reset();
  if (version.ok()) outsideVersion_ = version.value;
  // Without this, each new read would add the same sheets to the tally again.
  tally_.ClearSheets();
  const store::StoreStatus read = store_.ForEachNameAndDate(
      [this](std::int64_t id, std::string_view name, std::string_view otherName, std::string_view date) {
        tally_.AddSheet(id, name, otherName, date);
      });
  // A failed read is tried again at the next look.
  if (!read.ok()) ownChanges_ = -1;
  return read;
}

void ProgrammesWindow::Follow(bool outside) {
  if (!tk::IsWindow(WindowProgrammes) || !store_.IsOpen() || store_.Waiting()) return;
  // This program's own counter is compared first; the outside version is asked for only when that
  // counter has not moved and the caller wants outside writes looked for.
  bool changed = store_.OwnChanges() != ownChanges_;
  if (!changed && outside) {
    const store::StoreResult<std::int64_t> version = store_.OutsideVersion();
    changed = version.ok() && version.value != outsideVersion_;
  }
  if (!changed) return;
  // Told once at opening; a later failure keeps the rows shown and is
  // tried again.
  if (ReadSheets().ok()) Show();
}

// The choices in force show pressed in, not disabled: a disabled button reads
// as one that cannot be used, and at night its text is as bright as any other.
void ProgrammesWindow::ShowChoices() {
  // Each button compares one member with its own value, so two buttons of the same group are never
  // pressed together.
  tk::SetButtonPressed(ButtonProgrammeMessier, programme_ == Programme::Messier);
  tk::SetButtonPressed(ButtonProgrammeCaldwell, programme_ == Programme::Caldwell);
  tk::SetButtonPressed(ButtonProgrammeAll, filter_ == ProgrammeFilter::All);
  tk::SetButtonPressed(ButtonProgrammeObserved, filter_ == ProgrammeFilter::Observed);
  tk::SetButtonPressed(ButtonProgrammeToObserve, filter_ == ProgrammeFilter::ToObserve);
  tk::SetButtonPressed(ButtonProgrammeByNumber, order_ == ProgrammeOrder::Number);
  tk::SetButtonPressed(ButtonProgrammeByConstellation, order_ == ProgrammeOrder::Constellation);
  tk::SetButtonPressed(ButtonProgrammeByType, order_ == ProgrammeOrder::Type);
}

void ProgrammesWindow::Show() {
  if (!tk::IsWindow(WindowProgrammes)) return;
  ShowChoices();
  // The selected object stays selected across a refresh.
  const int selected = tk::ListSelectedRow(ListProgrammeObjects);
  // Must be read before the list is cleared. The programme number is kept rather than the row,
  // since a filter or order moves rows: if number 31 goes from row 30 to row 4, the match on 31
  // selects row 4.
  const int keptNumber = selected >= 0 ? static_cast<int>(tk::ListRowData(ListProgrammeObjects, selected)) : 0;
  tk::ClearList(ListProgrammeObjects);
  shown_ = tally_.Rows(programme_, filter_, order_);
  int select = -1;
  for (const ProgrammeRow& row : shown_) {
    const int added = tk::AddListRow(ListProgrammeObjects, -1, Joined(programme_, row));
    if (added < 0) continue;
    tk::SetListRowData(ListProgrammeObjects, added, row.number);
    if (row.number == keptNumber) select = added;
  }
  // Stays -1 when nothing was selected or the filter now leaves the object out; no row is selected
  // then.
  if (select >= 0) tk::SelectListRow(ListProgrammeObjects, select);
  // Counted over the whole programme, so the progress does not change with the filter.
  tk::SetControlText(LabelProgrammeProgress,
                     ProgressText(tally_.ObservedCount(programme_), tally_.Size(programme_)));
}

// Returns true for every control of this window that it knows, even when the event leads to
// nothing, such as a single click in the list. sheetToLoad is written only on a double click, so
// the caller must set it beforehand.
bool ProgrammesWindow::HandleControl(const tk::Event& event, std::int64_t& sheetToLoad) {
  const tk::Control control = event.control();
  // Takes the member by reference, so one lambda serves the programme, the filter and the order;
  // Show then rebuilds the rows and the pressed buttons.
  const auto choose = [this](auto& member, auto value) {
    member = value;
    Show();
  };
  if (control == ListProgrammeObjects) {
    if (event.type == tk::TypeLeftDoubleClick) {
      const int row = tk::ListSelectedRow(ListProgrammeObjects);
      // Checks both ends before indexing shown_, as the selected row is negative when there is
      // none.
      if (row >= 0 && static_cast<std::size_t>(row) < shown_.size())
        sheetToLoad = shown_[static_cast<std::size_t>(row)].firstSheet;
    }
  } else if (control == ButtonProgrammeMessier) {
    choose(programme_, Programme::Messier);
  } else if (control == ButtonProgrammeCaldwell) {
    choose(programme_, Programme::Caldwell);
  } else if (control == ButtonProgrammeAll) {
    choose(filter_, ProgrammeFilter::All);
  } else if (control == ButtonProgrammeObserved) {
    choose(filter_, ProgrammeFilter::Observed);
  } else if (control == ButtonProgrammeToObserve) {
    choose(filter_, ProgrammeFilter::ToObserve);
  } else if (control == ButtonProgrammeByNumber) {
    choose(order_, ProgrammeOrder::Number);
  } else if (control == ButtonProgrammeByConstellation) {
    choose(order_, ProgrammeOrder::Constellation);
  } else if (control == ButtonProgrammeByType) {
    choose(order_, ProgrammeOrder::Type);
  } else if (control == ButtonProgrammeExportCsv) {
    ExportCsv();
  } else if (control == ButtonProgrammePrint) {
    Print();
  } else {
    return false;
  }
  return true;
}

void ProgrammesWindow::ExportCsv() {
  // For the Messier programme this suggests Programme-Messier.csv in the current directory.
  const std::string suggested = tk::CurrentDirectory() + "/Programme-" + ProgrammeName(programme_) + ".csv";
  const std::string path = tk::SaveFileRequester(kExportTitle, suggested, kCsvPatterns, 0);
  // An empty path means no file was chosen, so nothing is written or said.
  if (path.empty()) return;
  // The requester has already asked before replacing a file.
  const common::FileStatus written =
      common::ReplaceFile(path, ProgrammeCsv(programme_, tally_.Rows(programme_, filter_, order_)));
  if (!written.ok()) Tell("Le programme n'a pas pu être exporté dans " + path + " (" + written.reason + ").");
}

// Fills the checklist completely before printing, because the drawing callback only holds a
// reference to it.
void ProgrammesWindow::Print() {
  paper::Checklist list{std::string("Programme ") + ProgrammeName(programme_),
                        ProgressText(tally_.ObservedCount(programme_), tally_.Size(programme_)),
                        {}};
  // The whole programme in number order, whatever the window shows.
  for (const ProgrammeRow& row : tally_.Rows(programme_, ProgrammeFilter::All, ProgrammeOrder::Number))
    list.lines.push_back({LineText(programme_, row), row.Observed()});
  const tk::PrintResult result = tk::PrintDocument(
      {list.title, "Orvenne"}, [&list](tk::Document& doc) { paper::DrawChecklist(doc, list); });
  // Only an outright failure is told; other results end without a word.
  if (result == tk::PrintResult::Failed) Tell("L'impression du programme a échoué.");
}

}  // namespace ui
