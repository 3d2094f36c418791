// SPDX-License-Identifier: GPL-3.0-or-later
// Magnification, true field and exit pupil; see optics.h.
#include "astro/optics.h"

#include <algorithm>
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

std::string EyepieceName(const std::string& name, double focalMm) {
  const std::string focal = FrenchNumber(focalMm, 1, true);
  // A word of the name that is the focal length, with or without "mm" after
  // it and with a point or a comma: « Nagler 31 », « ES 8.8mm », « Hyperion 17 mm ».
  for (std::size_t start = 0; start < name.size();) {
    const std::size_t end = std::min(name.find(' ', start), name.size());
    std::string word = name.substr(start, end - start);
    if (word.size() > 2 && (word.ends_with("mm") || word.ends_with("MM") || word.ends_with("Mm")))
      word.resize(word.size() - 2);
    for (char& c : word) c = c == '.' ? ',' : c;
    if (!word.empty() && word == focal) return name;
    start = end + 1;
  }
  return name.empty() ? focal + " mm" : name + " " + focal + " mm";
}

std::string EyepieceLine(const std::string& eyepieceName, const std::string& lensName, const Train& train) {
  const auto view = Compute(train);
  if (!view) return {};
  std::string line = "Oculaire " + EyepieceName(eyepieceName, train.eyepieceFocalMm);
  if (!lensName.empty()) line += " + " + lensName + " " + FrenchNumber(train.lensFactor, 2, true) + "\u00d7";
  line += " : " + FrenchNumber(view->magnification, 0) + "\u00d7, champ " + FrenchNumber(view->trueFieldDeg, 1) +
          "\u00b0, pupille " + FrenchNumber(view->exitPupilMm, 1) + " mm";
  return line;
}

}  // namespace optics
