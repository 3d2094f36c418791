// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/night_palette.h"

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

double RedLuminance(Color c) {
  const double v = Red(c) / 255.0;
  const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  return 0.2126 * linear;
}

}  // namespace

NightColors NightPalette() {
  NightColors c{};
  c.window = Rgb(0, 0, 0);
  c.base = Rgb(24, 0, 0);
  c.alternateBase = Rgb(12, 0, 0);
  c.button = Rgb(24, 0, 0);
  c.highlight = Rgb(48, 0, 0);
  c.toolTipBase = Rgb(24, 0, 0);
  c.text = Rgb(255, 0, 0);
  c.highlightedText = Rgb(255, 0, 0);
  c.placeholder = Rgb(242, 0, 0);
  c.disabledText = Rgb(242, 0, 0);
  c.link = Rgb(255, 0, 0);
  c.line = Rgb(190, 0, 0);
  c.shadow = Rgb(0, 0, 0);
  return c;
}

double RedContrast(Color a, Color b) {
  const double la = RedLuminance(a);
  const double lb = RedLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int NightShade(int r, int g, int b, bool turnedOver) {
  const int luma = (299 * r + 587 * g + 114 * b + 500) / 1000;
  if (!turnedOver) return luma;
  // Controls draw their faces light (luma 200 and up) and their marks in
  // mid tones (a green check, a red cross, a grey frame): the faces go to
  // black and those marks to full red, or they would stay near 2:1.
  constexpr int kFace = 40;   // turned-over level that goes to black
  constexpr int kInk = 140;   // turned-over level that reaches full red
  return std::clamp((255 - luma - kFace) * 255 / (kInk - kFace), 0, 255);
}

int NightShadeLifted(int r, int g, int b) {
  // The darkest cell and the dimmest text such drawings use.
  constexpr int kFloor = 26;
  constexpr int kCeiling = 118;
  const int luma = NightShade(r, g, b, false);
  return std::clamp((luma - kFloor) * 255 / (kCeiling - kFloor), 0, 255);
}

}  // namespace tk
