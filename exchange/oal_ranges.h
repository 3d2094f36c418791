// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of a log's sites and optics that no place on Earth and no
// instrument can have: a latitude of 200°, an elevation of 1e308 m, an
// aperture of 1e308 mm or a focal length of 1e-308 mm. The reader refuses
// the log at the first; the store and the sky never see them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "exchange/xml_stream.h"

namespace exchange {

// Apertures from a pupil's millimetre to the largest mirrors, focal lengths
// from the shortest eyepiece to a kilometre, the factors of Barlow lenses
// and reducers, apparent fields up to a half sphere on each side.
inline constexpr double kMinApertureMm = 1, kMaxApertureMm = 100000;
inline constexpr double kMinFocalMm = 0.5, kMaxFocalMm = 1000000;
inline constexpr double kMinLensFactor = 0.1, kMaxLensFactor = 10;
inline constexpr double kMaxApparentFieldDeg = 180;
inline constexpr double kMaxMagnification = 10000;

struct ImpossibleNumber {
  const XmlElement* element = nullptr;  // the child that holds it
  std::string why;                      // French, « la latitude 200° n'est pas entre -90 et 90°. »
};

// The first impossible number of item, an element of that container
// ("sites", "scopes", "eyepieces", "lenses"); none when all can be. A text
// that is no number is left to the reader, which takes it for absent.
std::optional<ImpossibleNumber> FindImpossibleNumber(std::string_view container, const XmlElement& item);

}  // namespace exchange
