// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures encoded in memory for the decoder suites, with the same libraries
// the decoders read them with (only tests encode), plus BMP written by hand.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace decode_fixtures {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
using Bytes = std::vector<std::uint8_t>;
using PixelFn = std::function<Rgba(int x, int y)>;

// Top-left, top-right, bottom-left, bottom-right.
PixelFn Quadrants(int width, int height, std::array<Rgba, 4> colours);
PixelFn Flat(Rgba colour);
// Opaque, deterministic, different at every pixel: makes data that fills a file.
PixelFn Noise(std::uint32_t seed);

// Gray types take the red channel. A palette holds the picture's distinct
// colours (their alpha in tRNS); with transparentKey the colour whose alpha is
// 0 becomes the tRNS key of a gray or RGB picture.
struct PngOptions {
  int colorType;  // PNG_COLOR_TYPE_*
  int bitDepth;
  bool interlaced = false;
  bool transparentKey = false;
};
Bytes EncodePng(int width, int height, const PixelFn& pixel, const PngOptions& options);

enum class JpegKind { YCbCr, StoredRgb, Gray, Cmyk, CmykAdobe, Ycck };
struct JpegOptions {
  JpegKind kind = JpegKind::YCbCr;
  int quality = 95;
  bool progressive = false;
  bool arithmetic = false;  // arithmetic coding instead of Huffman
};
Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, const JpegOptions& options);

// Components: 1 gray, 2 gray+alpha, 3 RGB, 4 RGBA. Lossless unless rate > 0.
struct J2kOptions {
  bool jp2 = true;  // else a raw codestream
  int components = 3;
  int precision = 8;
  bool sign = false;
  int resolutions = 3;
  float rate = 0;       // compression ratio, lossy (9-7) when > 0
  int chromaStep = 1;   // subsampling of components 2 and 3
  bool sycc = false;    // components 1-3 hold Y, Cb, Cr of the colour
};
Bytes EncodeJ2k(int width, int height, const PixelFn& pixel, const J2kOptions& options);

struct BmpOptions {
  int headerSize = 40;  // 12, 40, 56, 108 or 124
  int bitsPerPixel = 24;
  std::uint32_t compression = 0;           // 0 BI_RGB, 3 BI_BITFIELDS, 6 BI_ALPHABITFIELDS
  std::array<std::uint32_t, 4> masks{};    // red, green, blue, alpha; used with bitfields
  bool topDown = false;
};
Bytes EncodeBmp(int width, int height, const PixelFn& pixel, const BmpOptions& options);

// Offset of the first occurrence of needle in bytes, or -1.
long Find(const Bytes& bytes, std::initializer_list<std::uint8_t> needle);

}  // namespace decode_fixtures
