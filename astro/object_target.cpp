// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/object_target.h"

#include <utility>

namespace sky {

std::optional<SkyTarget> TargetOf(const astro::CatalogueObject& object) {
  if (object.solarSystem) {
    static constexpr std::pair<const char*, Body> kBodies[] = {
        {"Soleil", Body::Sun},     {"Lune", Body::Moon},       {"Mercure", Body::Mercury},
        {"Vénus", Body::Venus},    {"Mars", Body::Mars},       {"Jupiter", Body::Jupiter},
        {"Saturne", Body::Saturn}, {"Uranus", Body::Uranus},   {"Neptune", Body::Neptune}};
    for (const auto& [french, body] : kBodies) {
      // The zero coordinates are placeholders: SkyOfObservation does not read them when a body is
      // set.
      if (object.designation == french) return SkyTarget{object.designation, body, 0, 0};
    }
    // Reached by a solar system object absent from kBodies, such as "Terre" or "Pluton".
    return std::nullopt;
  }
  if (!object.rightAscension || !object.declination) return std::nullopt;
  // An empty body makes SkyOfObservation place the target by these coordinates, in degrees.
  return SkyTarget{object.designation, std::nullopt, *object.rightAscension, *object.declination};
}

}  // namespace sky
