// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on a canvas, read back pixel by pixel.
#include <gtest/gtest.h>

#include "tests/support/pixels.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/images.h"
#include "toolkit/windows.h"

namespace {

// Checks the drawing calls by painting on a small canvas or image and comparing single pixels with
// the expected colours. The fixture opens an invisible window, puts a 100 by 80 canvas in it,
// starts a drawing and paints the canvas white, so a pixel that a test leaves alone reads white.
// Pixels are read only after StopDrawing. The drawing calls name no target: they go to whichever
// drawing was started last, under the mode and clipping then in force.
constexpr tk::Control kCanvas{60};
constexpr tk::Color kWhite = tk::Rgb(255, 255, 255);
constexpr tk::Color kRed = tk::Rgb(255, 0, 0);
constexpr tk::Color kBlue = tk::Rgb(0, 0, 255);
constexpr tk::Color kGreen = tk::Rgb(0, 128, 0);

class CanvasDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(tk::Window{50}, 0, 0, 200, 150, "drawing", tk::WindowInvisible), tk::Window{50});
    ASSERT_EQ(tk::CanvasControl(tk::Control{60}, 0, 0, 100, 80), tk::Control{60});
    ASSERT_TRUE(tk::StartDrawingCanvas(tk::Control{60}));
    tk::Box(0, 0, 100, 80, kWhite);
  }
  void TearDown() override {
    // Many tests end their drawing themselves, so it is stopped only if one is still open, for
    // instance after a failed assertion.
    if (tk::IsDrawing()) tk::StopDrawing();
    tk::CloseWindow(tk::Window{50});
    // The scale factors are set without naming a window, so they are put back to 1 for whichever
    // test runs next.
    tk::SetScaleFactors(1.0, 1.0);
  }
  static tk::Color At(int x, int y) { return tk::CanvasPixel(kCanvas, x, y); }
};

TEST_F(CanvasDrawing, FilledBoxCoversExactlyItsPixels) {
  tk::Box(2, 3, 10, 5, kRed);
  tk::StopDrawing();
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The last pixel is start + size - 1: columns 2 to 2 + 10 - 1 = 11 and rows 3 to 3 + 5 - 1 =
      // 7. The scan covers columns 0 to 15 and rows 0 to 11, so it sees past all four sides.
      const bool inside = x >= 2 && x <= 11 && y >= 3 && y <= 7;
      EXPECT_PIXEL(kCanvas, x, y, inside ? kRed : kWhite);
    }
  }
}

TEST_F(CanvasDrawing, OutlinedBoxDrawsOnlyItsBorderPixels) {
  tk::DrawingMode(tk::DrawOutlined);
  tk::Box(0, 0, 10, 10, kBlue);
  tk::StopDrawing();
  EXPECT_PIXEL(kCanvas, 0, 0, kBlue);
  EXPECT_PIXEL(kCanvas, 9, 0, kBlue);
  EXPECT_PIXEL(kCanvas, 0, 9, kBlue);
  EXPECT_PIXEL(kCanvas, 9, 9, kBlue);
  EXPECT_PIXEL(kCanvas, 5, 0, kBlue);
  EXPECT_PIXEL(kCanvas, 9, 5, kBlue);
  // (1, 1) and (8, 8) lie just within the border, so an outline two pixels thick would fail here;
  // (10, 5) and (5, 10) lie one past the box.
  EXPECT_PIXEL(kCanvas, 1, 1, kWhite);
  EXPECT_PIXEL(kCanvas, 8, 8, kWhite);
  EXPECT_PIXEL(kCanvas, 10, 5, kWhite);
  EXPECT_PIXEL(kCanvas, 5, 10, kWhite);
}

TEST_F(CanvasDrawing, LinesIncludeBothEnds) {
  struct Case {
    int x, y, w, h;
    int endX, endY;  // last pixel
  } cases[] = {
      {10, 10, 20, 1, 29, 10},  // horizontal, 20 pixels
      {5, 20, 1, 15, 5, 34},    // vertical, 15 pixels
      {40, 40, 10, 10, 49, 49}, // diagonal
  };
  for (const Case& c : cases) tk::Line(c.x, c.y, c.w, c.h, kRed);
  // LineXY takes the end point itself, so 60 to 70 is 11 pixels, whereas Line takes a pixel count:
  // x 10 with width 20 ends at 29.
  tk::LineXY(60, 5, 70, 5, kBlue);
  tk::StopDrawing();
  for (const Case& c : cases) {
    EXPECT_PIXEL(kCanvas, c.x, c.y, kRed) << "start of the line";
    EXPECT_PIXEL(kCanvas, c.endX, c.endY, kRed) << "end of the line from (" << c.x << ", " << c.y << ")";
  }
  EXPECT_PIXEL(kCanvas, 30, 10, kWhite);  // one past the horizontal line
  EXPECT_PIXEL(kCanvas, 5, 35, kWhite);   // one past the vertical line
  EXPECT_PIXEL(kCanvas, 50, 50, kWhite);
  EXPECT_PIXEL(kCanvas, 45, 45, kRed);
  for (int x = 60; x <= 70; ++x) EXPECT_PIXEL(kCanvas, x, 5, kBlue);
  EXPECT_PIXEL(kCanvas, 71, 5, kWhite);
}

TEST_F(CanvasDrawing, PlotSetsOnePixel) {
  tk::Plot(7, 8, kGreen);
  tk::StopDrawing();
  EXPECT_PIXEL(kCanvas, 7, 8, kGreen);
  EXPECT_PIXEL(kCanvas, 6, 8, kWhite);
  EXPECT_PIXEL(kCanvas, 7, 9, kWhite);
}

TEST_F(CanvasDrawing, RoundedBoxLeavesCornersAndFillsItsMiddle) {
  // From (10, 10), 40 by 30 ends at column 49 and row 39. The edge checks use x 30 and y 25, which
  // are beyond the 7 pixels that the rounding takes at each corner.
  tk::RoundBox(10, 10, 40, 30, 7, 7, kRed);
  tk::DrawingMode(tk::DrawOutlined);
  tk::RoundBox(55, 10, 40, 30, 7, 7, kBlue);
  tk::StopDrawing();
  EXPECT_PIXEL(kCanvas, 10, 10, kWhite);  // the rounded corner stays
  EXPECT_PIXEL(kCanvas, 49, 39, kWhite);
  EXPECT_PIXEL(kCanvas, 30, 25, kRed);
  EXPECT_PIXEL(kCanvas, 30, 10, kRed);  // straight top edge
  EXPECT_PIXEL(kCanvas, 10, 25, kRed);  // straight left edge
  EXPECT_PIXEL(kCanvas, 49, 25, kRed);  // last column
  EXPECT_PIXEL(kCanvas, 50, 25, kWhite);
  // Outline: edges on the border pixels, the middle untouched.
  EXPECT_PIXEL(kCanvas, 75, 10, kBlue);
  EXPECT_PIXEL(kCanvas, 75, 39, kBlue);
  EXPECT_PIXEL(kCanvas, 55, 25, kBlue);
  EXPECT_PIXEL(kCanvas, 94, 25, kBlue);
  EXPECT_PIXEL(kCanvas, 75, 25, kWhite);
  EXPECT_PIXEL(kCanvas, 55, 10, kWhite);
}

TEST_F(CanvasDrawing, ClippingLimitsDrawingUntilUnclipped) {
  // Five pixels from 10 are 10 to 14, so of the red box, which spans 0 to 29, only that square may
  // appear.
  tk::ClipOutput(10, 10, 5, 5);
  tk::Box(0, 0, 30, 30, kRed);
  tk::UnclipOutput();
  // This box lies wholly outside the former clip, so it shows only if the clip was really lifted.
  tk::Box(40, 0, 5, 5, kBlue);
  tk::StopDrawing();
  EXPECT_PIXEL(kCanvas, 10, 10, kRed);
  EXPECT_PIXEL(kCanvas, 14, 14, kRed);
  EXPECT_PIXEL(kCanvas, 9, 10, kWhite);
  EXPECT_PIXEL(kCanvas, 15, 14, kWhite);
  EXPECT_PIXEL(kCanvas, 0, 0, kWhite);
  EXPECT_PIXEL(kCanvas, 42, 2, kBlue);
}

TEST_F(CanvasDrawing, TextReturnsItsEndAndTransparentModeKeepsBackground) {
  const int width = tk::TextWidth("Abc");
  const int height = tk::TextHeight("Abc");
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  // The returned x is the start plus TextWidth, and it must be the same whether or not the
  // background is filled.
  EXPECT_EQ(tk::DrawText(5, 5, "Abc", kRed, kBlue), 5 + width);
  tk::DrawingMode(tk::DrawTransparent);
  EXPECT_EQ(tk::DrawText(5, 40, "Abc", kRed, kBlue), 5 + width);
  tk::StopDrawing();
  // Opaque mode fills the text's box with the background colour.
  int blue = 0, blueTransparent = 0, redTransparent = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 5; x < 5 + width; ++x) {
      if (At(x, 5 + y) == kBlue) ++blue;
      if (At(x, 40 + y) == kBlue) ++blueTransparent;
      // Any colour but white counts as text, since smoothed glyph edges need not be pure red.
      if (At(x, 40 + y) != kWhite) ++redTransparent;
    }
  }
  // The glyphs hide part of the background, by an amount that depends on the font, so a third of
  // the box is enough.
  EXPECT_GT(blue, width * height / 3);
  EXPECT_EQ(blueTransparent, 0);
  EXPECT_GT(redTransparent, 0);
}

TEST_F(CanvasDrawing, ImagesBlendByAlphaAndStretch) {
  // An opaque red picture and a fully transparent one.
  const tk::Image picture = tk::CreateImage(tk::kFresh, 4, 4, kRed, 255);
  ASSERT_NE(picture, tk::Image{0});
  tk::StopDrawing();
  const tk::Image clear = tk::CreateImage(tk::kFresh, 2, 4, 0, 0);
  ASSERT_NE(clear, tk::Image{0});
  // Reopening the drawing must keep what SetUp painted: the white pixels expected below come from
  // there.
  ASSERT_TRUE(tk::StartDrawingCanvas(tk::Control{60}));
  tk::DrawImage(picture, 0, 0);           // 4x4 red
  tk::DrawImage(clear, 20, 0);            // invisible
  tk::DrawImage(picture, 30, 0, 12, 8);   // stretched
  tk::DrawAlphaImage(picture, 60, 0, 128);  // half opacity over white
  tk::StopDrawing();
  EXPECT_PIXEL(kCanvas, 3, 3, kRed);
  EXPECT_PIXEL(kCanvas, 4, 0, kWhite);
  EXPECT_PIXEL(kCanvas, 20, 0, kWhite);
  // Stretched to 12 by 8 at x 30, the picture ends at column 30 + 12 - 1 = 41 and row 7.
  EXPECT_PIXEL(kCanvas, 41, 7, kRed);
  EXPECT_PIXEL(kCanvas, 42, 0, kWhite);
  EXPECT_PIXEL(kCanvas, 30, 8, kWhite);
  const tk::Color half = At(61, 1);
  EXPECT_EQ(tk::Red(half), 255) << "(61, 1) " << tk::test::ColourText(half);
  // Red at opacity 128 over white leaves 255 - 128 = 127 of the white's green and blue, while red
  // is 255 in both colours and stays so. The margin of 2 allows for rounding in the blend.
  EXPECT_NEAR(tk::Green(half), 127, 2) << "(61, 1) " << tk::test::ColourText(half);
  EXPECT_NEAR(tk::Blue(half), 127, 2) << "(61, 1) " << tk::test::ColourText(half);
  tk::FreeImage(picture);
  tk::FreeImage(clear);
}

TEST_F(CanvasDrawing, PartlyTransparentImagePixelsBlendWithTheCanvas) {
  const tk::Image picture = tk::CreateImage(tk::kFresh, 2, 2, kBlue, 64);
  ASSERT_TRUE(tk::StartDrawingCanvas(kCanvas));
  tk::DrawingMode(tk::DrawAlphaBlend);
  tk::DrawImage(picture, 0, 0);
  tk::StopDrawing();
  const tk::Color mixed = At(0, 0);
  // Blue at alpha 64 over white leaves 255 - 64 = 191 of red and green.
  EXPECT_NEAR(tk::Red(mixed), 191, 2) << "(0, 0) " << tk::test::ColourText(mixed);
  EXPECT_NEAR(tk::Green(mixed), 191, 2) << "(0, 0) " << tk::test::ColourText(mixed);
  EXPECT_EQ(tk::Blue(mixed), 255) << "(0, 0) " << tk::test::ColourText(mixed);
  tk::FreeImage(picture);
}

TEST_F(CanvasDrawing, ResizeKeepsTheDrawingThatStillFits) {
  tk::Box(0, 0, 10, 10, kRed);
  tk::Box(90, 70, 10, 10, kBlue);
  tk::StopDrawing();
  // With nullopt for x and y only the size changes: wider by 20, lower by 30.
  tk::ResizeControl(tk::Control{60}, std::nullopt, std::nullopt, 120, 50);
  EXPECT_EQ(tk::CanvasImageWidth(tk::Control{60}), 120);
  EXPECT_EQ(tk::CanvasImageHeight(tk::Control{60}), 50);
  EXPECT_PIXEL(kCanvas, 5, 5, kRed);
  EXPECT_PIXEL(kCanvas, 95, 45, kWhite);  // the blue box was cut off below 50
  EXPECT_PIXEL(kCanvas, 110, 10, kWhite); // new area
  // Column 120 is one past the new width. The -1 cannot be mistaken for a colour, as black is 0.
  EXPECT_PIXEL(kCanvas, 120, 10, -1);     // outside
}

TEST_F(CanvasDrawing, ResizingTheCanvasEndsTheDrawingOpenOnIt) {
  // The canvas's image is replaced on every size change, an empty one included:
  // a drawing left open would paint into the image that went.
  struct Case {
    int w, h;
  } cases[] = {{120, 50}, {0, 0}, {0, 40}, {30, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(tk::StartDrawingCanvas(tk::Control{60}));
    tk::ResizeControl(tk::Control{60}, std::nullopt, std::nullopt, c.w, c.h);
    // Only the product is compared, so {0, 40} and {30, 0} ask for an empty image without saying
    // which side is reported as zero.
    EXPECT_EQ(tk::CanvasImageWidth(tk::Control{60}) * tk::CanvasImageHeight(tk::Control{60}), c.w * c.h);
    EXPECT_FALSE(tk::IsDrawing()) << c.w << "x" << c.h;
    // With the drawing ended, this call has to be ignored rather than reach the image that was
    // replaced.
    tk::Box(0, 0, 5, 5, kRed);
    // Going back to 100 by 80 gives the next case a canvas with pixels to draw on and a real
    // change of size.
    tk::ResizeControl(tk::Control{60}, std::nullopt, std::nullopt, 100, 80);
  }
}

TEST_F(CanvasDrawing, DrawingOnAnImageChangesItsPixels) {
  tk::StopDrawing();
  const tk::Image picture = tk::CreateImage(tk::kFresh, 8, 8, kWhite, 255);
  ASSERT_TRUE(tk::StartDrawingImage(picture));
  // Three pixels from 2 are 2 to 4, so (5, 5) is the first one diagonally outside.
  tk::Box(2, 2, 3, 3, kGreen);
  tk::StopDrawing();
  EXPECT_IMAGE_PIXEL(picture, 2, 2, kGreen);
  EXPECT_IMAGE_PIXEL(picture, 5, 5, kWhite);
  EXPECT_EQ(tk::ImagePixelAlpha(picture, 3, 3), 255);
  tk::FreeImage(picture);
}

TEST_F(CanvasDrawing, StartFailsWithoutATarget) {
  tk::StopDrawing();
  EXPECT_FALSE(tk::StartDrawingCanvas(tk::Control{12345}));
  EXPECT_FALSE(tk::IsDrawing());
  EXPECT_FALSE(tk::StartDrawingImage(tk::Image{12345}));
  // Drawing calls without an open drawing are ignored.
  tk::Box(0, 0, 5, 5, kRed);
  EXPECT_PIXEL(kCanvas, 0, 0, kWhite);
}

TEST(CanvasScale, ImageIsTheLogicalSizeTimesTheScaleFactors) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{51}, 0, 0, 200, 150, "scaled", tk::WindowInvisible), tk::Window{51});
  // The factors are set before the canvas is created, because its image is expected to have the
  // scaled size from the start.
  tk::SetScaleFactors(1.5, 1.5);
  ASSERT_EQ(tk::CanvasControl(tk::Control{61}, 0, 0, 61, 21), tk::Control{61});
  // 61 * 1.5 = 91.5 and 21 * 1.5 = 31.5; cutting the fraction off would give 91 and 31 instead.
  EXPECT_EQ(tk::CanvasImageWidth(tk::Control{61}), 92);   // 91.5 rounded
  EXPECT_EQ(tk::CanvasImageHeight(tk::Control{61}), 32);  // 31.5 rounded
  EXPECT_DOUBLE_EQ(tk::ScaledX(10), 15.0);
  EXPECT_DOUBLE_EQ(tk::UnscaledY(30), 20.0);
  tk::SetScaleFactors(1.0, 1.0);
  tk::CloseWindow(tk::Window{51});
}

}  // namespace
