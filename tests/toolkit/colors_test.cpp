// SPDX-License-Identifier: GPL-3.0-or-later
// Colour mixing: the one mixer behind the toolbar's highlights and the switch's track.
#include <gtest/gtest.h>

#include "tests/support/pixels.h"
#include "toolkit/colors.h"

namespace {

// Checks MixColor, and the helper ColourText that words the failure messages, against tables of
// inputs and expected results. A mix takes the given percentage of the first colour and the rest
// of the second, channel by channel, and a half goes to the even neighbour. Plain hex values hold
// blue in the high byte, so 0xFF0000 is blue, whereas Rgb takes red first.
TEST(MixColor, Table) {
  struct Case {
    tk::Color first, second;
    int percent;
    tk::Color want;
    const char* why;
  };
  const Case cases[] = {
      {0xFF0000, 0xFFFFFF, 20, tk::Rgb(204, 204, 255), "blue over white, the toolbar's hover fill"},
      {0x000000, 0xFFFFFF, 50, tk::Rgb(128, 128, 128), "127.5 goes to the even 128"},
      {0xFFFFFF, 0x000000, 32, tk::Rgb(82, 82, 82), "81.6, the press fill"},
      {tk::Rgb(240, 240, 240), tk::Rgb(160, 160, 160), 75, tk::Rgb(220, 220, 220), "the switch's neutral track"},
      {tk::Rgb(34, 139, 34), tk::Rgb(240, 240, 240), 10, tk::Rgb(219, 230, 219), "on tint"},
      {tk::Rgb(255, 0, 0), tk::Rgb(240, 240, 240), 10, tk::Rgb(242, 216, 216), "off tint"},
      {tk::Rgb(1, 3, 5), 0x000000, 50, tk::Rgb(0, 2, 2), "0.5, 1.5, 2.5 go to the even neighbour"},
      {0x000000, tk::Rgb(5, 15, 25), 10, tk::Rgb(4, 14, 22), "4.5, 13.5, 22.5 go to the even neighbour"},
      // 0.1f and 0.9f are not exact: these sums land just below .5 in single precision.
      {tk::Rgb(1, 1, 1), tk::Rgb(6, 46, 66), 10, tk::Rgb(5, 41, 59), "single precision"},
      {tk::Rgb(10, 20, 30), tk::Rgb(30, 40, 50), 50, tk::Rgb(20, 30, 40), "channels stay apart"},
      {0xFFFFFF, 0x000000, 75, tk::Rgb(191, 191, 191), "191.25"},
      {tk::Rgb(12, 34, 56), tk::Rgb(200, 100, 0), 100, tk::Rgb(12, 34, 56), "all of the first"},
      {tk::Rgb(12, 34, 56), tk::Rgb(200, 100, 0), 0, tk::Rgb(200, 100, 0), "all of the second"},
  };
  // In the single precision row, 10% of 1 plus 90% of 6 is 5.5 on paper, which would go to 6; the
  // float sum falls short, so 5 is expected.
  for (const Case& c : cases) {
    EXPECT_COLOUR(tk::MixColor(c.first, c.second, c.percent), c.want)
        << c.why << ": " << tk::test::ColourText(c.first) << " and " << tk::test::ColourText(c.second) << " at "
        << c.percent << "%";
  }
}

TEST(ColourText, RedFirstAndNoneForOutside) {
  struct Case {
    tk::Color colour;
    const char* want;
  };
  // The last row has a bit above the 24 colour bits: the text shows those 24 and adds the whole
  // value in brackets.
  const Case cases[] = {
      {tk::Rgb(0x12, 0x34, 0x56), "#123456"},
      {0xFFFF00, "#00ffff"},  // cyan: blue is the high byte
      {0, "#000000"},
      {-1, "none"},
      {0x1000000, "#000000 [0x1000000]"},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::test::ColourText(c.colour), c.want) << "colour " << c.colour;
}

}  // namespace
