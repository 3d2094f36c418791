// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded pictures: every catalogue number and both switch glyphs decode
// to their stored size, and the pictures look the way their users rely on.
#include "resources/catalogue.h"
#include "pictures/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Tests the embedded pictures by fetching each blob from resources, decoding it with
// pictures::Decode and sampling the RGBA bytes that come out. ExpectPng does the structural checks
// and hands the decoded pixels back, so the parameterised tests for catalogue entries and switch
// glyphs can go on to look at corners and centre. The kCatalogue table drives both the test of
// each picture and the test that no two blobs match. The remaining tests address pictures by
// number and measure opacity, darkness or the dominant colour.
struct Rgba {
  int r, g, b, a;
};

// Pixels lie row by row, four bytes each: in a picture 32 wide, (31, 1) starts at byte (1 * 32 +
// 31) * 4 = 252. Coordinates are not checked, so callers must stay inside the picture.
Rgba At(const pictures::Pixels& p, int x, int y) {
  const std::uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return {q[0], q[1], q[2], q[3]};
}

// Each byte is widened to unsigned before its shift, since a plain byte would become a signed int.
// The splash width, bytes 0, 0, 2, 133, gives 2 * 256 + 133 = 645.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Checks the PNG signature and header chunk, then decodes.
void ExpectPng(const resources::Blob& blob, int width, int height, pictures::Pixels& out) {
  // An ASSERT returns from the enclosing function, which must then be void; that is why the pixels
  // come back through out.
  ASSERT_NE(blob.data, nullptr);
  // 33 bytes are the 8 of the signature and the 25 of the header chunk (length 4, type 4, data 13,
  // checksum 4), so the fixed offsets read below, up to 28, lie inside the blob.
  ASSERT_GT(blob.size, 33u);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(signature, signature + 8, blob.data));
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(blob.data + 12), 4), "IHDR");
  EXPECT_EQ(BigEndian32(blob.data + 16), static_cast<std::uint32_t>(width));
  EXPECT_EQ(BigEndian32(blob.data + 20), static_cast<std::uint32_t>(height));
  EXPECT_EQ(blob.data[24], 8) << "bit depth";
  EXPECT_EQ(blob.data[25], 6) << "colour type RGBA";
  EXPECT_EQ(blob.data[28], 0) << "interlace";
  ASSERT_TRUE(pictures::Decode(blob.data, blob.size, out));
  EXPECT_EQ(out.width, width);
  EXPECT_EQ(out.height, height);
  ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(width) * height * 4);
}

struct Entry {
  int number;
  // Also becomes the test's name suffix, so it must be unique and hold only letters and digits.
  const char* name;
  int width, height;
  bool icon;  // 32 x 32 toolbar icon: transparent corners
};

// The gap at 15 is deliberate for the tests: NumbersWithoutPictureAreEmpty expects nothing there,
// so a picture added under that number needs a change in both places.
const Entry kCatalogue[] = {
    {3, "splash", 645, 405, false},   {4, "clock", 20, 19, false},      {5, "nophoto", 315, 290, false},
    {6, "new", 32, 32, true},         {7, "save", 32, 32, true},        {8, "sheetform", 32, 32, true},
    {9, "help", 32, 32, true},        {10, "about", 32, 32, true},      {11, "quit", 32, 32, true},
    {12, "delete", 32, 32, true},     {13, "update", 32, 32, true},     {14, "moon", 32, 32, true},
    {16, "banner", 476, 130, false},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes of the struct.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.name << " (" << e.number << ")"; }

class CatalogueTest : public ::testing::TestWithParam<Entry> {};

TEST_P(CatalogueTest, DecodesToStoredSizeAsRgba) {
  const Entry& e = GetParam();
  pictures::Pixels pixels;
  ExpectPng(resources::CataloguePicture(e.number), e.width, e.height, pixels);
  if (e.icon) {
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
      EXPECT_EQ(At(pixels, x, y).a, 0) << "corner " << x << "," << y;
    EXPECT_EQ(At(pixels, 16, 16).a, 255) << "middle";
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, CatalogueTest, ::testing::ValuesIn(kCatalogue),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Catalogue, NumbersWithoutPictureAreEmpty) {
  for (int number : {-1, 0, 1, 2, 15, 17, 100}) {
    const resources::Blob blob = resources::CataloguePicture(number);
    EXPECT_EQ(blob.data, nullptr) << number;
    EXPECT_EQ(blob.size, 0u) << number;
  }
}

TEST(Catalogue, EveryPictureIsADifferentFile) {
  std::vector<resources::Blob> blobs{resources::SwitchGlyphOn(), resources::SwitchGlyphOff()};
  for (const Entry& e : kCatalogue) blobs.push_back(resources::CataloguePicture(e.number));
  // Sizes are compared first, so std::equal only runs when both blobs have the same length and
  // cannot read past the shorter. The 13 entries and 2 glyphs make 105 pairs.
  for (std::size_t i = 0; i < blobs.size(); ++i)
    for (std::size_t j = i + 1; j < blobs.size(); ++j)
      EXPECT_FALSE(blobs[i].size == blobs[j].size && std::equal(blobs[i].data, blobs[i].data + blobs[i].size, blobs[j].data))
          << i << " and " << j;
}

// Backgrounds used as window fills must not let anything show through.
TEST(Catalogue, FullPicturesAreOpaque) {
  for (int number : {3, 5, 16}) {
    const resources::Blob blob = resources::CataloguePicture(number);
    pictures::Pixels pixels;
    ASSERT_TRUE(pictures::Decode(blob.data, blob.size, pixels)) << number;
    int translucent = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) translucent += pixels.rgba[i] != 255;
    EXPECT_EQ(translucent, 0) << number;
  }
}

// The splash's progress bar sits at (170, 345), 310 x 10, over the dark band.
TEST(Catalogue, SplashIsDarkBehindTheProgressBar) {
  const resources::Blob blob = resources::CataloguePicture(3);
  pictures::Pixels pixels;
  ASSERT_TRUE(pictures::Decode(blob.data, blob.size, pixels));
  int brightest = 0;
  // The area is the bar with 10 pixels more on every side: x from 170 - 10 to 170 + 310 + 10, y
  // from 345 - 10 to 345 + 10 + 10.
  for (int y = 335; y < 365; ++y)
    for (int x = 160; x < 490; ++x) {
      const Rgba c = At(pixels, x, y);
      brightest = std::max({brightest, c.r, c.g, c.b});
    }
  EXPECT_LT(brightest, 24);
  // The sky above the band is not uniformly dark: the name glows across the middle.
  int cyan = 0;
  for (int x = 0; x < 645; ++x) {
    const Rgba c = At(pixels, x, 165);
    // Requiring red below green keeps white and grey pixels out of the count.
    cyan += c.g > 180 && c.b > 200 && c.r < c.g;
  }
  EXPECT_GT(cyan, 100);
}

// The colour by which each icon is recognised dominates its opaque pixels.
TEST(Catalogue, ColouredIconsHaveTheirColour) {
  const struct {
    int number;
    int channel;  // 0 red, 1 green, 2 blue
  } cases[] = {{9, 2}, {10, 1}, {11, 0}};
  for (const auto& c : cases) {
    const resources::Blob blob = resources::CataloguePicture(c.number);
    pictures::Pixels pixels;
    ASSERT_TRUE(pictures::Decode(blob.data, blob.size, pixels)) << c.number;
    long sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
      if (pixels.rgba[i + 3] == 255)
        for (int k = 0; k < 3; ++k) sum[k] += pixels.rgba[i + k];
    for (int k = 0; k < 3; ++k)
      if (k != c.channel) {
        // The product comes before the division, so the factor 1.3 survives integer arithmetic:
        // against a sum of 1000 the icon's own channel needs at least 1301.
        EXPECT_GT(sum[c.channel], sum[k] * 13 / 10) << c.number << " channel " << k;
      }
  }
}

struct Glyph {
  const char* name;
  // A function pointer, so the blob is fetched when the test runs rather than when the parameters
  // are built.
  resources::Blob (*get)();
  int channel;  // 1 green (on), 0 red (off)
};

void PrintTo(const Glyph& g, std::ostream* os) { *os << g.name; }

class GlyphTest : public ::testing::TestWithParam<Glyph> {};

TEST_P(GlyphTest, TransparentCornersAndColouredCentre) {
  const Glyph& g = GetParam();
  pictures::Pixels pixels;
  ExpectPng(g.get(), 16, 16, pixels);
  for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}})
    EXPECT_EQ(At(pixels, x, y).a, 0) << "corner " << x << "," << y;
  const Rgba centre = At(pixels, 8, 8);
  EXPECT_EQ(centre.a, 255);
  const int value[3] = {centre.r, centre.g, centre.b};
  for (int k = 0; k < 3; ++k)
    if (k != g.channel) {
      // With the glyph's own channel at 200, each other channel may reach 139 at most.
      EXPECT_GT(value[g.channel], value[k] + 60) << "channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, GlyphTest,
                         ::testing::Values(Glyph{"on", resources::SwitchGlyphOn, 1},
                                           Glyph{"off", resources::SwitchGlyphOff, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
