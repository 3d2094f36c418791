// SPDX-License-Identifier: GPL-3.0-or-later
// The « Ciel de l'observation » window; see observation_sky_window.h.
#include "ui/observation_sky_window.h"

#include <optional>

#include "store/sites.h"
#include "toolkit/toolkit.h"
#include "toolkit/window_owner.h"
#include "ui/main_window_ids.h"
#include "ui/main_window_layout.h"
#include "ui/observation_sky_text.h"
#include "ui/sheet_form.h"

namespace ui {
namespace {

using namespace form;

constexpr int kWidth = 600;
constexpr int kHeight = 290;
constexpr int kButtonHeight = 25;

// The list's columns hold the texts as stored: name, other name, date, time and place.
std::optional<ObservedSheet> LoadedSheet(SheetPresenter& sheets) {
  const int row = sheets.LastLoadedRow();
  if (!sheets.IsValidRow(row)) return std::nullopt;
  const auto cell = [row](store::SheetField field) {
    return tk::ListCellText(ListSheets, row, static_cast<int>(store::IndexOf(field)));
  };
  return ObservedSheet{cell(store::SheetField::Name), cell(store::SheetField::Date), cell(store::SheetField::Time),
                       cell(store::SheetField::Place), cell(store::SheetField::OtherName)};
}

}  // namespace

std::string WithBlockAppended(const std::string& text, const std::string& block) {
  if (block.empty() || text.find(block) != std::string::npos) return text;
  std::string kept = text;
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' ')) kept.pop_back();
  if (kept.empty()) return block;
  return kept + "\n\n" + block;
}

void ObservationSkyWindow::Open(SheetPresenter& sheets, int sitesVersion) {
  if (tk::IsWindow(WindowObservationSky)) {
    tk::ActivateWindow(WindowObservationSky);
    return;
  }
  const int flags = tk::WindowCentered | tk::WindowSystemMenu | tk::WindowMinimizeBox | tk::WindowInvisible;
  if (!tk::OpenWindow(WindowObservationSky, 0, 0, kWidth, kHeight, kObservationSkyTitle, flags)) return;
  // Above the main window and closed by Escape; beside it, or else over its
  // right edge, clear of the toolbar and, where it fits, of the list.
  tk::SetWindowOwner(WindowObservationSky, WindowMain, PlaceOf(FrameObject).y, PlaceOf(ListSheets).y);
  if (tk::TextControl(LabelObservationSky, 10, 10, kWidth - 20, kHeight - kButtonHeight - 30, ""))
    tk::SetControlName(LabelObservationSky, kObservationSkyTitle);
  if (tk::ButtonControl(ButtonObservationSkyInsert, 10, kHeight - kButtonHeight - 10, 340, kButtonHeight,
                        kObservationSkyInsertButton))
    tk::SetControlName(ButtonObservationSkyInsert, kObservationSkyInsertButton);
  shown_.clear();
  Follow(sheets, sitesVersion);
  tk::ActivateWindow(WindowObservationSky);
}

void ObservationSkyWindow::Close() { tk::CloseWindow(WindowObservationSky); }

void ObservationSkyWindow::Follow(SheetPresenter& sheets, int sitesVersion) {
  if (!tk::IsWindow(WindowObservationSky)) return;
  const std::optional<ObservedSheet> sheet = LoadedSheet(sheets);
  std::string key = std::to_string(sitesVersion);
  if (sheet) {
    for (const std::string* text : {&sheet->name, &sheet->otherName, &sheet->date, &sheet->time, &sheet->place})
      key += '\n' + *text;
  }
  if (key == shown_ && !shown_.empty()) return;
  shown_ = key;
  std::optional<store::Site> site;
  if (sheet) {
    auto found = store::SiteBook(store_).SiteOfPlace(sheet->place);
    if (found.ok()) site = std::move(found.value);
  }
  const paper::ObservationSkyLines lines = ObservationSkyLinesOf(sheet, site, &catalogue_);
  compact_ = lines.compact;
  tk::SetControlText(LabelObservationSky, ObservationSkyText(lines));
  tk::DisableControl(ButtonObservationSkyInsert, compact_.empty());
}

bool ObservationSkyWindow::HandleControl(const tk::Event& event) {
  if (event.control() != ButtonObservationSkyInsert) return false;
  // Only the form changes: the sheet is stored when its user saves it, and
  // the unsaved-edits questions see the new text as any typed one.
  if (!compact_.empty())
    tk::SetControlText(FieldExtraInfo, WithBlockAppended(tk::ControlText(FieldExtraInfo), compact_));
  return true;
}

}  // namespace ui
