// SPDX-License-Identifier: GPL-3.0-or-later
// Impossible numbers of a log; see oal_ranges.h.
#include "exchange/oal_ranges.h"

#include <charconv>
#include <initializer_list>
#include <cmath>
#include <cstdio>

#include "astro/site_bounds.h"
#include "exchange/xml_text.h"

namespace exchange {
namespace {

// In degrees, from any unit OAL allows.
std::optional<double> Degrees(const XmlElement& node) {
  // No number gives no angle, and Check then passes over the child.
  const std::optional<double> value = Number(node.text);
  if (!value) return std::nullopt;
  const std::string& unit = node.Attribute("unit");
  if (unit == "rad") return *value * 180.0 / 3.14159265358979323846;
  if (unit == "arcmin") return *value / 60.0;
  if (unit == "arcsec") return *value / 3600.0;
  // Any other unit text is taken for degrees. For the units above, 5400 arcmin or 324000 arcsec
  // both give 90.
  return *value;
}

// Six significant digits, with an exponent when needed, so even 1e308 is short ("1e+308") and fits
// the buffer.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The limits are themselves allowed. For an angle they are in degrees, whatever unit the log uses.
struct Bound {
  const char* child;
  const char* what;  // « la latitude »
  const char* unit;  // as written after a number: "°", " mm", ""
  double low, high;
  bool angle = false;
};

// Goes through the bounds in the order listed, not the document's: a bad latitude is reported
// before a bad longitude written above it. An absent child gives nothing to test. The result
// points at a child of item, so item must outlive it.
std::optional<ImpossibleNumber> Check(const XmlElement& item, std::initializer_list<Bound> bounds) {
  for (const Bound& bound : bounds) {
    for (const XmlElement* child : item.Children(bound.child)) {
      const std::optional<double> value = bound.angle ? Degrees(*child) : Number(child->text);
      // Written as "inside the limits" so that a NaN, which fails both comparisons, would be
      // reported and not let through.
      if (!value || (*value >= bound.low && *value <= bound.high)) continue;
      return ImpossibleNumber{child, std::string(bound.what) + " " + Shown(*value) + bound.unit + " n'est pas entre " +
                                         Shown(bound.low) + " et " + Shown(bound.high) + bound.unit + "."};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImpossibleNumber> FindImpossibleNumber(std::string_view container, const XmlElement& item) {
  if (container == "sites" && item.name == "site")
    return Check(item, {{"latitude", "la latitude", "°", -90, 90, true},
                        {"longitude", "la longitude", "°", -180, 180, true},
                        {"elevation", "l'altitude", " m", sky::kLowestSiteMetres, sky::kHighestSiteMetres}});
  // One list serves telescopes and fixed magnification optics alike, since whichever child a scope
  // lacks is not tested.
  if (container == "scopes" && item.name == "scope")
    return Check(item, {{"aperture", "l'ouverture", " mm", kMinApertureMm, kMaxApertureMm},
                        {"focalLength", "la focale", " mm", kMinFocalMm, kMaxFocalMm},
                        {"magnification", "le grossissement", "", 1, kMaxMagnification}});
  // A field of 0 passes here; the reader later drops it as unknown.
  if (container == "eyepieces" && item.name == "eyepiece")
    return Check(item, {{"focalLength", "la focale", " mm", kMinFocalMm, kMaxFocalMm},
                        {"maxFocalLength", "la focale la plus longue", " mm", kMinFocalMm, kMaxFocalMm},
                        {"apparentFOV", "le champ apparent", "°", 0, kMaxApparentFieldDeg, true}});
  if (container == "lenses" && item.name == "lens")
    return Check(item, {{"factor", "le facteur", "", kMinLensFactor, kMaxLensFactor}});
  // Containers without bounds, such as sessions and filters, end here, as does an element whose
  // name does not fit its container.
  return std::nullopt;
}

}  // namespace exchange
