// SPDX-License-Identifier: GPL-3.0-or-later
// The night palette read as the red filter shows it: every text against every
// background it is drawn on, and the measure itself on colours whose answer
// is known.
#include "toolkit/night_palette.h"

#include <gtest/gtest.h>

namespace {

// Judges colours by their red channel alone, as they look through a red filter. The first test
// pins RedContrast to known ratios, and later tests rely on it to hold the night palette, and
// drawings lifted for a dark window, to minimum contrasts. NightShade is compared with exact
// shades instead. The tests walk tables of named cases with non-fatal checks, so one run reports
// each case that is off.
TEST(NightPalette, RedContrastSeesOnlyTheRedChannel) {
  struct Case {
    const char* name;
    tk::Color a, b;
    double want;
  };
  // 5.252 is (0.2126 + 0.05) / 0.05, the WCAG contrast formula with only red's share of luminance.
  // It is the highest ratio red can reach, so 4.5 on black already takes a red of about 235. Cyan
  // and navy both have red 0, hence 1.0.
  const Case cases[] = {
      {"red on black", tk::Rgb(255, 0, 0), tk::Rgb(0, 0, 0), 5.252},
      {"white on black loses green and blue", tk::Rgb(255, 255, 255), tk::Rgb(0, 0, 0), 5.252},
      {"the day form's cyan on navy vanishes", tk::Rgb(0, 255, 255), tk::Rgb(0, 19, 152), 1.0},
      {"order does not matter", tk::Rgb(0, 0, 0), tk::Rgb(255, 0, 0), 5.252},
      {"mid red on black", tk::Rgb(128, 0, 0), tk::Rgb(0, 0, 0), 1.918},
  };
  for (const auto& c : cases) EXPECT_NEAR(tk::RedContrast(c.a, c.b), c.want, 0.001) << c.name;
}

TEST(NightPalette, EveryTextAndLineStandsOutOnRedAlone) {
  const tk::NightColors n = tk::NightPalette();
  struct Pair {
    const char* name;
    tk::Color front, back;
    double minimum;  // 4.5 for text, 3 for lines
  };
  const Pair pairs[] = {
      {"text on window", n.text, n.window, 4.5},
      {"text on field", n.text, n.base, 4.5},
      {"text on alternate row", n.text, n.alternateBase, 4.5},
      {"text on button", n.text, n.button, 4.5},
      {"text on tooltip", n.text, n.toolTipBase, 4.5},
      {"selected text on selection", n.highlightedText, n.highlight, 4.5},
      {"placeholder on field", n.placeholder, n.base, 4.5},
      {"disabled text on window", n.disabledText, n.window, 4.5},
      {"disabled text on field", n.disabledText, n.base, 4.5},
      {"disabled text on button", n.disabledText, n.button, 4.5},
      // A disabled selection takes the field's colour: no pair of its own.
      {"link on window", n.link, n.window, 4.5},
      {"link on field", n.link, n.base, 4.5},
      {"frame on window", n.line, n.window, 3.0},
      {"frame on field", n.line, n.base, 3.0},
      {"frame on button", n.line, n.button, 3.0},
  };
  for (const auto& p : pairs) {
    EXPECT_GE(tk::RedContrast(p.front, p.back), p.minimum)
        << p.name << ": red " << tk::Red(p.front) << " on red " << tk::Red(p.back);
  }
  // The selection must still be seen as one, and fields apart from the window.
  EXPECT_GT(tk::Red(n.highlight), tk::Red(n.base)) << "selection no brighter than a field";
  // Together with the check above, red must rise strictly from window to field to selection; equal
  // values fail.
  EXPECT_GT(tk::Red(n.base), tk::Red(n.window)) << "fields no brighter than the window";
}

TEST(NightPalette, PicturesKeepTheirLuminanceAndControlsTurnOver) {
  struct Case {
    const char* name;
    int r, g, b;
    bool turnedOver;
    int want;
  };
  // Without turning over, the shade is the colour's own lightness: 200 of green times its luma
  // weight 0.587 gives 117. Turned over, darker input gives brighter red: 240 becomes 0, 160
  // becomes 140 and 0 becomes 255.
  const Case cases[] = {
      {"white picture", 255, 255, 255, false, 255},
      {"green leaf keeps its light", 0, 200, 0, false, 117},
      {"light control face goes black", 240, 240, 240, true, 0},
      {"black control ink goes bright", 0, 0, 0, true, 255},
      {"the switch's green check goes full red", 34, 139, 34, true, 255},
      {"a mid grey frame stays between", 160, 160, 160, true, 140},
      {"the light top of the check stays 3:1 from black", 70, 190, 60, true, 193},
  };
  for (const auto& c : cases) EXPECT_EQ(tk::NightShade(c.r, c.g, c.b, c.turnedOver), c.want) << c.name;
}

TEST(NightPalette, DrawingsForADarkWindowKeepTheirTextReadable) {
  struct Pair {
    const char* name;
    tk::Color text, cell;
  };
  // Packs the lifted shade into a pure red colour; RedContrast ignores green and blue, so leaving
  // them at 0 loses nothing.
  const auto lifted = [](tk::Color c) { return tk::Rgb(tk::NightShadeLifted(tk::Red(c), tk::Green(c), tk::Blue(c)), 0, 0); };
  const Pair pairs[] = {
      {"dim grey on a dark cell", tk::Rgb(110, 120, 138), tk::Rgb(20, 26, 36)},
      {"dim grey on a lighter cell", tk::Rgb(110, 120, 138), tk::Rgb(34, 44, 66)},
      {"text on the window", tk::Rgb(170, 180, 196), tk::Rgb(11, 14, 20)},
      {"bright text on a lighter cell", tk::Rgb(214, 220, 230), tk::Rgb(34, 44, 66)},
  };
  for (const auto& p : pairs) {
    // Text and cell are both lifted, as a whole drawing would be, so the lift must widen the gap
    // between them and not merely brighten. Even the brightest pair, red 214 on 34, reaches only
    // about 3.6 unlifted.
    EXPECT_GE(tk::RedContrast(lifted(p.text), lifted(p.cell)), 4.5)
        << p.name << ": red " << tk::Red(lifted(p.text)) << " on red " << tk::Red(lifted(p.cell));
    // Unlifted, the filter leaves them too close: why lifting is needed.
    EXPECT_LT(tk::RedContrast(p.text, p.cell), 4.5) << p.name;
  }
}

}  // namespace
