// SPDX-License-Identifier: GPL-3.0-or-later
// Magnification, true field and exit pupil; see optics.h.
#include "astro/optics.h"

#include <cmath>
#include <cstdio>

namespace optics {
namespace {

bool Positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

std::optional<View> Compute(const Train& train) {
  if (!Positive(train.apertureMm) || !Positive(train.telescopeFocalMm) || !Positive(train.eyepieceFocalMm) ||
      !Positive(train.apparentFieldDeg) || !Positive(train.lensFactor)) {
    return std::nullopt;
  }
  View view;
  view.magnification = train.telescopeFocalMm * train.lensFactor / train.eyepieceFocalMm;
  view.trueFieldDeg = train.apparentFieldDeg / view.magnification;
  view.exitPupilMm = train.apertureMm / view.magnification;
  return view;
}

std::string FrenchNumber(double value, int decimals, bool trimmed) {
  // Rounded halves away from zero, as a reader rounds by hand; printf alone
  // would round the binary neighbour (6,25 written 6,2).
  const double scale = std::pow(10.0, decimals);
  // Adding zero turns a rounded -0 into 0, which prints without its sign.
  const double rounded = std::round(value * scale) / scale + 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text(buffer);
  const auto point = text.find('.');
  if (point != std::string::npos) {
    while (trimmed && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    else text[point] = ',';
  }
  return text;
}

std::string EyepieceLine(const std::string& eyepieceName, const std::string& lensName, const Train& train) {
  const auto view = Compute(train);
  if (!view) return {};
  std::string line = "Oculaire " + eyepieceName + " " + FrenchNumber(train.eyepieceFocalMm, 1, true) + " mm";
  if (!lensName.empty()) line += " + " + lensName + " " + FrenchNumber(train.lensFactor, 2, true) + "\u00d7";
  line += " : " + FrenchNumber(view->magnification, 0) + "\u00d7, champ " + FrenchNumber(view->trueFieldDeg, 1) +
          "\u00b0, pupille " + FrenchNumber(view->exitPupilMm, 1) + " mm";
  return line;
}

}  // namespace optics
