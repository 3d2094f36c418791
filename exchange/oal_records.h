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

// OAL has no element for a site's zone name, sky and notes, nor for a
// telescope's own type text: this program carries them in the sessions
// (see oal_write.h) and reads them back from there.
struct OalSiteFacts {
  std::string name;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  std::optional<double> elevation;     // metres
  std::optional<int> timezoneMinutes;  // east of UT, without summer time
  std::string zone;                    // IANA name, "" when not carried
  std::optional<int> bortle;
  std::optional<double> sqm;
  std::string notes;
};

struct OalScopeFacts {
  std::string model, type;  // type: the DSL letter when one fits, else free text
  double aperture = 0, focalLength = 0;  // mm
  std::string typeText;                   // the telescope's own type text, "" when not carried
};

// Binoculars ("B") and the naked eye ("A"): a scope of fixed magnification.
struct OalFixedOpticsFacts {
  std::string model, type;
  double aperture = 0;  // mm
  double magnification = 1;
  std::optional<double> trueField;  // degrees
};

struct OalEyepieceFacts {
  std::string model;
  double focalLength = 0;                // mm; a zoom's shortest
  std::optional<double> apparentField;  // degrees
  std::optional<double> maxFocalLength;  // a zoom's longest, mm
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
  std::optional<OalFixedOpticsFacts> fixedOptics;  // in place of a scope
  std::optional<OalEyepieceFacts> eyepiece;        // the first the sheet names
  std::vector<OalEyepieceFacts> otherEyepieces;    // the others it names, in its order
  std::optional<OalLensFacts> lens;
  std::optional<OalFilterFacts> filter;
  std::optional<double> magnification;  // as recorded in the sheet, else worked out
};

// A document's sites with a position and optics with the values an
// instrument needs, in document order.
struct OalInventory {
  std::vector<OalSiteFacts> sites;
  std::vector<OalScopeFacts> scopes;
  std::vector<OalFixedOpticsFacts> fixedOptics;
  std::vector<OalEyepieceFacts> eyepieces;
  std::vector<OalLensFacts> lenses;
  std::vector<OalFilterFacts> filters;
  // One French sentence per piece of equipment left out because OAL 2.1 does
  // not know it there (a camera among the imagers by a name of its own).
  std::vector<std::string> skipped;
};

}  // namespace exchange
