// SPDX-License-Identifier: GPL-3.0-or-later
// The « Programmes d'observation » window, opened by Ctrl+G and the list's
// context menu: the Messier or Caldwell objects with what the sheets say of
// each (observed, first date, number of sheets), filtered and sorted, the
// progress line, the CSV export and the printed checklist. It reads the
// sheets again after this program's writes and, on the outside timer, after
// another program's.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "astro/catalogue.h"
#include "store/sheet_store.h"
#include "toolkit/events.h"
#include "ui/programme_tally.h"
#include "ui/programmes_ids.h"

namespace ui {

constexpr const char* kProgrammesTitle = "Programmes d'observation";
constexpr const char* kProgrammesMenuItem = "Programmes d'observation…";

class ProgrammesWindow {
 public:
  ProgrammesWindow(store::SheetStore& store, const astro::Catalogue& catalogue)
      : store_(store), tally_(catalogue) {}
  ProgrammesWindow(const ProgrammesWindow&) = delete;
  ProgrammesWindow& operator=(const ProgrammesWindow&) = delete;

  // Opens it over the sheets as stored now, or brings the open one to the front.
  void Open();
  void Close();
  // Reads the sheets again when this program has written the file since,
  // or, with outside, when another program has; nothing while closed.
  void Follow(bool outside);
  // Runs what a control of the window reports; false for other controls.
  // A double click on an observed object sets sheetToLoad to its first sheet.
  bool HandleControl(const tk::Event& event, std::int64_t& sheetToLoad);

  // Every sheet read into the tally (what Open and Follow run).
  store::StoreStatus ReadSheets();
  const ProgrammeTally& Tally() const { return tally_; }

 private:
  void Show();
  void ShowChoices();
  void ExportCsv();
  void Print();

  store::SheetStore& store_;
  ProgrammeTally tally_;
  Programme programme_ = Programme::Messier;
  ProgrammeFilter filter_ = ProgrammeFilter::All;
  ProgrammeOrder order_ = ProgrammeOrder::Number;
  std::vector<ProgrammeRow> shown_;  // the list's rows, in its order
  // The file as the tally shows it: this connection's writes, others'.
  std::int64_t ownChanges_ = -1;
  std::optional<std::int64_t> outsideVersion_;
};

}  // namespace ui
