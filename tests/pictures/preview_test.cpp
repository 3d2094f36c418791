// SPDX-License-Identifier: GPL-3.0-or-later
// A preview of a picture too big to hold whole is averaged block by block
// while it is read: its size, its colours where blocks straddle an edge, the
// passes of an interlaced PNG, and transparent pixels that must not tint it.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "pictures/decode.h"
#include "tests/pictures/fixtures.h"

using namespace decode_fixtures;
using pictures::Pixels;

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
// 3 megapixels: above what a preview may hold whole.
constexpr int kW = 2000, kH = 1500;

Rgba At(const Pixels& p, int x, int y) {
  const std::uint8_t* q = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
  return {q[0], q[1], q[2], q[3]};
}

std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

::testing::AssertionResult PixelIs(const Pixels& p, int x, int y, Rgba want) {
  const Rgba got = At(p, x, y);
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << x << ", " << y << ") " << Show(got) << ", want " << Show(want);
}

TEST(Preview, BigPicturesAreAveragedDownWhileRead) {
  const PixelFn quadrants = Quadrants(kW, kH, {kRed, kGreen, kBlue, kWhite});
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"png", EncodePng(kW, kH, quadrants, {PNG_COLOR_TYPE_RGB, 8})},
      {"png interlaced", EncodePng(kW, kH, quadrants, {PNG_COLOR_TYPE_PALETTE, 8, true})},
      {"bmp", EncodeBmp(kW, kH, quadrants, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels out;
    const pictures::Outcome r = pictures::Decode(c.file.data(), c.file.size(), out, 315, 290);
    ASSERT_TRUE(r) << r.error;
    // Blocks of 2000/315 = 6 by 1500/290 = 5 pixels.
    ASSERT_EQ(out.width, 334);
    ASSERT_EQ(out.height, 300);
    EXPECT_TRUE(PixelIs(out, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(out, 320, 10, kGreen));
    EXPECT_TRUE(PixelIs(out, 10, 290, kBlue));
    EXPECT_TRUE(PixelIs(out, 333, 299, kWhite));
    // Block 166 covers columns 996-1001: four red, two green.
    EXPECT_TRUE(PixelIs(out, 166, 10, {170, 85, 0, 255}));
    // Block row 150 covers rows 750-754, all in the lower half.
    EXPECT_TRUE(PixelIs(out, 10, 150, kBlue));
  }
}

TEST(Preview, InterlacedAndPlainPngGiveTheSameBytes) {
  // Different in every column and row, so that a pixel put in the wrong place shows.
  const PixelFn pattern = [](int x, int y) {
    return Rgba{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                static_cast<std::uint8_t>(x ^ y), 255};
  };
  const Bytes plain = EncodePng(kW, kH, pattern, {PNG_COLOR_TYPE_RGB, 8});
  const Bytes interlaced = EncodePng(kW, kH, pattern, {PNG_COLOR_TYPE_RGB, 8, true});
  Pixels a, b;
  ASSERT_TRUE(pictures::Decode(plain.data(), plain.size(), a, 315, 290));
  ASSERT_TRUE(pictures::Decode(interlaced.data(), interlaced.size(), b, 315, 290));
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  if (a.rgba == b.rgba) return;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) ASSERT_TRUE(PixelIs(b, x, y, At(a, x, y))) << "interlaced against plain";
  }
}

// Transparent red between opaque blue: the average is half-transparent blue,
// not purple.
TEST(Preview, TransparentPixelsDoNotTintTheAverage) {
  const PixelFn checker = [](int x, int y) { return (x + y) % 2 == 0 ? Rgba{255, 0, 0, 0} : kBlue; };
  const Bytes file = EncodePng(kW, kH, checker, {PNG_COLOR_TYPE_RGBA, 8});
  Pixels out;
  ASSERT_TRUE(pictures::Decode(file.data(), file.size(), out, 315, 290));
  // 6 x 5 blocks hold 15 of each: alpha 255 * 15 / 30, rounded.
  EXPECT_TRUE(PixelIs(out, 0, 0, {0, 0, 255, 128}));
  EXPECT_TRUE(PixelIs(out, 200, 100, {0, 0, 255, 128}));
}

// Only a preview is averaged: asked for the whole picture, the decoder gives it.
TEST(Preview, AFullDecodeKeepsEveryPixel) {
  const PixelFn quadrants = Quadrants(kW, kH, {kRed, kGreen, kBlue, kWhite});
  const Bytes file = EncodePng(kW, kH, quadrants, {PNG_COLOR_TYPE_RGB, 8, true});
  Pixels out;
  ASSERT_TRUE(pictures::Decode(file.data(), file.size(), out));
  ASSERT_EQ(out.width, kW);
  ASSERT_EQ(out.height, kH);
  for (const auto& [x, y] : {std::pair{999, 749}, std::pair{1000, 749}, std::pair{999, 750}, std::pair{1000, 750}}) {
    EXPECT_TRUE(PixelIs(out, x, y, quadrants(x, y)));
  }
}

}  // namespace
