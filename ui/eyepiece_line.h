// SPDX-License-Identifier: GPL-3.0-or-later
// « Ajouter l'oculaire… »: the observer picks a telescope, an eyepiece and
// perhaps a Barlow or reducer among the stored instruments, and the line
// that sums up the view (magnification, true field, exit pupil) goes below
// what the « Equipement(s) » field already holds, never in its place.
#pragma once
#include <string>

#include "store/sheet_store.h"

namespace ui {

constexpr const char* kAddEyepieceMenuItem = "Ajouter l'oculaire…";
constexpr const char* kAddEyepieceTitle = "Ajouter l'oculaire";
constexpr const char* kTelescopeChoice = "Télescope";
constexpr const char* kEyepieceChoice = "Oculaire";
constexpr const char* kLensChoice = "Barlow ou réducteur";
constexpr const char* kWithoutLens = "Sans lentille";

// text with line added as a line of its own.
std::string WithLineAppended(const std::string& text, const std::string& line);

// Asks in one window of labelled lists (telescope, eyepiece, then lens when
// there is one), then appends the line to the form's equipment field. A
// cancelled window changes nothing.
void AddEyepieceLine(store::SheetStore& store);

}  // namespace ui
