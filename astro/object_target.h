// SPDX-License-Identifier: GPL-3.0-or-later
// What the sky library can place of a catalogue object: the Sun, the Moon and
// the planets as bodies, a deep-sky object by its J2000 position. None for an
// object without a position (the Earth, Pluto, a few catalogue entries).
#pragma once
#include <optional>

#include "astro/catalogue.h"
#include "astro/observation_sky.h"

namespace sky {

std::optional<SkyTarget> TargetOf(const astro::CatalogueObject& object);

}  // namespace sky
