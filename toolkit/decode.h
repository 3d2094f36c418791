// Picture decoding to 8-bit RGBA, free of any window system.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk::decode {

// The largest decoded picture accepted, in pixels (after any reduction asked
// for at decode time). Checked from the header before any pixel memory exists.
constexpr std::int64_t kMaxPixels = 150'000'000;

enum class Format { Unknown, Png, Jpeg, Jp2, J2k, Bmp };

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width*4 bytes a row, straight (not premultiplied) alpha
};

Format Sniff(const std::uint8_t* data, std::size_t size);

// Decodes data. With minWidth/minHeight > 0 a JPEG is decoded with the smallest
// DCT scale and a JPEG 2000 with the largest resolution reduction that still
// give at least minWidth x minHeight pixels. Returns false on any fault.
bool Decode(const std::uint8_t* data, std::size_t size, Pixels& out, int minWidth = 0, int minHeight = 0);

}  // namespace tk::decode
