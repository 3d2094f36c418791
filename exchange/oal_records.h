// SPDX-License-Identifier: GPL-3.0-or-later
// What an OAL document says of a target, a site and the optics beyond the
// sheets' texts, as plain values: the writer takes them for each sheet, the
// reader gives those of the document it read. No store, no catalogue here.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct OalTargetFacts {
  std::string type;  // OAL type without prefix ("deepSkyGX")
  std::optional<double> rightAscension, declination;  // J2000, degrees
  std::string constellation;                          // IAU abbreviation
  std::optional<double> magnitude;
  std::optional<double> largeArcmin, smallArcmin;
};

struct OalSiteFacts {
  std::string name;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  std::optional<double> elevation;     // metres
  std::optional<int> timezoneMinutes;  // east of UT, without summer time
};

struct OalScopeFacts {
  std::string model, type;  // type: the DSL letter when one fits, else free text
  double aperture = 0, focalLength = 0;  // mm
};

struct OalEyepieceFacts {
  std::string model;
  double focalLength = 0;                // mm
  std::optional<double> apparentField;  // degrees
};

struct OalLensFacts {
  std::string model;
  double factor = 1;
};

struct OalFilterFacts {
  std::string model, kind;  // kind: one of the schema's filter kinds
};

// One sheet's: each part absent when Orvenne does not know it.
struct OalSheetFacts {
  std::optional<OalTargetFacts> target;
  std::optional<OalSiteFacts> site;  // its name is not written: the sheet's place is
  std::optional<OalScopeFacts> scope;
  std::optional<OalEyepieceFacts> eyepiece;
  std::optional<OalLensFacts> lens;
  std::optional<OalFilterFacts> filter;
  std::optional<double> magnification;
};

// A document's sites with a position and optics with the values an
// instrument needs, in document order.
struct OalInventory {
  std::vector<OalSiteFacts> sites;
  std::vector<OalScopeFacts> scopes;
  std::vector<OalEyepieceFacts> eyepieces;
  std::vector<OalLensFacts> lenses;
  std::vector<OalFilterFacts> filters;
};

}  // namespace exchange
