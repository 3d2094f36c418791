// SPDX-License-Identifier: GPL-3.0-or-later
// Field properties of a sheet; see sheet.h.
#include "store/sheet.h"

namespace store {

bool IsMultiLine(SheetField field) {
  return field == SheetField::ExtraInfo || field == SheetField::Atmosphere || field == SheetField::Equipment ||
         field == SheetField::Details;
}

const char* ColumnName(SheetField field) {
  // The time column has one n in its prefix: files already written rely on it.
  static constexpr std::array<const char*, kSheetFieldCount> kNames = {
      "orvenne_nom",       "orvenne_autrenom",      "orvenne_type",        "orvenne_date",
      "orvene_heure",      "orvenne_lieu",          "orvenne_infoscomp",   "orvenne_atmospherique",
      "orvenne_instruments", "orvenne_equipements", "orvenne_detailsobserv"};
  return kNames[IndexOf(field)];
}

}  // namespace store
