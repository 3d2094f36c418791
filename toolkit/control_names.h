// SPDX-License-Identifier: GPL-3.0-or-later
// Names of controls as the user reads them (« Nom », « Lieu »), given where a
// window is built, so that messages about a control say which one it is.
#pragma once
#include <ostream>
#include <string>

#include "toolkit/handles.h"

namespace tk {

// Names belong to the number: they outlive the control and a control made
// again under the same number keeps its name. "" forgets the name.
void SetControlName(Control control, const std::string& name);
std::string ControlName(Control control);  // "" when none was given
// "Nom (control 19)", or "control 19" for a control without a name.
std::string Describe(Control control);

std::ostream& operator<<(std::ostream& out, Control control);
std::ostream& operator<<(std::ostream& out, Window window);
std::ostream& operator<<(std::ostream& out, MenuItem item);
std::ostream& operator<<(std::ostream& out, Image image);
std::ostream& operator<<(std::ostream& out, Font font);
std::ostream& operator<<(std::ostream& out, Timer timer);
std::ostream& operator<<(std::ostream& out, StatusBar statusBar);
std::ostream& operator<<(std::ostream& out, StatusField field);

}  // namespace tk
