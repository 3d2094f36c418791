// SPDX-License-Identifier: GPL-3.0-or-later
// The form's completions and the recognised object; see form_completion.h.
#include "ui/form_completion.h"

#include <algorithm>

#include "astro/object_summary.h"
#include "store/instruments.h"
#include "store/sites.h"
#include "store/text_fold.h"
#include "toolkit/completion.h"
#include "toolkit/controls.h"
#include "toolkit/proposed_text.h"
#include "ui/main_window_ids.h"
#include "ui/object_entry.h"

namespace ui {
namespace {

constexpr std::size_t kRows = tk::kCompletionRows;

std::vector<tk::CompletionRow> NameRows(const std::vector<std::string>& names, const std::string& typed) {
  std::vector<tk::CompletionRow> rows;
  for (std::string& name : NamesContaining(names, typed, kRows)) rows.push_back({{name}, name});
  return rows;
}

// Typing never waits for a file another program holds locked: the names are
// read at once or not at all, and a file that cannot be read offers nothing
// (the sites' and instruments' windows say why).
template <typename Read>
std::vector<std::string> NamesReadAtOnce(store::SheetStore& store, Read read) {
  std::vector<std::string> names;
  if (!store.IsOpen() || store.Waiting()) return names;
  store.BeginWaitSpan(0);
  for (auto& item : read().value) names.push_back(std::move(item.name));
  store.EndWaitSpan();
  return names;
}

std::vector<std::string> SiteNames(store::SheetStore& store) {
  return NamesReadAtOnce(store, [&store] { return store::SiteBook(store).List(); });
}

std::vector<std::string> TelescopeNames(store::SheetStore& store) {
  return NamesReadAtOnce(store, [&store] { return store.Instruments().Telescopes(); });
}

}  // namespace

std::vector<std::string> NamesContaining(const std::vector<std::string>& names, std::string_view typed,
                                         std::size_t limit) {
  std::vector<std::string> found;
  const std::string key = store::FoldText(typed);
  for (const std::string& name : names) {
    if (found.size() >= limit) break;
    if (store::FoldText(name).find(key) == std::string::npos) continue;
    if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
  }
  return found;
}

void FormCompletion::Attach() {
  plainTooltip_ = tk::ControlTooltip(form::FieldName);
  tk::Completion name;
  name.rows = [this](const std::string& typed) {
    std::vector<tk::CompletionRow> rows;
    for (const astro::CatalogueObject* object : catalogue_.Complete(typed, kRows))
      rows.push_back({ObjectColumns(*object), ChosenName(*object, typed)});
    return rows;
  };
  name.chosen = [this](const tk::CompletionRow&) { NameSettled(); };
  name.left = [this] { NameSettled(); };
  tk::SetCompletion(form::FieldName, std::move(name));

  tk::Completion place;
  place.rows = [this](const std::string& typed) { return NameRows(SiteNames(store_), typed); };
  tk::SetCompletion(form::FieldPlace, std::move(place));

  tk::Completion instruments;
  instruments.rows = [this](const std::string& typed) { return NameRows(TelescopeNames(store_), typed); };
  tk::SetCompletion(form::FieldInstruments, std::move(instruments));
}

const astro::CatalogueObject* FormCompletion::NamedObject() const {
  const std::string name = tk::ControlText(form::FieldName);
  // An empty name asks nothing: the catalogue is read at its first lookup.
  return name.empty() ? nullptr : catalogue_.Find(name);
}

void FormCompletion::ShowNameAccount() {
  const astro::CatalogueObject* object = NamedObject();
  if (object == nullptr) {
    tk::SetControlTooltip(form::FieldName, plainTooltip_);
    return;
  }
  std::string account;
  for (const std::string& line : astro::ObjectSummary(*object)) account += (account.empty() ? "" : "\n") + line;
  tk::SetControlTooltip(form::FieldName, account);
}

// Only empty fields are filled: what the user wrote there stays. The texts
// are the form's like typed ones, so the unsaved-edits check counts them;
// being guesses, they are proposed: the user who enters the field to write
// his own types over them rather than after them.
void FormCompletion::NameSettled() {
  ShowNameAccount();
  const astro::CatalogueObject* object = NamedObject();
  if (object == nullptr) return;
  if (tk::ControlText(form::FieldOtherName).empty())
    tk::SetProposedText(form::FieldOtherName, OtherNameFor(*object, tk::ControlText(form::FieldName)));
  if (tk::ControlText(form::FieldType).empty()) tk::SetProposedText(form::FieldType, std::string(object->typeName));
}

}  // namespace ui
