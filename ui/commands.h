// The event loop and the commands: toolbar items (menu events), the form's
// active controls, the About window's link and button, the close request.
#pragma once
#include "toolkit/events.h"

namespace app {

enum class LoopStep {
  Continue,
  Close,  // close box of WindowMain: end without a question
  Quit,   // "Quitter" answered Yes
};

// Runs the command or action of one event and says whether the loop goes on.
LoopStep HandleEvent(const tk::Event& event);

// Waits for events and handles them until one ends the loop; returns that step.
LoopStep RunEventLoop();

}  // namespace app
