/*
 * Resets the entry form and finds the first field left without text. The index from
 * FirstEmptyField is a position in form::SheetFields, and SheetFieldLabel turns it into a name for
 * EmptyFieldMessage.
 */
#include "app/form.h"

#include <array>
#include <cstdint>

#include "app/session.h"
#include "store/form/form_controls.h"
#include "store/form/store.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

// Must stay in the order of form::SheetFields, or the message would name the wrong field.
constexpr std::array<const char*, store::kSheetFieldCount> kFieldLabels = {
    "Nom", "Autre nom", "Type", "Date", "Heure", "Lieu", "Informations complémentaires",
    "Conditions atmosphériques", "Instrument(s)", "Équipement(s)", "Détails de l'observation",
};

}  // namespace

void ClearForm(bool resetDate) {
  using namespace form;
  for (const int field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
  if (resetDate) {
    std::int64_t date = 0;
    // If the start-up date does not parse, the field keeps the date it shows.
    if (tk::ParseDate(kDateMask, StartDateText(), date)) tk::SetControlState(FieldDate, date);
  }
  for (const int field : {FieldTime, FieldPlace, FieldExtraInfo, FieldAtmosphere, FieldInstruments,
                          FieldEquipment, FieldDetails})
    tk::SetControlText(field, "");
  tk::SetControlImage(ImagePhoto, ImgNoPhoto);
  store::ClearPhoto();
  tk::SelectListRow(ListSheets, -1);
  // Row 0 is a real row, so -1 stands for none.
  store::SetLastLoadedRow(-1);
}

int FirstEmptyField() {
  for (std::size_t i = 0; i < form::SheetFields.size(); ++i)
    if (tk::ControlText(form::SheetFields[i]).empty()) return static_cast<int>(i);
  return -1;
}

const char* SheetFieldLabel(int index) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return index >= 0 && static_cast<std::size_t>(index) < kFieldLabels.size() ? kFieldLabels[static_cast<std::size_t>(index)]
                                                                          : "";
}

std::string EmptyFieldMessage(int index) {
  return std::string("Le champ « ") + SheetFieldLabel(index) +
         " » n'est pas renseigné. Si un champ doit rester sans informations, "
         "ajoutez simplement un tiret (-).";
}

}  // namespace app
