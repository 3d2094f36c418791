// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which Tab visits controls, when it is not their creation
// order. Shift+Tab goes the same way back.
#pragma once
#include <initializer_list>

#include "toolkit/handles.h"

namespace tk {

// Tab goes from each control to the next of the list; numbers that name no
// control are passed over. Controls left out keep their place after the
// control they followed.
void SetTabOrder(std::initializer_list<Control> order);

}  // namespace tk
