// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the main window's commands, timers and event handlers work on:
// the sheet store, the start-up session values, the sheet and edits
// presenters and the companion programs. One is built per run, by the wiring.
#pragma once
#include "store/sheet_store.h"
#include "ui/companions.h"
#include "ui/observation_sky_window.h"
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
  Session session;
  SheetPresenter sheets{store};
  EditsPresenter edits{sheets, session};
  Companions companions;
  SitesWindow sites{store};
  ObservationSkyWindow observationSky{store};
};

}  // namespace ui
