// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding for a view: a picture within the bound comes whole; a larger one,
// however large it says it is, comes at a reduced scale within the bound,
// with its proportions and its colours where they were.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <string>

#include "pictures/decode.h"
#include "tests/pictures/fixtures.h"

using namespace decode_fixtures;
using pictures::Pixels;

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Rgba kHalfWhite{255, 255, 255, 128};
constexpr std::array<Rgba, 4> kOpaque{kRed, kGreen, kBlue, kWhite};
constexpr std::array<Rgba, 4> kTranslucent{kRed, kGreen, kBlue, kHalfWhite};
constexpr std::int64_t kBound = 16'000'000;

Rgba At(const Pixels& p, int x, int y) {
  const std::uint8_t* q = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
  return {q[0], q[1], q[2], q[3]};
}

std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

bool Near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

TEST(DecodeWithin, WholeFactors) {
  struct Case {
    std::int64_t width, height, maxPixels, want;
  };
  const Case cases[] = {
      {4000, 4000, kBound, 1}, {4001, 4000, kBound, 2}, {100000, 100000, kBound, 25},
      {3, 1, 1, 3},            {0, 10, kBound, 1},      {10, 10, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictures::WholeReduction(c.width, c.height, c.maxPixels), c.want)
        << c.width << " x " << c.height << " within " << c.maxPixels;
  }
}

// Every format, over the real bound (a 96 megapixel JPEG) and under smaller
// ones; the middle of each quadrant keeps its colour, whatever reduced the
// picture.
TEST(DecodeWithin, LargePicturesComeReducedWithinTheBound) {
  struct Case {
    const char* what;
    int width, height;
    std::int64_t maxPixels;
    std::function<Bytes(const PixelFn&)> encode;
    std::array<Rgba, 4> colours;
    int wantWidth, wantHeight;
    int tolerance;
  };
  const auto png = [](int w, int h, bool interlaced) {
    return [=](const PixelFn& f) { return EncodePng(w, h, f, {PNG_COLOR_TYPE_RGBA, 8, interlaced}); };
  };
  const Case cases[] = {
      // 96 megapixels: 3/8 is the largest DCT scale within 16.
      {"jpeg 12000 x 8000", 12000, 8000, kBound,
       [](const PixelFn& f) { return EncodeJpeg(12000, 8000, f, {JpegKind::YCbCr, 50}); }, kOpaque, 4500, 3000, 8},
      {"png, averaged by rows of blocks", 2000, 1500, 1'000'000, png(2000, 1500, false), kTranslucent, 1000, 750, 0},
      {"png interlaced, sampled", 601, 401, 30'000, png(601, 401, true), kTranslucent, 201, 134, 0},
      {"bmp, factor 3", 2400, 1800, 1'000'000, [](const PixelFn& f) { return EncodeBmp(2400, 1800, f, {}); },
       kOpaque, 800, 600, 0},
      {"jpeg under a small bound: 1/8, then averaged", 1600, 1200, 10'000,
       [](const PixelFn& f) { return EncodeJpeg(1600, 1200, f, {JpegKind::YCbCr, 90}); }, kOpaque, 100, 75, 8},
      {"jpeg 2000: one resolution level down", 400, 300, 40'000,
       [](const PixelFn& f) { return EncodeJ2k(400, 300, f, {}); }, kOpaque, 200, 150, 0},
      {"within the bound: whole", 640, 480, kBound, png(640, 480, false), kTranslucent, 640, 480, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = c.encode(Quadrants(c.width, c.height, c.colours));
    Pixels out;
    const pictures::Outcome r = pictures::DecodeWithin(file.data(), file.size(), out, c.maxPixels);
    ASSERT_TRUE(r) << "refused: " << r.error;
    ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(out.width) * out.height * 4);
    EXPECT_EQ(out.width, c.wantWidth);
    EXPECT_EQ(out.height, c.wantHeight);
    EXPECT_LE(std::int64_t{out.width} * out.height, c.maxPixels);
    for (int q = 0; q < 4; ++q) {
      const int x = (q % 2 == 0 ? 1 : 3) * out.width / 4, y = (q < 2 ? 1 : 3) * out.height / 4;
      const Rgba got = At(out, x, y);
      EXPECT_TRUE(Near(got, c.colours[static_cast<std::size_t>(q)], c.tolerance))
          << "quadrant " << q << " at " << x << "," << y << ": " << Show(got) << " want "
          << Show(c.colours[static_cast<std::size_t>(q)]);
    }
  }
}

// Averaging by blocks: each output pixel is the mean of its block, alpha-weighted.
TEST(DecodeWithin, ReducedPixelsAreTheirBlocksAverages) {
  // Columns alternate red and blue: a 2 x 2 block holds two of each.
  const PixelFn stripes = [](int x, int) { return x % 2 == 0 ? kRed : kBlue; };
  const Bytes file = EncodePng(40, 30, stripes, {PNG_COLOR_TYPE_RGB, 8});
  Pixels out;
  ASSERT_TRUE(pictures::DecodeWithin(file.data(), file.size(), out, 300));
  ASSERT_EQ(out.width, 20);
  ASSERT_EQ(out.height, 15);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{19, 14}, std::pair{7, 9}}) {
    const Rgba got = At(out, x, y);
    EXPECT_TRUE(Near(got, Rgba{128, 0, 128, 255}, 1)) << x << "," << y << ": " << Show(got);
  }
}

}  // namespace
