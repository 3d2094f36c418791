// SPDX-License-Identifier: GPL-3.0-or-later
// The « Ciel de l'observation » window's numbers: the window, its text and its button.
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

constexpr tk::Window WindowObservationSky{12};
constexpr tk::Control LabelObservationSky{230};
constexpr tk::Control ButtonObservationSkyInsert{231};
inline constexpr std::array ObservationSkyControls = {LabelObservationSky, ButtonObservationSkyInsert};

}  // namespace form
