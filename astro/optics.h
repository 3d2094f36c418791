// SPDX-License-Identifier: GPL-3.0-or-later
// What an eyepiece shows in a telescope, with or without a Barlow or a
// reducer, and the French line that says it; no Qt.
#pragma once
#include <optional>
#include <string>

namespace optics {

// The optical train: the telescope, the eyepiece and the lens between them
// (factor 1 when there is none; above 1 a Barlow, below 1 a reducer).
struct Train {
  double apertureMm = 0;
  double telescopeFocalMm = 0;
  double eyepieceFocalMm = 0;
  double apparentFieldDeg = 0;
  double lensFactor = 1;
};

struct View {
  double magnification = 0;  // times
  double trueFieldDeg = 0;
  double exitPupilMm = 0;
};

// Nothing when a length, the field or the factor is not positive (or not a
// number): such a train has no meaning, and dividing by it would say so
// with an infinity.
std::optional<View> Compute(const Train& train);

// A number as a French reader writes it, with a decimal comma and exactly
// `decimals` figures after it ("1,0"); trimmed, trailing zeros go as well
// ("35", "6,5", "0,63"), as for a focal length or a factor.
std::string FrenchNumber(double value, int decimals, bool trimmed = false);

// « Oculaire Panoptic 35 mm : 58×, champ 1,1°, pupille 6,3 mm », and with a
// lens « Oculaire Panoptic 35 mm + Barlow 2× : … ». The eyepiece and the lens
// are named by their names followed by their focal length or factor, so that
// two eyepieces of one series stay apart. The magnification is rounded to a
// whole number, the field and the pupil to a tenth; the field and the pupil
// come from the unrounded magnification. Empty when Compute refuses.
std::string EyepieceLine(const std::string& eyepieceName, const std::string& lensName, const Train& train);
// The eyepiece's name followed by its focal length (« Plössl 25 mm »), or the
// name alone when a word of it already is that length (« Nagler 31 »,
// « ES 8,8mm »).
std::string EyepieceName(const std::string& name, double focalMm);

}  // namespace optics
