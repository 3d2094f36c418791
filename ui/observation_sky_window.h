// SPDX-License-Identifier: GPL-3.0-or-later
// The « Ciel de l'observation » window, opened by Ctrl+E and the list's
// context menu: the sky of the loaded sheet at its site, with the observed
// object when the catalogue knows it, kept up to date as another sheet is
// loaded or the sites change; its button appends a short version to the
// form's « Informations complémentaires ». A window of its own, so the main
// window's controls stay where they are.
#pragma once
#include <string>

#include "astro/catalogue.h"
#include "store/sheet_store.h"
#include "toolkit/events.h"
#include "ui/observation_sky_ids.h"

namespace ui {

class SheetPresenter;

constexpr const char* kObservationSkyTitle = "Ciel de l'observation";
constexpr const char* kObservationSkyMenuItem = "Ciel de l'observation…";
constexpr const char* kObservationSkyInsertButton = "Insérer dans les informations complémentaires";

// text with block after a blank line; text itself when it already holds block.
std::string WithBlockAppended(const std::string& text, const std::string& block);

class ObservationSkyWindow {
 public:
  ObservationSkyWindow(store::SheetStore& store, const astro::Catalogue& catalogue)
      : store_(store), catalogue_(catalogue) {}
  ObservationSkyWindow(const ObservationSkyWindow&) = delete;
  ObservationSkyWindow& operator=(const ObservationSkyWindow&) = delete;

  // Opens it on the loaded sheet, or brings the open one to the front.
  void Open(SheetPresenter& sheets, int sitesVersion);
  void Close();
  // Shows the loaded sheet's sky again when the sheet, its texts or the
  // sites (sitesVersion) changed since last shown; nothing while closed.
  void Follow(SheetPresenter& sheets, int sitesVersion);
  // The insert button; false for another window's control.
  bool HandleControl(const tk::Event& event);

 private:
  store::SheetStore& store_;
  const astro::Catalogue& catalogue_;
  std::string shown_;    // what the text was made from
  std::string compact_;  // what the button inserts; "" while there is no sky
};

}  // namespace ui
