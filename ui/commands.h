// SPDX-License-Identifier: GPL-3.0-or-later
// The event loop and the commands: toolbar items (menu events), the form's
// active controls, the About window's link and button, the close request.
#pragma once
#include "toolkit/events.h"

namespace ui {

struct MainWindowContext;

enum class LoopStep {
  Continue,
  Close,  // close box of WindowMain: end without a question
  Quit,   // "Quitter" answered Yes
};

// Runs the command or action of one event and says whether the loop goes on.
LoopStep HandleEvent(MainWindowContext& window, const tk::Event& event);

// Waits for events and handles them until one ends the loop; returns that step.
LoopStep RunEventLoop(MainWindowContext& window);

}  // namespace ui
