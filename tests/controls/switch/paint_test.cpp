// SPDX-License-Identifier: GPL-3.0-or-later
// What a switch paints, read back from its canvas pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/switch/switch.h"
#include "tests/controls/switch/switch_fixture.h"
#include "toolkit/toolkit.h"

namespace switchtest {
namespace {

using switchctl::BlendColor;
using switchctl::SwitchColorText;
using switchctl::SwitchColorTrack;
using switchctl::SwitchImages;
using switchctl::SwitchNoBorder;

// The colours must differ, or the pixel checks below could not tell the parts apart.
void ExpectDistinctColours(const switchctl::SwitchRecord& r) {
  // The same blend BasePixel uses for an untinted track. If two of the parts shared a colour, a
  // knob drawn in the wrong half could still match.
  const tk::Color track = BlendColor(r.backgroundColor, r.frameColor, 75);
  EXPECT_NE(r.knobColor, track);
  EXPECT_NE(r.knobColor, r.frameColor);
  EXPECT_NE(track, r.frameColor);
}

// Bounding box of the glyph's visible pixels in its own 16 x 16 picture.
Box GlyphInk(int image) {
  // Starts inside out, with x0 and y0 past the far edge and x1 and y1 at -1, so the first visible
  // pixel sets all four sides. A picture with no visible pixel keeps x1 below x0 and reads as
  // Empty().
  Box box{tk::ImageWidth(tk::Image{image}), tk::ImageHeight(tk::Image{image}), -1, -1};
  for (int y = 0; y < tk::ImageHeight(tk::Image{image}); ++y) {
    for (int x = 0; x < tk::ImageWidth(tk::Image{image}); ++x) {
      // Pixels less than about half opaque are ignored, so a faint soft edge does not widen the
      // extent that the drawn glyph must reach.
      if (tk::ImagePixelAlpha(tk::Image{image}, x, y) < 128) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

struct GlyphCase {
  bool on;
  Box drawn;  // where the 12 x 12 glyph goes
  Hue hue;
};

class ProgramSwitchPaint : public SwitchTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(ProgramSwitchPaint, KnobSeparatorOutlineAndGlyph) {
  const GlyphCase c = GetParam();
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  // A new switch starts off, so a single click gives the on state; the state check below stops the
  // test if either assumption fails.
  if (c.on) Click(kSwitch);
  const switchctl::SwitchRecord& r = Record(kSwitch);
  ASSERT_EQ(r.state, c.on ? 1 : 0);
  // The fixed coordinates below hold only for a canvas picture of exactly 60 x 20 pixels.
  ASSERT_EQ(tk::CanvasImageWidth(tk::Control{kSwitch}), 60);
  ASSERT_EQ(tk::CanvasImageHeight(tk::Control{kSwitch}), 20);
  EXPECT_EQ(r.knobWidth, 30);
  ExpectDistinctColours(r);

  // Stated directly once, so the shared oracle is not the only witness.
  const int knobX = c.on ? 30 : 0;
  // The middle of the half the knob leaves free. The knob probe at knobX + 2 steps past the
  // outline at column 0 when off and past the separator at column 30 when on.
  const int trackX = c.on ? 15 : 45;
  EXPECT_PIXEL(tk::Control{kSwitch}, knobX + 2, 2, r.knobColor);
  EXPECT_PIXEL(tk::Control{kSwitch}, trackX, 10, BlendColor(r.backgroundColor, r.frameColor, 75));
  // The separator stays at column W / 2 = 30 in both states and covers the first column of the on
  // knob. Rows 0 and 19 belong to the outline, which has the same colour, so the full height can
  // be checked.
  for (int y = 0; y < 20; ++y) EXPECT_PIXEL(tk::Control{kSwitch}, 30, y, r.frameColor) << "separator, y " << y;
  for (int x = 0; x < 60; ++x) {
    EXPECT_PIXEL(tk::Control{kSwitch}, x, 0, r.frameColor) << "outline, x " << x;
    EXPECT_PIXEL(tk::Control{kSwitch}, x, 19, r.frameColor) << "outline, x " << x;
  }

  // Everything outside the glyph's 12 x 12 cell is knob, track or line.
  std::vector<tk::Color> ink;
  // ForeignPixels reports a failure itself for a differing pixel outside the cell; the colours of
  // those inside are collected in ink for the hue check.
  const Box found = ForeignPixels(r, kSwitch, c.drawn, &ink);
  ASSERT_FALSE(found.Empty()) << "no glyph drawn";

  // The glyph keeps roughly its own extent, scaled by 12/16 (smoothing may eat a pixel).
  const Box art = GlyphInk(c.on ? switches.ImgSwitchOn() : switches.ImgSwitchOff());
  ASSERT_FALSE(art.Empty());
  // Only a lower bound is needed, since the cell passed to ForeignPixels already limits the size
  // from above. Art 16 pixels wide must show at least 16 * 3 / 4 - 2 = 10 columns.
  EXPECT_GE(found.Width(), art.Width() * 3 / 4 - 2);
  EXPECT_GE(found.Height(), art.Height() * 3 / 4 - 2);
  EXPECT_EQ(DominantHue(ink), c.hue);
}

// The glyph is 20 - 8 = 12 pixels square and centred on the 30-wide knob: x starts at (30 - 12) /
// 2 = 9 and y at (20 - 12) / 2 = 4, giving 9..20 and 4..15. The on knob shifts x by 30, to 39..50.
INSTANTIATE_TEST_SUITE_P(States, ProgramSwitchPaint,
                         ::testing::Values(GlyphCase{false, Box{9, 4, 20, 15}, Hue::Red},
                                           GlyphCase{true, Box{39, 4, 50, 15}, Hue::Green}),
                         [](const auto& p) { return std::string(p.param.on ? "On" : "Off"); });

// Switches without glyphs or labels: only the knob moves between the halves.
struct ShapeCase {
  // Becomes the suffix of the test name, so it must be unique in the suite and contain only
  // characters gtest accepts there.
  const char* name;
  int width, height, flags;
  bool on;
  enum Part { Frame, Knob, Track } lastColumn;  // column W - 1, rows 1 .. H - 2
};

class SwitchShape : public SwitchTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SwitchShape, PixelsMatchTheLayout) {
  const ShapeCase c = GetParam();
  ASSERT_EQ(switches.SwitchCreate(kSwitch, 5, 5, c.width, c.height, "", "", c.flags, -1), kSwitch);
  if (c.on) Click(kSwitch);
  const switchctl::SwitchRecord& r = Record(kSwitch);
  EXPECT_EQ(r.knobWidth, c.width / 2);
  // An empty box allows no pixel to differ, so the whole canvas must equal BasePixel and the
  // returned box carries no news.
  ForeignPixels(r, kSwitch, Box{});

  const tk::Color stateColor = c.on ? r.onColor : r.offColor;
  // Worked out again here instead of calling BasePixel, so the last column has a second witness.
  // The tinted track puts the state colour first in the blend, the plain one the background.
  const tk::Color track = (c.flags & SwitchColorTrack) ? BlendColor(stateColor, r.backgroundColor, 10)
                                                       : BlendColor(r.backgroundColor, r.frameColor, 75);
  const tk::Color want = c.lastColumn == ShapeCase::Frame  ? r.frameColor
                         : c.lastColumn == ShapeCase::Knob ? r.knobColor
                                                           : track;
  // The top and bottom rows are left out because a border paints them in the frame colour
  // whichever part lies beneath.
  for (int y = 1; y < c.height - 1; ++y)
    EXPECT_PIXEL(tk::Control{kSwitch}, c.width - 1, y, want) << "last column, y " << y;
}

// TinyOdd has a knob of 7 / 2 = 3 columns. When on it spans 3..5, with the separator over column
// 3, so column 6 shows the track.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SwitchShape,
    ::testing::Values(ShapeCase{"EvenOff", 60, 20, 0, false, ShapeCase::Frame},
                      ShapeCase{"EvenOn", 60, 20, 0, true, ShapeCase::Frame},
                      ShapeCase{"EvenOnNoBorder", 60, 20, SwitchNoBorder, true, ShapeCase::Knob},
                      ShapeCase{"EvenOffNoBorder", 60, 20, SwitchNoBorder, false, ShapeCase::Track},
                      // W = 61: knob 30, so the on knob stops at x 59 and column 60 stays uncovered.
                      ShapeCase{"OddOn", 61, 20, 0, true, ShapeCase::Frame},
                      ShapeCase{"OddOnNoBorder", 61, 20, SwitchNoBorder, true, ShapeCase::Track},
                      ShapeCase{"OddOffNoBorder", 61, 20, SwitchNoBorder, false, ShapeCase::Track},
                      ShapeCase{"TintedOn", 60, 20, SwitchColorTrack | SwitchNoBorder, true, ShapeCase::Knob},
                      ShapeCase{"TintedOff", 60, 20, SwitchColorTrack | SwitchNoBorder, false, ShapeCase::Track},
                      ShapeCase{"TinyOdd", 7, 5, SwitchNoBorder, true, ShapeCase::Track}),
    [](const auto& p) { return std::string(p.param.name); });

// States the odd layout in plain coordinates, without BasePixel. The on knob spans 30..59, but the
// separator covers its first column, so knob colour begins at 31.
TEST_F(SwitchTest, OddWidthOnStateLeavesTheOutlineColumnShowing) {
  ASSERT_EQ(switches.SwitchCreate(kSwitch, 5, 5, 61, 20, "", "", 0, -1), kSwitch);
  Click(kSwitch);
  const switchctl::SwitchRecord& r = Record(kSwitch);
  EXPECT_EQ(r.knobWidth, 30);
  EXPECT_PIXEL(tk::Control{kSwitch}, 30, 10, r.frameColor);  // separator
  EXPECT_PIXEL(tk::Control{kSwitch}, 31, 10, r.knobColor);
  EXPECT_PIXEL(tk::Control{kSwitch}, 59, 10, r.knobColor);
  EXPECT_PIXEL(tk::Control{kSwitch}, 60, 10, r.frameColor);
}

// At 8 pixels high or less the glyph's height comes to 0 or less: no glyph at all.
class LowSwitch : public SwitchTest, public ::testing::WithParamInterface<int> {};

TEST_P(LowSwitch, ShowsNoGlyph) {
  const int height = GetParam();
  ASSERT_EQ(switches.SwitchCreate(kSwitch, 5, 5, 60, height, "", "", SwitchImages, -1), kSwitch);
  // Proves that the picture exists, so a missing glyph below is due to the height and not to an
  // image that was never made.
  ASSERT_NE(switches.ImgSwitchOff(), 0);
  ForeignPixels(Record(kSwitch), kSwitch, Box{});
  Click(kSwitch);
  // Record is looked up again so that BasePixel works from the state after the click, with the
  // knob in the right half.
  ForeignPixels(Record(kSwitch), kSwitch, Box{});
}

// 8 is the boundary, where 8 - 8 leaves a height of 0; 5 gives -3 and covers the negative side.
INSTANTIATE_TEST_SUITE_P(Heights, LowSwitch, ::testing::Values(8, 5), [](const ::testing::TestParamInfo<int>& p) {
  return "Height" + std::to_string(p.param);
});

TEST_F(SwitchTest, TallSwitchDrawsTheGlyphAtItsOwnSize) {
  // H - 8 = 23 is above 16: the glyph is not limited and lands 1:1 at
  // ((31 - 16) / 2, (31 - 16) / 2) = (7, 7), both halvings rounded down.
  ASSERT_EQ(switches.SwitchCreate(kSwitch, 5, 5, 62, 31, "", "", SwitchImages, -1), kSwitch);
  const switchctl::SwitchRecord& r = Record(kSwitch);
  ASSERT_EQ(r.knobWidth, 31);
  std::vector<tk::Color> ink;
  // The box is inclusive, so 16 pixels from 7 end at 22.
  ForeignPixels(r, kSwitch, Box{7, 7, 22, 22}, &ink);
  EXPECT_EQ(DominantHue(ink), Hue::Red);

  const int glyph = switches.ImgSwitchOff();
  int opaque = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int alpha = tk::ImagePixelAlpha(tk::Image{glyph}, x, y);
      // Only fully opaque and fully clear pixels have a result known without the blending rule;
      // those in between are skipped. Comparing pixel by pixel works only because the glyph is not
      // scaled.
      if (alpha == 255) {
        ++opaque;
        EXPECT_PIXEL(tk::Control{kSwitch}, 7 + x, 7 + y, tk::ImagePixel(tk::Image{glyph}, x, y)) << "glyph pixel (" << x << ", " << y << ")";
      } else if (alpha == 0) {
        EXPECT_PIXEL(tk::Control{kSwitch}, 7 + x, 7 + y, r.knobColor) << "clear glyph pixel (" << x << ", " << y << ")";
      }
    }
  }
  // Without this count, a picture lacking opaque pixels would pass the loop with no glyph colour
  // compared.
  EXPECT_GT(opaque, 0);
}

struct LabelCase {
  const char* name;
  int flags;
  bool on;
  Hue hue;  // None: the plain text colour
};

class SwitchLabel : public SwitchTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(SwitchLabel, DrawnOnTheKnobWhenNoGlyph) {
  const LabelCase c = GetParam();
  ASSERT_EQ(switches.SwitchCreate(kSwitch, 5, 5, 60, 20, "ON", "OFF", c.flags, -1), kSwitch);
  if (c.on) Click(kSwitch);
  const switchctl::SwitchRecord& r = Record(kSwitch);
  // The knob without its lines: columns 0 and 59 are outline, 30 is the separator, and rows 0 and
  // 19 are outline. A label that runs onto one of them fails in ForeignPixels.
  const Box knobInside = c.on ? Box{31, 1, 58, 18} : Box{1, 1, 29, 18};
  std::vector<tk::Color> ink;
  const Box found = ForeignPixels(r, kSwitch, knobInside, &ink);
  ASSERT_FALSE(found.Empty()) << "no label drawn";
  // Centred on the knob: equal margins left and right within a couple of pixels.
  const int left = found.x0 - knobInside.x0;
  const int right = knobInside.x1 - found.x1;
  // Ink at columns 8..22 of the off knob gives margins 8 - 1 = 7 and 29 - 22 = 7. The slack allows
  // for letters that do not fill their advance width evenly.
  EXPECT_LE(std::abs(left - right), 3) << "left " << left << " right " << right;
  EXPECT_EQ(DominantHue(ink), c.hue);
  if (c.hue == Hue::None) {
    // The plain label has the text colour at the heart of its strokes.
    int darkest = 3 * 255;
    // Smoothed edges mix text and knob colour, so the darkest pixel is taken as the stroke's core.
    // This relies on the text being darker than the knob.
    for (tk::Color k : ink) darkest = std::min(darkest, tk::Red(k) + tk::Green(k) + tk::Blue(k));
    const tk::Color t = r.textColor;
    EXPECT_LE(std::abs(darkest - (tk::Red(t) + tk::Green(t) + tk::Blue(t))), 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Labels, SwitchLabel,
                         ::testing::Values(LabelCase{"PlainOff", 0, false, Hue::None},
                                           LabelCase{"PlainOn", 0, true, Hue::None},
                                           LabelCase{"ColouredOff", SwitchColorText, false, Hue::Red},
                                           LabelCase{"ColouredOn", SwitchColorText, true, Hue::Green}),
                         [](const auto& p) { return std::string(p.param.name); });

// The two switches differ only in their texts and position, so a label drawn beside or under the
// glyph would make their canvases differ.
TEST_F(SwitchTest, GlyphsHideTheLabels) {
  ASSERT_EQ(switches.SwitchCreate(20, 5, 5, 60, 20, "ON", "OFF", SwitchImages, -1), 20);
  ASSERT_EQ(switches.SwitchCreate(21, 5, 40, 60, 20, "", "", SwitchImages, -1), 21);
  // The first round compares the off state and the second the on state. Both switches are clicked
  // in between, or their knobs would lie in different halves.
  for (int round = 0; round < 2; ++round) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_PIXEL(tk::Control{20}, x, y, tk::CanvasPixel(tk::Control{21}, x, y)) << "canvas 21 drawn the same way";
    Click(20);
    Click(21);
  }
}

}  // namespace
}  // namespace switchtest
