// SPDX-License-Identifier: GPL-3.0-or-later
// The red filter's brightness, set from the notebook: asked in a small
// dialog and kept in the filter's own settings file, which a running filter
// follows at once. The file is the only place the value lives.
#pragma once

namespace ui {

constexpr int kRedFilterMinBrightness = 10;  // dimmer, the red is hard to see at all
constexpr int kRedFilterMaxBrightness = 100;

// Asks « Luminosité du filtre rouge » from the value in force and writes the
// answer; a cancel changes nothing. A file that cannot be written is said.
void AskRedFilterBrightness();

}  // namespace ui
