// SPDX-License-Identifier: GPL-3.0-or-later
// Measurement, layout and painting of the toolbar, read back from the canvas
// pixels, at scale 1 and with injected desktop scale factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/controls/toolbar/toolbar_fixture.h"

namespace toolbar::test {
namespace {

// Layout of button, default separator, button, without captions.
struct GeometryCase {
  const char* name;
  int flags;
  double scaleX, scaleY;
  std::int64_t cellWidth, cellHeight, iconWidth, iconHeight, gap;
  int canvasHeight;       // logical, after measuring
  std::int64_t rowTop;    // every item's y
  std::int64_t firstX;    // first button's x
  int iconX, iconY;       // first icon's top-left pixel
  std::int64_t separatorX, separatorWidth, secondX;
  int secondIconX;
  // Separator: pixel colours of the columns from separatorX + columnsFrom,
  // 'b' background, 'd' dark line, 'l' light line; lines span lineTop..+lineHeight.
  int columnsFrom;
  const char* columns;
  int lineTop, lineHeight;
};

std::ostream& operator<<(std::ostream& os, const GeometryCase& c) { return os << c.name; }

class GeometryTest : public ToolbarTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, ItemsSitWhereTheLayoutPutsThem) {
  const GeometryCase c = GetParam();
  tk::SetScaleFactors(c.scaleX, c.scaleY);
  MakeToolbar(c.flags);
  const int first = MakeIcon(kRed, -1, static_cast<int>(c.iconWidth), static_cast<int>(c.iconHeight));
  const int second = MakeIcon(kBlue, -1, static_cast<int>(c.iconWidth), static_cast<int>(c.iconHeight));
  toolbars.ToolbarAddButton(kToolbar, first, 1, "", "", 0);
  toolbars.ToolbarAddSeparator(kToolbar, -1);
  toolbars.ToolbarAddButton(kToolbar, second, 2, "", "", 0);

  const ToolbarRecord& rec = Rec();
  EXPECT_EQ(rec.cellWidth, c.cellWidth);
  EXPECT_EQ(rec.cellHeight, c.cellHeight);
  EXPECT_EQ(rec.iconWidth, c.iconWidth);
  EXPECT_EQ(rec.iconHeight, c.iconHeight);
  EXPECT_EQ(rec.gap, c.gap);
  EXPECT_EQ(tk::ControlHeight(tk::Control{kToolbar}), c.canvasHeight);
  for (const ToolbarItem& item : rec.items) EXPECT_EQ(item.y, c.rowTop);
  EXPECT_EQ(Item(0).x, c.firstX);
  EXPECT_EQ(Item(1).x, c.separatorX);
  EXPECT_EQ(Item(1).width, c.separatorWidth);
  EXPECT_EQ(Item(2).x, c.secondX);

  // Icons: exactly iconWidth x iconHeight, from the computed top-left pixel.
  const int w = static_cast<int>(c.iconWidth), h = static_cast<int>(c.iconHeight);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.iconX, c.iconY, kRed);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.iconX + w - 1, c.iconY + h - 1, kRed);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.iconX - 1, c.iconY, kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.iconX, c.iconY - 1, kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.iconX + w, c.iconY, kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.iconX, c.iconY + h, kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.secondIconX, c.iconY, kBlue);
  EXPECT_PIXEL(tk::Control{kToolbar}, c.secondIconX - 1, c.iconY, kWhite);

  const tk::Color light = ToolbarMixColor(kBlack, kWhite, 50);
  const int sx = static_cast<int>(c.separatorX) + c.columnsFrom;
  for (int i = 0; c.columns[i] != '\0'; ++i) {
    const tk::Color want = c.columns[i] == 'd' ? kBlack : c.columns[i] == 'l' ? light : kWhite;
    EXPECT_PIXEL(tk::Control{kToolbar}, sx + i, c.lineTop, want) << "column " << sx + i << " top";
    EXPECT_PIXEL(tk::Control{kToolbar}, sx + i, c.lineTop + c.lineHeight - 1, want) << "column " << sx + i << " bottom";
    EXPECT_PIXEL(tk::Control{kToolbar}, sx + i, c.lineTop - 1, kWhite) << "column " << sx + i << " above";
    EXPECT_PIXEL(tk::Control{kToolbar}, sx + i, c.lineTop + c.lineHeight, kWhite) << "column " << sx + i << " below";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, GeometryTest,
    ::testing::Values(
        // 32-pixel icons: cells of 40, icon 4 pixels into the cell, a 10-wide
        // separator with its dark line at +4 and its light line at +5.
        GeometryCase{"Large1x", 0, 1.0, 1.0, 40, 40, 32, 32, 2, 46, 3, 3, 7, 7, 45, 10, 57, 61,
                     3, "bdlb", 7, 32},
        GeometryCase{"Medium1x", ToolbarMediumIcons, 1.0, 1.0, 32, 32, 24, 24, 2, 38, 3, 3, 7, 7, 37, 10, 49, 53,
                     3, "bdlb", 7, 24},
        GeometryCase{"Small1x", ToolbarSmallIcons, 1.0, 1.0, 24, 24, 16, 16, 2, 30, 3, 3, 7, 7, 29, 10, 41, 45,
                     3, "bdlb", 7, 16},
        // x starts at 4.5 and rounds to the even 4; the separator's two lines
        // both round to 74 and the dark one covers the light one.
        GeometryCase{"Large1.5x1.25", 0, 1.5, 1.25, 60, 50, 48, 40, 3, 46, 4, 4, 10, 9, 68, 15, 86, 92,
                     5, "bddb", 9, 40},
        GeometryCase{"Large2x", 0, 2.0, 2.0, 80, 80, 64, 64, 4, 46, 6, 6, 14, 14, 90, 20, 114, 122,
                     7, "bddlb", 14, 64},
        // 12.5 rounds to a 12-wide separator; its lines land at 40 and 42.
        GeometryCase{"Small1.25x1.5", ToolbarSmallIcons, 1.25, 1.5, 30, 36, 20, 24, 2, 30, 4, 4, 9, 10, 36, 12,
                     50, 55, 3, "bdblb", 10, 24}),
    [](const ::testing::TestParamInfo<GeometryCase>& p) {
      std::string name = p.param.name;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

TEST_F(ToolbarTest, FittedCaptionMakesTheButtonExactlyAsWide) {
  MakeToolbar(ToolbarCaptions | ToolbarFitCaptions);
  const std::string caption = CaptionOfWidth(61);
  ASSERT_FALSE(caption.empty()) << "no text 61 pixels wide in the default font";
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, caption, "", 0);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kBlue), 2, "", "", 0);

  EXPECT_EQ(Item(0).x, 3);
  EXPECT_EQ(Item(0).width, 61);
  EXPECT_EQ(Item(1).x, 3 + 61 + 2);  // no margin around the caption
  ASSERT_EQ(Item(0).y, 3);
  const int iconTop = 3 + 4;
  // 3 + (61 - 32) / 2 = 17.5, drawn at the even 18.
  EXPECT_PIXEL(tk::Control{kToolbar}, 17, iconTop, kWhite);
  EXPECT_PIXEL(tk::Control{kToolbar}, 18, iconTop, kRed);
  EXPECT_PIXEL(tk::Control{kToolbar}, 18 + 31, iconTop, kRed);
  EXPECT_PIXEL(tk::Control{kToolbar}, 18 + 32, iconTop, kWhite);
}

// The leftmost and rightmost columns holding a non-background pixel in rows
// [top, bottom), or -1 when there is none.
std::pair<int, int> InkColumns(int canvas, int left, int right, int top, int bottom, tk::Color back) {
  int first = -1, last = -1;
  for (int x = left; x < right; ++x) {
    for (int y = top; y < bottom; ++y) {
      if (tk::CanvasPixel(tk::Control{canvas}, x, y) != back) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(ToolbarTest, WideCaptionWithoutWidthFlagIsCutAtTheButtonEdge) {
  MakeToolbar(ToolbarCaptions);
  const std::string caption = "Il" + std::string(10, 'W');
  ASSERT_GT(CaptionWidth(caption), 60);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, caption, "", 0);
  const ToolbarItem& b = Item(0);
  ASSERT_EQ(b.width, 40);
  const int bandTop = static_cast<int>(b.y + Rec().cellHeight);
  const int band = static_cast<int>(Rec().captionHeight);

  // The same text written from the button's left edge and cut at its right
  // edge on a canvas of its own must give the very same pixels.
  constexpr tk::Control kReference{90};
  ASSERT_EQ(tk::CanvasControl(tk::Control{kReference}, 0, 100, 200, band), kReference);
  ASSERT_TRUE(tk::StartDrawingCanvas(tk::Control{kReference}));
  tk::Box(0, 0, 200, band, kWhite);
  tk::DrawingFont(0);
  tk::ClipOutput(3, 0, 40, band);
  tk::DrawingMode(tk::DrawTransparent);
  tk::DrawText(3, 0, caption, kBlack);
  tk::StopDrawing();
  int ink = 0;
  for (int y = 0; y < band; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_PIXEL(tk::Control{kToolbar}, x, bandTop + y, tk::CanvasPixel(tk::Control{kReference}, x, y));
      ink += Px(x, bandTop + y) != kWhite;
    }
  }
  EXPECT_GT(ink, 20);
}

TEST_F(ToolbarTest, UniformWidthWidensEveryButtonOnce) {
  MakeToolbar(ToolbarCaptions | ToolbarUniformWidth);
  const std::string wide = CaptionOfWidth(50);
  ASSERT_FALSE(wide.empty());
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, "a", "", 0);
  EXPECT_EQ(Item(0).width, 40);  // narrower than the cell: nothing changes
  EXPECT_EQ(Rec().cellWidth, 40);

  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 2, wide, "", 0);
  EXPECT_EQ(Rec().cellWidth, 50);
  EXPECT_EQ(Item(0).width, 56);
  EXPECT_EQ(Item(1).width, 56);

  // A later button starts with the new cell width, 6 narrower than the others.
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 3, "b", "", 0);
  EXPECT_EQ(Item(2).width, 50);
  EXPECT_EQ(Item(2).x, 3 + 56 + 2 + 56 + 2);
}

TEST_F(ToolbarTest, WidthsMeasuredWithAWiderFontRemain) {
  MakeToolbar(ToolbarCaptions | ToolbarFitCaptions);
  const tk::Handle big = tk::FontHandle(tk::LoadFont(tk::kFresh, "DejaVu Sans", 24));
  const tk::Handle small = tk::FontHandle(tk::LoadFont(tk::kFresh, "DejaVu Sans", 7));
  ASSERT_NE(big, 0);
  ASSERT_NE(small, 0);
  const std::string caption = "Enregistrer";
  const int bigWidth = CaptionWidth(caption, big);
  ASSERT_GT(bigWidth, CaptionWidth(caption, small));
  ASSERT_GT(bigWidth, 40);

  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, caption, "", 0);
  toolbars.ToolbarSetFont(kToolbar, big);
  EXPECT_EQ(Item(0).width, bigWidth);
  toolbars.ToolbarSetFont(kToolbar, small);
  EXPECT_EQ(Item(0).width, bigWidth);
}

TEST_F(ToolbarTest, HiddenButtonTakesNoSpace) {
  MakeToolbar(ToolbarCaptions);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, "Un", "", 0);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kGreen), 2, "Deux", "", ToolbarItemHidden);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kBlue), 3, "Trois", "", 0);

  EXPECT_EQ(Item(1).x, kHiddenX);
  EXPECT_EQ(Item(2).x, 3 + 40 + 2);
  EXPECT_PIXEL(tk::Control{kToolbar}, 45 + 4, Item(0).y + 4, kBlue);
  const int w = tk::CanvasImageWidth(tk::Control{kToolbar}), h = tk::CanvasImageHeight(tk::Control{kToolbar});
  int green = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) green += Px(x, y) == kGreen;
  }
  EXPECT_EQ(green, 0);
  EXPECT_EQ(Rec().contentEnd, 3.0f + 2 * 42);
}

// The darkest channel value in a rectangle of the canvas.
int Darkest(int left, int top, int width, int height) {
  int darkest = 255;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const tk::Color c = tk::CanvasPixel(tk::Control{kToolbar}, x, y);
      darkest = std::min({darkest, tk::Red(c), tk::Green(c), tk::Blue(c)});
    }
  }
  return darkest;
}

TEST_F(ToolbarTest, DisabledButtonIsGreyedOut) {
  MakeToolbar(ToolbarCaptions);
  // Thick strokes so that some caption pixels are covered fully.
  const tk::Handle font = tk::FontHandle(tk::LoadFont(tk::kFresh, "DejaVu Sans", 16, tk::FontBold));
  toolbars.ToolbarSetFont(kToolbar, font);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, "III", "", 0);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 2, "III", "", ToolbarItemDisabled);
  const ToolbarItem& on = Item(0);
  const ToolbarItem& off = Item(1);
  const int iconTop = static_cast<int>(on.y + 4);

  EXPECT_PIXEL(tk::Control{kToolbar}, static_cast<int>(on.x) + 4, iconTop, kRed);
  const tk::Color faded = Px(static_cast<int>(off.x) + 4, iconTop);
  EXPECT_EQ(tk::Red(faded), 255);
  EXPECT_NEAR(tk::Green(faded), 127, 2);  // half of the white shows through
  EXPECT_NEAR(tk::Blue(faded), 127, 2);
  EXPECT_PIXEL(tk::Control{kToolbar}, static_cast<int>(off.x) + 3, iconTop, kWhite);

  const int bandTop = static_cast<int>(on.y + Rec().cellHeight);
  const int band = static_cast<int>(Rec().captionHeight);
  EXPECT_EQ(Darkest(static_cast<int>(on.x), bandTop, 40, band), 0);
  EXPECT_EQ(Darkest(static_cast<int>(off.x), bandTop, 40, band), 128);  // the 50 % mix
}

TEST_F(ToolbarTest, EmptyToolbarIsBackgroundAndFrame) {
  MakeToolbar(ToolbarCaptions | ToolbarBorder);
  const int textHeight = CaptionHeight("Abc");
  EXPECT_EQ(tk::ControlHeight(tk::Control{kToolbar}), 40 + textHeight + 6);
  const int w = tk::CanvasImageWidth(tk::Control{kToolbar}), h = tk::CanvasImageHeight(tk::Control{kToolbar});
  ASSERT_EQ(w, 600);
  ASSERT_EQ(h, 40 + textHeight + 6);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      ASSERT_PIXEL(tk::Control{kToolbar}, x, y, frame ? kBorder : kWhite);
    }
  }
}

TEST_F(ToolbarTest, CaptionIsCentredBelowTheIcon) {
  MakeToolbar(ToolbarCaptions);
  toolbars.ToolbarAddButton(kToolbar, MakeIcon(kRed), 1, "i", "", 0);
  const ToolbarItem& b = Item(0);
  const int bandTop = static_cast<int>(b.y + Rec().cellHeight);
  const auto ink = InkColumns(kToolbar, 0, 100, bandTop, bandTop + static_cast<int>(Rec().captionHeight), kWhite);
  ASSERT_GE(ink.first, 0);
  const double middle = (ink.first + ink.second) / 2.0;
  EXPECT_NEAR(middle, 3 + 20, 2.0);
  // Nothing of the caption is drawn in the cell above it.
  EXPECT_EQ(InkColumns(kToolbar, 3, 43, static_cast<int>(b.y), static_cast<int>(b.y) + 4, kWhite).first, -1);
}

}  // namespace
}  // namespace toolbar::test
