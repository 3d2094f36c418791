// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the main window's commands, timers and event handlers work on:
// the sheet store, the start-up session values, the sheet and edits
// presenters, the companion programs, the windows' night look, and the
// anchored layout and self-drawn controls of the windows. One is built per
// run, by the wiring.
#pragma once
#include <optional>

#include "astro/catalogue.h"
#include "controls/switch/switch.h"
#include "controls/toolbar/toolbar.h"
#include "layout/anchor.h"
#include "store/sheet_store.h"
#include "toolkit/night_look.h"
#include "ui/companions.h"
#include "ui/form_completion.h"
#include "ui/instruments_window.h"
#include "ui/observation_sky_window.h"
#include "ui/programmes_window.h"
#include "ui/session.h"
#include "ui/sites_window.h"
#include "ui/sheet_form.h"
#include "ui/unsaved_sheet.h"

namespace ui {

struct MainWindowContext {
  MainWindowContext() = default;
  MainWindowContext(const MainWindowContext&) = delete;
  MainWindowContext& operator=(const MainWindowContext&) = delete;

  // Declared first: the presenters hold references to it and go before it.
  store::SheetStore store;
  // Read at its first lookup, never at start-up.
  const astro::Catalogue catalogue;
  // The form's completion lists; attached by the wiring once the window exists.
  FormCompletion completion{catalogue, store};
  Session session;
  SheetPresenter sheets{store};
  EditsPresenter edits{sheets, session};
  Companions companions;
  // Made by the start-up wiring, each at the step that needs it and once the
  // toolkit is up (the switches decode their glyphs): empty before then.
  std::optional<layout::Anchoring> anchors;
  std::optional<toolbar::Toolbars> toolbars;
  std::optional<switchctl::Switches> switches;
  // Worn while the night-vision switch is on.
  tk::NightLook nightLook;
  InstrumentsWindow instruments{store};
  SitesWindow sites{store};
  ObservationSkyWindow observationSky{store, catalogue};
  ProgrammesWindow programmes{store, catalogue};
};

}  // namespace ui
