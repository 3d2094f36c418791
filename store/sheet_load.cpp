// Loading one sheet from the database into the form.
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "store/form_controls.h"
#include "store/line_breaks.h"
#include "store/photo_internal.h"
#include "store/sheet_database.h"
#include "store/sheet_list.h"
#include "store/store.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"

namespace store {
namespace {

constexpr const char* kTitle = "Orvenne - DB_SelectOrvenne";
constexpr const char* kDateMask = "%dd/%mm/%yyyy";

// The eleven texts in form order, then the photo size before the photo.
constexpr const char* kSelectSheet =
    "SELECT orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, orvenne_lieu, "
    "orvenne_infoscomp, orvenne_atmospherique, orvenne_instruments, orvenne_equipements, "
    "orvenne_detailsobserv, orvenne_photo_size, orvenne_photo FROM orvenne WHERE id_orvenne=?";
constexpr int kSizeColumn = 11;
constexpr int kPhotoColumn = 12;

// The form still holds the sheet loaded before, so nothing may stay selected
// for an update to write it over the sheet of this row; clicking the row again
// tries once more.
void LoadFailed(const std::string& text) {
  tk::SelectListRow(form::ListSheets, -1);
  SetLastLoadedRow(-1);
  ShowDatabaseError(kTitle, text);
}

std::int64_t startDate = -1;

}  // namespace

void SetStartDate(std::int64_t date) { startDate = date; }

void DB_SelectOrvenne(int row) {
  if (!IsValidRow(row)) return;
  sql::Database& db = SheetDatabase();
  sql::Statement query(db, kSelectSheet);
  if (!query.ok() || !query.BindInt64(1, SheetIdOfRow(row))) {
    LoadFailed(db.LastError());
    return;
  }
  const auto step = query.Next();
  if (step == sql::Statement::Step::Error) {
    LoadFailed(db.LastError());
    return;
  }
  if (step == sql::Statement::Step::Done) return;  // removed by another program: nothing to show

  // Everything is read before the form changes, so a failure leaves it whole.
  std::array<std::string, 11> texts;
  std::vector<unsigned char> photo;
  try {
    for (int i = 0; i < 11; ++i) {
      const std::string_view stored = query.ColumnTextView(i);
      texts[static_cast<std::size_t>(i)] =
          IsMultiLineField(form::SheetFields[i]) ? FromStoredText(stored) : std::string(stored);
    }
    const std::int64_t size = query.ColumnInt64(kSizeColumn);
    if (size > 0) {
      // Only the bytes that are really stored: padding a short blob would
      // hand a damaged photo to the next update.
      const auto blob = query.ColumnBlob(kPhotoColumn);
      const std::size_t keep = std::min(static_cast<std::size_t>(size), blob.size());
      photo.assign(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(keep));
    }
  } catch (const std::bad_alloc&) {
    LoadFailed("Mémoire insuffisante pour charger cette fiche.");
    return;
  }

  for (int i = 0; i < 11; ++i) {
    const int control = form::SheetFields[i];
    const std::string& text = texts[static_cast<std::size_t>(i)];
    if (control == form::FieldDate) {
      // A date that does not parse shows the start-up date, as a new sheet
      // would, rather than the date of the sheet loaded before.
      std::int64_t date = 0;
      if (tk::ParseDate(kDateMask, text, date)) {
        tk::SetControlState(form::FieldDate, date);
      } else if (startDate >= 0) {
        tk::SetControlState(form::FieldDate, startDate);
      }
    } else {
      tk::SetControlText(control, text);
    }
  }
  if (!photo.empty()) {
    SetLoadedPhoto(std::move(photo));
  } else {
    ShowNoPhoto();
  }
}

}  // namespace store
