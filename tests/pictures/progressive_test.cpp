// SPDX-License-Identifier: GPL-3.0-or-later
// A progressive JPEG whose preview is taken at 1/8 scale is read from its DC
// scans alone, into a store of one coefficient a block: it must come out as
// libjpeg puts out a baseline file of the same picture, whatever the colour
// space, sampling and size, and the files whose DC scans would be too costly
// to walk are refused before any work.
#include <gtest/gtest.h>

#include <string>

#include "pictures/decode.h"
#include "tests/pictures/fixtures.h"

using namespace decode_fixtures;
using pictures::Pixels;

namespace {

// Colours constant over 16 x 16 cells: every 8 x 8 block, subsampled chroma
// included, has no AC term, so DC alone is the whole picture.
PixelFn Cells() {
  return [](int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x / 16) * 2654435761u ^ static_cast<std::uint32_t>(y / 16) * 40503u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    return Rgba{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16), 255};
  };
}

// First differing pixel, or "" when both pictures are the same.
std::string FirstDifference(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) {
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  }
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    if (a.rgba[i] == b.rgba[i]) continue;
    const std::size_t pixel = i / 4;
    return "pixel (" + std::to_string(pixel % a.width) + ", " + std::to_string(pixel / a.width) + ") channel " +
           std::to_string(i % 4) + ": " + std::to_string(a.rgba[i]) + " against " + std::to_string(b.rgba[i]);
  }
  return "";
}

TEST(ProgressivePreview, DcScansGiveWhatABaselineFileGives) {
  const struct {
    const char* name;
    JpegKind kind;
    int width, height;
    bool arithmetic;
  } cases[] = {
      {"YCbCr 4:2:0", JpegKind::YCbCr, 336, 256, false},
      {"YCbCr 4:2:0, partial blocks and MCUs", JpegKind::YCbCr, 333, 251, false},
      {"YCbCr 4:2:0, arithmetic coding", JpegKind::YCbCr, 333, 251, true},
      {"gray", JpegKind::Gray, 333, 251, false},
      {"RGB stored as such", JpegKind::StoredRgb, 330, 247, false},
      {"CMYK with an Adobe marker", JpegKind::CmykAdobe, 341, 245, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes baseline = EncodeJpeg(c.width, c.height, Cells(), {c.kind, 90, false, c.arithmetic});
    const Bytes progressive = EncodeJpeg(c.width, c.height, Cells(), {c.kind, 90, true, c.arithmetic});
    // 1/8 covers 40 x 30 for every size above: the DC-only reading.
    Pixels fromBaseline, fromProgressive;
    ASSERT_TRUE(pictures::Decode(baseline.data(), baseline.size(), fromBaseline, 40, 30));
    const pictures::Outcome r = pictures::Decode(progressive.data(), progressive.size(), fromProgressive, 40, 30);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(fromProgressive.width, (c.width + 7) / 8);
    EXPECT_EQ(fromProgressive.height, (c.height + 7) / 8);
    EXPECT_EQ(FirstDifference(fromProgressive, fromBaseline), "");
  }
}

// The same small picture with its frame header made to claim another size.
Bytes Claiming(Bytes file, int width, int height) {
  long at = Find(file, {0xFF, 0xC2});
  if (at < 0) at = Find(file, {0xFF, 0xCA});
  if (at < 0) return {};
  const std::size_t size = static_cast<std::size_t>(at) + 5;
  file[size] = static_cast<std::uint8_t>(height >> 8), file[size + 1] = static_cast<std::uint8_t>(height);
  file[size + 2] = static_cast<std::uint8_t>(width >> 8), file[size + 3] = static_cast<std::uint8_t>(width);
  return file;
}

// The first scan (DC, in simple progression) repeated after itself.
Bytes WithFirstScanRepeated(const Bytes& file, int times) {
  const long sos = Find(file, {0xFF, 0xDA});
  if (sos < 0) return {};
  Bytes rest(file.begin() + sos + 2, file.end());
  const long next = Find(rest, {0xFF, 0xDA});
  if (next < 0) return {};
  const Bytes scan(file.begin() + sos, file.begin() + sos + 2 + next);
  Bytes out(file.begin(), file.begin() + sos);
  for (int i = 0; i <= times; ++i) out.insert(out.end(), scan.begin(), scan.end());
  out.insert(out.end(), file.begin() + sos + 2 + next, file.end());
  return out;
}

TEST(ProgressivePreview, DcWorkBeyondTheBoundIsRefused) {
  // Arithmetic coding spends next to nothing on a block of zeros, so these
  // small files would really make the decoder walk every block they claim.
  const Bytes small = EncodeJpeg(64, 48, Noise(7), {JpegKind::YCbCr, 90, true, true});
  const struct {
    const char* name;
    Bytes file;
    bool previews;
    const char* reason;
  } cases[] = {
      {"as it is", small, true, ""},
      {"claiming 16000 x 16000", Claiming(small, 16000, 16000), true, ""},
      {"claiming 24000 x 24000: store too big", Claiming(small, 24000, 24000), false, "too big to preview"},
      {"claiming 65000 x 65000", Claiming(small, 65000, 65000), false, "too big to preview"},
      {"claiming 8000 x 8000, its DC scan 20 times", WithFirstScanRepeated(Claiming(small, 8000, 8000), 19), false,
       "too big to preview"},
      {"64 x 48, its DC scan 20 times", WithFirstScanRepeated(small, 19), true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.file.empty()) << "fixture not made";
    Pixels out;
    const pictures::Outcome r = pictures::Decode(c.file.data(), c.file.size(), out, 315, 290);
    EXPECT_EQ(static_cast<bool>(r), c.previews) << r.error;
    if (!c.previews) {
      EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
  }
}

}  // namespace
