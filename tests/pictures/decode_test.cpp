// SPDX-License-Identifier: GPL-3.0-or-later
// Each format decodes to the right size and pixels; reduction at decode time
// gives the expected preview sizes.
#include "pictures/decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

#include "tests/pictures/fixtures.h"

using namespace decode_fixtures;
using pictures::Pixels;

namespace {

// The tests encode a synthetic picture, decode it and compare the pixels with the function that
// drew it. Most pictures are four quadrants filled from one of the sets below, so a set is usually
// both input and expected result. These channels are 0 or 255, the ends of the range, which
// survive even a depth of one bit.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Rgba kHalfWhite{255, 255, 255, 128};
// What a transparent colour key leaves of white: the colour stays and only the alpha drops to 0.
constexpr Rgba kClearWhite{255, 255, 255, 0};
constexpr Rgba Gray(std::uint8_t v, std::uint8_t a = 255) { return {v, v, v, a}; }
constexpr std::array<Rgba, 4> kOpaque{kRed, kGreen, kBlue, kWhite};
constexpr std::array<Rgba, 4> kTranslucent{kRed, kGreen, kBlue, kHalfWhite};
// Steps of 85, a third of 255, are exact in two bits (0, 1, 2, 3) and in four (0, 5, 10, 15), so
// shallow depths can be compared without tolerance.
constexpr std::array<Rgba, 4> kGrays{Gray(0), Gray(85), Gray(170), Gray(255)};

// Rows follow each other without padding, four bytes a pixel: in a 17-wide picture, pixel 3,2
// starts at (2 * 17 + 3) * 4 = 148. Nothing is checked here, so x and y must lie inside the
// picture.
Rgba At(const Pixels& p, int x, int y) {
  const std::uint8_t* q = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
  return {q[0], q[1], q[2], q[3]};
}

// Decodes, and on failure says why.
::testing::AssertionResult Decoded(const std::uint8_t* data, std::size_t size, Pixels& out, int minWidth = 0,
                                   int minHeight = 0) {
  // Meant for ASSERT_TRUE, so that a test stops with the decoder's reason before it reads pixels
  // that are not there.
  const pictures::Outcome r = pictures::Decode(data, size, out, minWidth, minHeight);
  if (r) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "refused: " << r.error;
}

std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance) {
  // The largest difference on any one channel decides, alpha included; differences are not added
  // up. The bytes are promoted to int, so a subtraction may go below zero before abs.
  const int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                          std::abs(got.a - want.a)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Show(got) << " want " << Show(want);
}

// Every pixel with tolerance 0; with a tolerance only the middle of each
// quadrant, away from the edges that lossy coding blurs.
::testing::AssertionResult Matches(const Pixels& got, int width, int height, const PixelFn& want,
                                   int tolerance = 0) {
  // Has to come first: the loop reads through At, which would run past a buffer smaller than the
  // size it is asked for.
  if (got.width != width || got.height != height ||
      got.rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height << ", want " << width << "x"
                                         << height;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For 32x32 this keeps x and y at 8 and 24, four pixels in all. With a tolerance both sides
      // must be at least 2, or the remainder divides by zero.
      if (tolerance > 0 && (x % (width / 2) != width / 4 || y % (height / 2) != height / 4)) continue;
      // Stops at the first wrong pixel and adds its place to the message.
      if (auto r = Near(At(got, x, y), want(x, y), tolerance); !r) return r << " at " << x << "," << y;
    }
  }
  return ::testing::AssertionSuccess();
}

struct PngCase {
  const char* name;
  PngOptions options;
  // Both drawn and expected, so each colour must be one that the case's type and depth can hold
  // exactly.
  std::array<Rgba, 4> colours;
};

TEST(DecodePng, EveryColourTypeAndDepthGivesRgba8) {
  // The two key cases expect white with alpha 0, as the key makes that one colour transparent.
  // One-bit cases have only two colours to spread over four quadrants.
  const PngCase cases[] = {
      {"rgba8", {PNG_COLOR_TYPE_RGBA, 8}, kTranslucent},
      {"rgba16", {PNG_COLOR_TYPE_RGBA, 16}, kTranslucent},
      {"rgba8 interlaced", {PNG_COLOR_TYPE_RGBA, 8, true}, kTranslucent},
      {"rgb8", {PNG_COLOR_TYPE_RGB, 8}, kOpaque},
      {"rgb16 interlaced", {PNG_COLOR_TYPE_RGB, 16, true}, kOpaque},
      {"rgb8 tRNS key", {PNG_COLOR_TYPE_RGB, 8, false, true}, {kRed, kGreen, kBlue, kClearWhite}},
      {"gray8", {PNG_COLOR_TYPE_GRAY, 8}, kGrays},
      {"gray2", {PNG_COLOR_TYPE_GRAY, 2}, kGrays},
      {"gray1 interlaced", {PNG_COLOR_TYPE_GRAY, 1, true}, {Gray(0), Gray(255), Gray(255), Gray(0)}},
      {"gray4 tRNS key", {PNG_COLOR_TYPE_GRAY, 4, false, true}, {Gray(0), Gray(0x55), Gray(0xAA), Gray(255, 0)}},
      {"gray16", {PNG_COLOR_TYPE_GRAY, 16}, kGrays},
      {"gray+alpha8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {Gray(0, 0), Gray(85, 64), Gray(170, 128), Gray(255)}},
      {"gray+alpha16 interlaced", {PNG_COLOR_TYPE_GRAY_ALPHA, 16, true}, {Gray(0, 0), Gray(85), Gray(170), Gray(9, 7)}},
      {"palette8 tRNS", {PNG_COLOR_TYPE_PALETTE, 8}, kTranslucent},
      {"palette2", {PNG_COLOR_TYPE_PALETTE, 2}, kOpaque},
      {"palette1 interlaced", {PNG_COLOR_TYPE_PALETTE, 1, true}, {kRed, kBlue, kBlue, kRed}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelFn picture = Quadrants(17, 11, c.colours);  // odd sizes: partial Adam7 passes and bytes
    // At one bit a pixel, a row of 17 fills two bytes and a single bit of a third.
    const Bytes file = EncodePng(17, 11, picture, c.options);
    Pixels out;
    ASSERT_TRUE(Decoded(file.data(), file.size(), out));
    EXPECT_TRUE(Matches(out, 17, 11, picture));
  }
}

struct JpegCase {
  const char* name;
  JpegOptions options;
  std::array<Rgba, 4> colours;
};

TEST(DecodeJpeg, ColourSpacesGiveOpaqueRgb) {
  // The same picture comes back from each way of storing colour, including four inks and Adobe's
  // inverted inks, so a missed conversion or inversion shows as a plainly wrong colour.
  const JpegCase cases[] = {
      {"ycbcr", {JpegKind::YCbCr}, kOpaque},
      {"ycbcr progressive", {JpegKind::YCbCr, 95, true}, kOpaque},
      {"stored rgb", {JpegKind::StoredRgb}, kOpaque},
      {"gray", {JpegKind::Gray}, kGrays},
      {"cmyk", {JpegKind::Cmyk}, kOpaque},
      {"cmyk adobe inverted", {JpegKind::CmykAdobe}, kOpaque},
      {"ycck", {JpegKind::Ycck}, {kRed, Rgba{0, 128, 255, 255}, Rgba{40, 40, 40, 255}, kWhite}},
  };
  for (const JpegCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelFn picture = Quadrants(32, 32, c.colours);
    const Bytes file = EncodeJpeg(32, 32, picture, c.options);
    Pixels out;
    ASSERT_TRUE(Decoded(file.data(), file.size(), out));
    // JPEG is lossy, hence 12 levels of tolerance and a look at the quadrant middles only.
    EXPECT_TRUE(Matches(out, 32, 32, picture, 12));
  }
}

struct J2kCase {
  const char* name;
  J2kOptions options;
  std::array<Rgba, 4> colours;
  // Zero for all cases but sYCC, where the conversion to RGB and back rounds.
  int tolerance;
};

TEST(DecodeJp2, ComponentsAndPrecisionsGiveRgba8) {
  J2kOptions raw;
  raw.jp2 = false;
  // Takes the options by value, so a change made for one row does not leak into raw or into the
  // next row.
  auto with = [](J2kOptions o, auto change) {
    change(o);
    return o;
  };
  // 0 and 255 alone could hide a scaling mistake. 128 lies between them, so it also shows whether
  // 12-bit and signed samples are brought back to the right level.
  const std::array<Rgba, 4> mid{Rgba{128, 0, 255, 255}, kGreen, Rgba{0, 128, 128, 255}, kWhite};
  const std::array<Rgba, 4> midAlpha{Rgba{128, 0, 255, 255}, kGreen, Rgba{0, 128, 128, 128}, kWhite};
  const J2kCase cases[] = {
      {"jp2 rgb", {}, kOpaque, 0},
      {"j2k rgb", raw, kOpaque, 0},
      {"jp2 rgba", with({}, [](J2kOptions& o) { o.components = 4; }), kTranslucent, 0},
      {"j2k gray", with(raw, [](J2kOptions& o) { o.components = 1; }), kGrays, 0},
      {"jp2 gray+alpha", with({}, [](J2kOptions& o) { o.components = 2; }), {Gray(0, 0), Gray(85), Gray(9, 7), Gray(255)}, 0},
      {"jp2 12-bit", with({}, [](J2kOptions& o) { o.precision = 12; }), mid, 0},
      {"j2k rgba 16-bit", with(raw, [](J2kOptions& o) { o.components = 4, o.precision = 16; }), midAlpha, 0},
      {"jp2 1-bit", with({}, [](J2kOptions& o) { o.precision = 1; }), kOpaque, 0},
      {"jp2 signed", with({}, [](J2kOptions& o) { o.sign = true; }), mid, 0},
      {"j2k signed rgba 12-bit", with(raw, [](J2kOptions& o) { o.sign = true, o.components = 4, o.precision = 12; }), midAlpha, 0},
      {"jp2 subsampled", with({}, [](J2kOptions& o) { o.chromaStep = 2; }), kOpaque, 0},
      {"jp2 sycc", with({}, [](J2kOptions& o) { o.sycc = true; }), kOpaque, 2},
  };
  for (const J2kCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The quadrants meet at 10 and 8, both even, so a chroma step of 2 does not mix two colours
    // and the subsampled case can be exact.
    const PixelFn picture = Quadrants(20, 16, c.colours);
    const Bytes file = EncodeJ2k(20, 16, picture, c.options);
    ASSERT_FALSE(file.empty());
    // The same codestream is named differently with and without the JP2 container, so this also
    // shows that the encoder wrote the kind that was asked for.
    EXPECT_EQ(pictures::Sniff(file.data(), file.size()),
              c.options.jp2 ? pictures::Format::Jp2 : pictures::Format::J2k);
    Pixels out;
    ASSERT_TRUE(Decoded(file.data(), file.size(), out));
    ASSERT_EQ(out.width, 20);
    // Compares each pixel even where there is a tolerance; Matches would then look at the quadrant
    // middles only.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) ASSERT_TRUE(Near(At(out, x, y), picture(x, y), c.tolerance)) << x << "," << y;
    }
  }
}

struct BmpCase {
  const char* name;
  BmpOptions options;
  std::array<Rgba, 4> colours;
  // Apart from colours because a format may drop something: a plain 32-bit file is drawn with
  // alpha 128 but must come back opaque.
  std::array<Rgba, 4> expected;
};

TEST(DecodeBmp, HeadersDepthsAndOrientations) {
  // The defaults give an uncompressed file stored bottom row first. Compression 3 adds colour
  // masks and 6 adds an alpha mask too, listed as red, green, blue, alpha.
  auto bmp = [](int header, int bpp, std::uint32_t compression = 0, std::array<std::uint32_t, 4> masks = {},
                bool topDown = false) { return BmpOptions{header, bpp, compression, masks, topDown}; };
  const std::array<Rgba, 4> twoColours{kRed, kBlue, kBlue, kRed};
  // Four bits cannot hold an alpha of 128. The nearest step below, 8 of 15, widens to 8 * 17 =
  // 136.
  const std::array<Rgba, 4> alpha136{kRed, kGreen, kBlue, Rgba{255, 255, 255, 136}};
  const BmpCase cases[] = {
      {"info 24-bit", bmp(40, 24), kOpaque, kOpaque},
      {"info 24-bit top-down", bmp(40, 24, 0, {}, true), kOpaque, kOpaque},
      {"core 24-bit", bmp(12, 24), kOpaque, kOpaque},
      {"core 8-bit", bmp(12, 8), kOpaque, kOpaque},
      {"info 1-bit", bmp(40, 1), twoColours, twoColours},
      {"info 4-bit", bmp(40, 4), kOpaque, kOpaque},
      {"info 8-bit", bmp(40, 8), kOpaque, kOpaque},
      {"info 8-bit top-down", bmp(40, 8, 0, {}, true), kOpaque, kOpaque},
      {"info 16-bit 555", bmp(40, 16), kOpaque, kOpaque},
      {"info 16-bit 565 bitfields", bmp(40, 16, 3, {0xF800, 0x07E0, 0x001F, 0}), kOpaque, kOpaque},
      {"v3 16-bit 4444 bitfields", bmp(56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}), alpha136, alpha136},
      {"info 32-bit ignores the fourth byte", bmp(40, 32), kTranslucent, kOpaque},
      {"info 32-bit alpha bitfields", bmp(40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), kTranslucent, kTranslucent},
      {"v4 32-bit rgba order", bmp(108, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}), kTranslucent, kTranslucent},
      {"v5 32-bit top-down", bmp(124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true), kTranslucent, kTranslucent},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // BMP rows are padded to a multiple of four bytes: 13 pixels of 24 bits take 39 bytes and are
    // stored in 40.
    const Bytes file = EncodeBmp(13, 7, Quadrants(13, 7, c.colours), c.options);  // 13: rows need padding
    Pixels out;
    ASSERT_TRUE(Decoded(file.data(), file.size(), out));
    EXPECT_TRUE(Matches(out, 13, 7, Quadrants(13, 7, c.expected)));
  }
}

// The minimum size asked for, then the size that must come out.
struct Reduction {
  int minWidth, minHeight;
  int width, height;
};

TEST(DecodeReduction, JpegTakesTheSmallestDctScaleThatCovers) {
  // One flat colour looks the same at any scale, so a single pixel is enough to check the content.
  const Rgba colour{200, 100, 50, 255};
  const Bytes big = EncodeJpeg(6000, 4000, Flat(colour), {});
  const Bytes odd = EncodeJpeg(1001, 601, Flat(colour), {JpegKind::YCbCr, 90, true});
  const struct {
    const Bytes* file;
    Reduction r;
  } cases[] = {
      {&big, {315, 290, 750, 500}},    // 1/8
      {&big, {751, 500, 1500, 1000}},  // 2/8
      {&odd, {1, 1, 126, 76}},         // 1/8, rounded up
      {&odd, {376, 0, 376, 226}},      // 3/8
      {&odd, {1, 300, 501, 301}},      // 4/8, for the height
      {&odd, {1000, 600, 1001, 601}},  // nothing smaller covers: full size
      {&odd, {5000, 5000, 1001, 601}},
      {&odd, {0, 0, 1001, 601}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.r.minWidth) + "x" + std::to_string(c.r.minHeight));
    Pixels out;
    ASSERT_TRUE(Decoded(c.file->data(), c.file->size(), out, c.r.minWidth, c.r.minHeight));
    EXPECT_EQ(out.width, c.r.width);
    EXPECT_EQ(out.height, c.r.height);
    EXPECT_TRUE(Near(At(out, out.width / 2, out.height / 2), colour, 4));
  }
}

TEST(DecodeReduction, Jpeg2000TakesTheLargestResolutionReductionThatCovers) {
  const Rgba gray = Gray(77);
  J2kOptions five;
  // Five resolutions allow four halvings, so r=4 is the most this file can give.
  five.jp2 = false, five.components = 1, five.resolutions = 5;
  J2kOptions six;
  six.components = 1, six.resolutions = 6;
  const Bytes big = EncodeJ2k(4000, 3000, Flat(gray), five);
  const Bytes odd = EncodeJ2k(257, 129, Flat(gray), six);
  // Each reduction halves the sides and rounds up. 4000x3000 at r=3 is 500x375; r=4 would give
  // 250x188, too narrow for 315. For 257x129, r=5 exists but gives only 9x5, so 16x8 stops at r=4.
  // A minimum wider than the picture gives the full size, not an enlarged one.
  const struct {
    const Bytes* file;
    Reduction r;
  } cases[] = {
      {&big, {315, 290, 500, 375}},  // r=3
      {&big, {1, 1, 250, 188}},      // r=4: no more than the codestream has
      {&big, {100, 290, 500, 375}},  // r=3, for the height
      {&big, {0, 0, 4000, 3000}},
      {&odd, {16, 8, 17, 9}},        // r=4, rounded up
      {&odd, {300, 1, 257, 129}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.r.minWidth) + "x" + std::to_string(c.r.minHeight));
    Pixels out;
    ASSERT_TRUE(Decoded(c.file->data(), c.file->size(), out, c.r.minWidth, c.r.minHeight));
    EXPECT_EQ(out.width, c.r.width);
    EXPECT_EQ(out.height, c.r.height);
    // The far corner is the last pixel of the buffer, and a flat gray must survive without any
    // loss.
    EXPECT_TRUE(Near(At(out, out.width - 1, out.height - 1), gray, 0));
  }
}

TEST(DecodeReduction, PngAndBmpIgnoreIt) {
  const PixelFn picture = Quadrants(40, 30, kOpaque);
  for (const Bytes& file : {EncodePng(40, 30, picture, {PNG_COLOR_TYPE_RGB, 8}), EncodeBmp(40, 30, picture, {})}) {
    Pixels out;
    // 5x5 is a minimum and not a target, so the full 40x30 still satisfies it.
    ASSERT_TRUE(Decoded(file.data(), file.size(), out, 5, 5));
    EXPECT_TRUE(Matches(out, 40, 30, picture));
  }
}

}  // namespace
