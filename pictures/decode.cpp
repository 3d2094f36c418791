// SPDX-License-Identifier: GPL-3.0-or-later
// Recognises a picture by its first bytes, never by a file name: photos are
// stored without their names, and any file may be chosen.
#include "pictures/decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "pictures/detail.h"

namespace pictures {
namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const void* magic, std::size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

// "BM" alone is too weak a signature (plain text may start with it), so the
// size of the header that follows must be one that exists.
bool LooksLikeBmp(const std::uint8_t* data, std::size_t size) {
  if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t infoSize = data[14] | (data[15] << 8) | (data[16] << 16) | (std::uint32_t{data[17]} << 24);
  return infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 ||
         infoSize == 124;
}

}  // namespace

Format Sniff(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr std::uint8_t kJp2[] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  static constexpr std::uint8_t kJ2k[] = {0xFF, 0x4F, 0xFF, 0x51};
  if (data == nullptr) return Format::Unknown;
  if (StartsWith(data, size, kPng, sizeof kPng)) return Format::Png;
  if (StartsWith(data, size, kJpeg, sizeof kJpeg)) return Format::Jpeg;
  if (StartsWith(data, size, kJp2, sizeof kJp2)) return Format::Jp2;
  if (StartsWith(data, size, kJ2k, sizeof kJ2k)) return Format::J2k;
  if (LooksLikeBmp(data, size)) return Format::Bmp;
  return Format::Unknown;
}

namespace {

Outcome Run(const std::uint8_t* data, std::size_t size, Pixels& out, const detail::Request& request) {
  // A failed decode leaves the caller's picture as it was.
  Pixels result;
  std::string error;
  try {
    switch (Sniff(data, size)) {
      case Format::Png: error = detail::DecodePng(data, size, &result, request); break;
      case Format::Jpeg: error = detail::DecodeJpeg(data, size, &result, request); break;
      case Format::Jp2: error = detail::DecodeJp2(data, size, false, &result, request); break;
      case Format::J2k: error = detail::DecodeJp2(data, size, true, &result, request); break;
      case Format::Bmp: error = detail::DecodeBmp(data, size, &result, request); break;
      case Format::Unknown: error = "not a picture format this program reads"; break;
    }
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  if (!error.empty()) return {false, std::move(error)};
  out = std::move(result);
  return {true, {}};
}

}  // namespace

Outcome Decode(const std::uint8_t* data, std::size_t size, Pixels& out, int minWidth, int minHeight) {
  return Run(data, size, out, detail::Request{minWidth, minHeight, 0});
}

Outcome DecodeWithin(const std::uint8_t* data, std::size_t size, Pixels& out, std::int64_t maxPixels) {
  return Run(data, size, out, detail::Request{0, 0, std::max<std::int64_t>(maxPixels, 1)});
}

std::int64_t WholeReduction(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  if (width <= 0 || height <= 0 || maxPixels <= 0) return 1;
  auto fits = [&](std::int64_t f) { return ((width + f - 1) / f) * ((height + f - 1) / f) <= maxPixels; };
  // No smaller factor can do: f*f must reach width*height/maxPixels.
  const double area = static_cast<double>(width) * static_cast<double>(height);
  std::int64_t f = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::sqrt(area / static_cast<double>(maxPixels))));
  while (f > 1 && fits(f - 1)) --f;
  while (!fits(f)) ++f;
  return f;
}

namespace detail {

bool SizeAcceptable(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels) return false;
  return width * height <= kMaxPixels;
}

std::uint8_t* AllocatePixels(Pixels* out, std::int64_t width, std::int64_t height) noexcept {
  if (out == nullptr || !SizeAcceptable(width, height)) return nullptr;
  try {
    // Opaque by default: formats without alpha then only write colour bytes.
    out->rgba.assign(static_cast<std::size_t>(width * height) * 4, 0xFF);
  } catch (...) {  // bad_alloc: a picture too big for this machine's memory
    out->rgba.clear();
    return nullptr;
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  return out->rgba.data();
}

}  // namespace detail
}  // namespace pictures
