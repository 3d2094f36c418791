// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/main_window_context.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "store/line_breaks.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

// What the next sheet of a session shares with the one before.
constexpr std::array kCarriedFields = {store::SheetField::Place, store::SheetField::Atmosphere,
                                       store::SheetField::Instruments, store::SheetField::Equipment};

// Must keep the order of form::SheetFields: EmptyFields returns positions in that array and
// SheetFieldLabel looks them up here, so 5 gives "Lieu".
constexpr std::array<const char*, store::kSheetFieldCount> kFieldLabels = {
    "Nom", "Autre nom", "Type", "Date", "Heure", "Lieu", "Informations complémentaires",
    "Conditions atmosphériques", "Instrument(s)", "Équipement(s)", "Détails de l'observation",
};

}  // namespace

void ClearForm(MainWindowContext& window, bool resetDate) {
  using namespace form;
  for (const tk::Control field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
  if (resetDate) {
    std::int64_t date = 0;
    // A start-up text that does not match kDateMask leaves the date field as it is, instead of
    // writing the initial 0.
    if (tk::ParseDate(kDateMask, window.session.StartDateText(), date)) tk::SetDate(FieldDate, date);
  }
  for (const tk::Control field : {FieldTime, FieldPlace, FieldExtraInfo, FieldAtmosphere, FieldInstruments,
                          FieldEquipment, FieldDetails})
    tk::SetControlText(field, "");
  tk::SetControlImage(ImagePhoto, ImgNoPhoto);
  window.sheets.ClearPhoto();
  tk::SelectListRow(ListSheets, -1);
  window.sheets.SetLastLoadedRow(-1);
  // Has to follow the emptying of the name field, which it reads back: with no name there, the
  // tooltip returns to its plain text instead of describing the previous object.
  window.completion.ShowNameAccount();
  window.edits.FormEmptied();
}

void WriteMomentNow() {
  const std::int64_t now = tk::Now();
  // Only year, month and day go into the date; the time of day from the same reading is written
  // separately as text.
  tk::SetDate(form::FieldDate, tk::MakeDate(tk::DateYear(now), tk::DateMonth(now), tk::DateDay(now)));
  tk::SetControlText(form::FieldTime, tk::FormatDate(kTimeMask, now));
}

void StartSheetOfSameSession(MainWindowContext& window) {
  using namespace form;
  // Right after « Enregistrer » the form is empty: the session's setting is
  // that of the sheet just stored, not of the emptied form.
  if (const std::optional<store::SheetTexts>& last = window.sheets.LastSheetTexts()) {
    for (const store::SheetField field : kCarriedFields) {
      const std::string& text = (*last)[store::IndexOf(field)];
      // Multi-line texts are converted from their stored form before they reach a control;
      // single-line ones go in unchanged.
      tk::SetControlText(FieldControl(field), store::IsMultiLine(field) ? store::FromStoredText(text) : text);
    }
  }
  // These five, the four carried fields and the date and time written next make up all eleven. A
  // field added to the form needs a place in one of these groups, or it would silently keep the
  // last object's text.
  for (const tk::Control field : {FieldName, FieldOtherName, FieldType, FieldExtraInfo, FieldDetails})
    tk::SetControlText(field, "");
  WriteMomentNow();
  tk::SetControlImage(ImagePhoto, ImgNoPhoto);
  window.sheets.ClearPhoto();
  tk::SelectListRow(ListSheets, -1);
  window.sheets.SetLastLoadedRow(-1);
  window.completion.ShowNameAccount();
  // Reported as carried over rather than emptied, since four fields may still hold text.
  window.edits.FormCarriedOver();
  tk::SetActiveControl(FieldName);
}

std::vector<int> EmptyFields() {
  std::vector<int> empty;
  for (std::size_t i = 0; i < form::SheetFields.size(); ++i)
    if (tk::ControlText(form::SheetFields[i]).empty()) empty.push_back(static_cast<int>(i));
  return empty;
}

const char* SheetFieldLabel(int index) {
  // An index outside the table, negative included, gives an empty label instead of a read past the
  // array.
  return index >= 0 && static_cast<std::size_t>(index) < kFieldLabels.size() ? kFieldLabels[static_cast<std::size_t>(index)]
                                                                          : "";
}

// Expects at least one index. A single one gets the singular sentence; anything else goes to the
// plural.
std::string EmptyFieldsMessage(const std::vector<int>& indexes) {
  constexpr const char* kAdvice = " Si un champ doit rester sans informations, ajoutez simplement un tiret (-).";
  if (indexes.size() == 1) return std::string("Le champ « ") + SheetFieldLabel(indexes[0]) + " » n'est pas renseigné." + kAdvice;
  std::string names;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    // The last name is joined with " et " and the earlier ones with commas: indexes 0, 3 and 5
    // give « Nom », « Date » et « Lieu ».
    if (i > 0) names += i + 1 == indexes.size() ? " et " : ", ";
    names += std::string("« ") + SheetFieldLabel(indexes[i]) + " »";
  }
  return "Les champs " + names + " ne sont pas renseignés." + kAdvice;
}

}  // namespace ui
