// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of a sheet at its site; see sheet_sky_command.h.
#include "cli/sheet_sky_command.h"

#include <cstdint>
#include <optional>

#include "cli/command_support.h"
#include "cli/sky_report.h"
#include "store/failure_text.h"
#include "store/sheet_store.h"
#include "store/sites.h"
#include "toolkit/files.h"

namespace cli {
namespace {

// Turns a stored sheet into a request for the sky report. SheetSkyCommand reads the sheet's row,
// finds the site its place names, and passes coordinates, zone, date and time to SkyReport, which
// checks and computes them. Failures before that call have status 1; SkyReport chooses its own.
// The number must have passed IsSheetNumber first, because NumberOf converts characters without
// checking them.
SkyCommandResult Unknown(const std::string& why) { return RefuseSky(why, 1); }

std::optional<std::int64_t> NumberOf(const std::string& text) {
  std::int64_t value = 0;
  for (const char c : text) {
    // The limit is 922337203685477579: times ten plus a last digit of 9 it still fits in 64 bits.
    // The test comes before the multiplication because signed overflow is undefined.
    if (value > (INT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool IsSheetNumber(const std::string& text) {
  // Signs, spaces and the empty string are refused; leading zeros pass, so "007" means sheet 7.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string SheetFileHere() {
  const std::string folder = tk::CurrentDirectory();
  if (folder.empty()) return store::kDatabaseFile;
  // The root folder already ends with a slash, so none is added there.
  return (folder.back() == '/' ? folder : folder + "/") + store::kDatabaseFile;
}

SkyCommandResult SheetSkyCommand(const std::string& number, const std::string& sheetFile) {
  const std::optional<std::int64_t> id = NumberOf(number);
  // A number too large to convert gets the same answer as one that no row has.
  if (!id) return Unknown("aucune fiche n'a le numéro " + number + " dans " + sheetFile + ".");
  // Opening would create a missing file: a mistyped folder is said instead.
  if (tk::FileSize(sheetFile) < 0)
    return Unknown("aucun fichier " + sheetFile + " : lancez orvenne --ciel depuis le dossier de vos fiches.");
  store::SheetStore sheets;
  sheets.SetNameAliases(CatalogueNames());
  const store::OpenStatus open = sheets.OpenForReading(sheetFile);
  if (!open.ok()) return Unknown(OpenFailureText(sheetFile, open.status));
  const store::StoreResult<store::ListRow> row = sheets.ReadListRow(*id);
  if (row.status.error == store::StoreError::NotFound)
    return Unknown("aucune fiche n'a le numéro " + number + " dans " + sheetFile + ".");
  if (!row.ok()) return Unknown("la fiche " + number + " n'a pas pu être lue : " + store::FailureLine(row.status) + ".");
  // The enum's value is the column's position in the row, so the two orders must stay in step.
  const auto column = [&row](store::SheetField field) { return row.value.columns[static_cast<std::size_t>(field)]; };
  const std::string place = column(store::SheetField::Place);
  const store::StoreResult<std::optional<store::Site>> site = store::SiteBook(sheets).SiteOfPlace(place);
  if (!site.ok())
    return Unknown("les lieux d'observation n'ont pas pu être lus : " + store::FailureLine(site.status) + ".");
  // No match is not a read failure: a blank place and an unknown one get separate sentences, so
  // the user knows which to correct.
  if (!site.value) {
    if (place.find_first_not_of(" \t\r\n") == std::string::npos)
      return Unknown("la fiche " + number + " n'a pas de lieu d'observation.");
    return Unknown("le lieu « " + place + " » de la fiche " + number +
                   " n'est aucun des lieux d'observation connus (fenêtre « Lieux d'observation »).");
  }
  SkyRequest request;
  request.site.latitude = site.value->latitude;
  request.site.longitude = site.value->longitude;
  request.site.elevation = site.value->altitude;
  // An empty zone leaves the request without one, and SkyReport then takes the system's zone.
  if (!site.value->zone.empty()) request.zone = site.value->zone;
  request.date = column(store::SheetField::Date);
  request.time = column(store::SheetField::Time);
  return SkyReport(request);
}

}  // namespace cli
