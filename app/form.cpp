#include "app/form.h"

#include <cstdint>

#include "app/session.h"
#include "store/form_controls.h"
#include "store/store.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

constexpr const char* kFieldLabels[11] = {
    "Nom", "Autre nom", "Type", "Date", "Heure", "Lieu", "Informations complémentaires",
    "Conditions atmosphériques", "Instrument(s)", "Équipement(s)", "Détails de l'observation",
};

}  // namespace

void ClearForm(bool resetDate) {
  using namespace form;
  for (const int field : {FieldName, FieldOtherName, FieldType}) tk::SetControlText(field, "");
  if (resetDate) {
    std::int64_t date = 0;
    if (tk::ParseDate(kDateMask, StartDateText(), date)) tk::SetControlState(FieldDate, date);
  }
  for (const int field : {FieldTime, FieldPlace, FieldExtraInfo, FieldAtmosphere, FieldInstruments,
                          FieldEquipment, FieldDetails})
    tk::SetControlText(field, "");
  tk::SetControlImage(ImagePhoto, ImgNoPhoto);
  store::ClearPhoto();
  tk::SelectListRow(ListSheets, -1);
  store::SetLastLoadedRow(-1);
}

int FirstEmptyField() {
  for (int i = 0; i < 11; ++i)
    if (tk::ControlText(form::SheetFields[i]).empty()) return i;
  return -1;
}

const char* SheetFieldLabel(int index) {
  return index >= 0 && index < 11 ? kFieldLabels[index] : "";
}

std::string EmptyFieldMessage(int index) {
  return std::string("Le champ « ") + SheetFieldLabel(index) +
         " » n'est pas renseigné. Si un champ doit rester sans informations, "
         "ajoutez simplement un tiret (-).";
}

}  // namespace app
