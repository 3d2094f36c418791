// SPDX-License-Identifier: GPL-3.0-or-later
// The colours windows take while the red night filter is on, and the measure
// they are chosen by: under the filter only the red channel reaches the eye,
// so every text stays at least 4.5:1 (lines 3:1) against its background once
// green and blue are gone. Pictures become shades of red of their luminance.
#pragma once
#include "toolkit/types.h"

namespace tk {

struct NightColors {
  // Backgrounds, all near black.
  Color window, base, alternateBase, button, highlight, toolTipBase;
  // Texts.
  Color text, highlightedText, placeholder, link;
  Color disabledText;  // a disabled selection shows as a field (base)
  // Frames and separators.
  Color line, shadow;
};

NightColors NightPalette();

// The contrast ratio of two colours as the red filter shows them: relative
// luminance (sRGB, linearised, weighted as for the eye) of the red channel
// alone, (lighter + 0.05) / (darker + 0.05).
double RedContrast(Color a, Color b);

// The red level a picture's pixel (r, g, b) shows at night: its luminance, or
// for self-drawn controls and drawings made for a light window, the luminance
// turned over and stretched, so that their light faces go black and their
// marks, even mid-toned ones, go full red.
int NightShade(int r, int g, int b, bool turnedOver);

// The red level at night of a drawing made for a dark window (a companion's
// own night colours): its dim greys on dark cells are lifted, darkest cells
// to black and dim text to full red, so that text keeps 4.5:1.
int NightShadeLifted(int r, int g, int b);

}  // namespace tk
