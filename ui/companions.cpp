// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/companions.h"

namespace ui {

// Launches companions and opens the project page; only the red filter's id is stored, and zero
// there decides whether starting or stopping acts.
void StartMoonPhases() { tk::RunProgram(kMoonPhasesProgram, false); }

void OpenProjectWebPage() { tk::OpenDocument(kProjectWebPage); }

void Companions::StartRedFilter() {
  if (redFilter_ != 0) return;
  redFilter_ = tk::RunProgram(kRedFilterProgram, true);
}

void Companions::StopRedFilter() {
  if (redFilter_ == 0) return;
  tk::TerminateProgram(redFilter_);
  redFilter_ = 0;
}

}  // namespace ui
