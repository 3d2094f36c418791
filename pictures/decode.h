// SPDX-License-Identifier: GPL-3.0-or-later
// Picture decoding (PNG, JPEG, JPEG 2000, BMP) to 8-bit RGBA, free of any
// window system. A failed decode says why, in the library's words or ours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// The largest decoded picture accepted, in pixels (after any reduction asked
// for at decode time). Checked from the header before any pixel memory exists.
constexpr std::int64_t kMaxPixels = 150'000'000;

enum class Format { Unknown, Png, Jpeg, Jp2, J2k, Bmp };

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width*4 bytes a row, straight (not premultiplied) alpha
};

// What became of a decode: on failure, the reason (never empty).
struct Outcome {
  bool ok = false;
  std::string error;
  explicit operator bool() const { return ok; }
};

Format Sniff(const std::uint8_t* data, std::size_t size);

// Decodes data into out. With minWidth/minHeight > 0 (a preview) a JPEG is
// decoded with the smallest DCT scale and a JPEG 2000 with the largest
// resolution reduction that still give at least minWidth x minHeight pixels (a
// progressive JPEG that 1/8 covers is read from its DC scans alone); a result
// still above 2 megapixels is averaged down by whole blocks as its rows arrive. A preview holds at most about 64 MB whatever the file claims, and a
// file that would need more (or, being small, claims more pixels than it could
// honestly hold) is refused. On failure out is left as it was.
Outcome Decode(const std::uint8_t* data, std::size_t size, Pixels& out, int minWidth = 0, int minHeight = 0);

// The smallest whole factor f for which a width x height picture, both sides
// divided by f and rounded up, has at most maxPixels pixels (1 when it already
// has, or when a size is not positive).
std::int64_t WholeReduction(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

// Decodes data into out with at most maxPixels pixels, keeping the picture's
// proportions: a larger picture is decoded at a reduced scale where the format
// offers one (JPEG: n/8 DCT scaling; JPEG 2000: resolution levels), and what is
// still above is averaged down by WholeReduction as the rows arrive (an
// interlaced PNG, whose rows come in passes, is sampled instead). The decoders'
// own working memory and the checks against hostile files are a preview's, so
// beyond out itself (4 bytes a pixel) a view costs what a preview does.
Outcome DecodeWithin(const std::uint8_t* data, std::size_t size, Pixels& out, std::int64_t maxPixels);

}  // namespace pictures
