// SPDX-License-Identifier: GPL-3.0-or-later
// The « Ciel de l'observation » window, opened by Ctrl+E and the list's
// context menu: the sky of the loaded sheet at its site, kept up to date as
// another sheet is loaded or the sites change. A window of its own, so the
// main window's controls stay where they are.
#pragma once
#include <string>

#include "store/sheet_store.h"
#include "ui/observation_sky_ids.h"

namespace ui {

class SheetPresenter;

constexpr const char* kObservationSkyTitle = "Ciel de l'observation";
constexpr const char* kObservationSkyMenuItem = "Ciel de l'observation…";

class ObservationSkyWindow {
 public:
  explicit ObservationSkyWindow(store::SheetStore& store) : store_(store) {}
  ObservationSkyWindow(const ObservationSkyWindow&) = delete;
  ObservationSkyWindow& operator=(const ObservationSkyWindow&) = delete;

  // Opens it on the loaded sheet, or brings the open one to the front.
  void Open(SheetPresenter& sheets, int sitesVersion);
  void Close();
  // Shows the loaded sheet's sky again when the sheet, its texts or the
  // sites (sitesVersion) changed since last shown; nothing while closed.
  void Follow(SheetPresenter& sheets, int sitesVersion);

 private:
  store::SheetStore& store_;
  std::string shown_;  // what the text was made from
};

}  // namespace ui
