// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps, read by hand: core (12-byte) and info headers up to V5;
// 1/4/8-bit palettes, 16/24/32-bit pixels, BI_RGB and BI_BITFIELDS, stored
// bottom-up or top-down. Run-length and embedded JPEG/PNG bitmaps are refused.
#include <algorithm>
#include <bit>
#include <vector>

#include "pictures/detail.h"
#include "pictures/sink.h"

namespace pictures::detail {
namespace {

// Decodes a bitmap in two stages. ReadLayout turns the headers into a BmpLayout and refuses a file
// that cannot hold all its pixel rows; DecodeBmp then takes the rows from the picture's top down,
// converts each into one reused RGBA line and passes it to a RowSink. The bit depth picks the
// converter: palette up to 8 bits, plain triples at 24, masks at 16 and 32. The converters do not
// check the row's bounds themselves, so they may run only after ReadLayout has succeeded.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
// Bytes are joined low one first, whatever the host's byte order or the pointer's alignment. The
// top byte is widened before its shift because 0x80 << 24 does not fit a positive int.
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::int32_t S32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

// One colour channel described by a bit mask, scaled to 8 bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t scale = 0;  // 255/max in 32.32 fixed point; 0 when the mask is empty

  explicit Field(std::uint32_t m = 0) : mask(m) {
    // An empty mask has no lowest set bit and would lead to a shift by 32; with everything left at
    // zero, Get returns 0.
    if (m == 0) return;
    shift = std::countr_zero(m);
    const std::uint64_t max = m >> shift;
    // Adding max / 2 rounds the quotient to the nearest value.
    scale = ((std::uint64_t{255} << 32) + max / 2) / max;
  }
  std::uint8_t Get(std::uint32_t pixel) const {
    const std::uint64_t v = (pixel & mask) >> shift;
    // Adding 2^31, one half in this format, rounds the result: for a 5-bit channel, 31 gives 255
    // and 16 gives 131.6, so 132.
    return static_cast<std::uint8_t>(std::min<std::uint64_t>((v * scale + (std::uint64_t{1} << 31)) >> 32, 255));
  }
};

struct BmpLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows, always positive
  bool topDown = false;
  unsigned bitsPerPixel = 0;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
  std::size_t paletteOffset = 0;
  std::size_t paletteEntry = 4;  // bytes per entry: 3 in core headers
  // Entries that can really be read from the file, which may be fewer than the header claims.
  std::size_t paletteCount = 0;
  std::size_t pixelOffset = 0;
  std::size_t stride = 0;
};

// Reads and checks the headers: nullptr when every row lies inside the file,
// else what is wrong.
const char* ReadLayout(const std::uint8_t* d, std::size_t size, BmpLayout* l) {
  // 14 bytes of file header and 12 of the smallest info header, enough for the reads at fixed
  // offsets up to the end of the core branch.
  if (size < 26) return "file too short for a bitmap header";
  const std::uint32_t infoSize = U32(d + 14);
  std::uint32_t compression = kBiRgb;
  std::uint32_t colorsUsed = 0;
  unsigned planes = 0;
  std::size_t masksAt = 0, masksLen = 0;
  if (infoSize == 12) {
    l->width = U16(d + 18);
    l->height = U16(d + 20);
    planes = U16(d + 22);
    l->bitsPerPixel = U16(d + 24);
    l->paletteEntry = 3;
  } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
    if (size < 14 + std::size_t{infoSize}) return "file too short for its bitmap header";
    l->width = S32(d + 18);
    // Kept in 64 bits so that negating the lowest 32-bit value cannot overflow.
    const std::int64_t height = S32(d + 22);
    l->topDown = height < 0;
    l->height = height < 0 ? -height : height;
    planes = U16(d + 26);
    l->bitsPerPixel = U16(d + 28);
    compression = U32(d + 30);
    colorsUsed = U32(d + 46);
    // 14 + 40: the masks start here whether they are part of a longer header or follow a 40-byte
    // one.
    masksAt = 54;
    // The masks belong to the header from V2 on; before, they follow it.
    if (infoSize >= 56) {
      masksLen = 16;
    } else if (infoSize == 52 || compression == kBiBitfields) {
      masksLen = 12;
    } else if (compression == kBiAlphaBitfields) {
      masksLen = 16;
    }
  } else {
    return "unknown bitmap header size";
  }
  const unsigned bpp = l->bitsPerPixel;
  if (planes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
    return "unsupported planes or bits per pixel";
  }
  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (compression != kBiRgb && !(bitfields && (bpp == 16 || bpp == 32))) return "unsupported compression";
  // Must come before the stride arithmetic: with the pixel count bounded, the products below stay
  // far from overflow.
  if (!SizeAcceptable(l->width, l->height)) return "picture size refused";

  // Masks after a 40-byte header push the palette back, to 14 + 40 + 12 = 66 with three of them;
  // longer headers already count them in their size.
  l->paletteOffset = 14 + std::size_t{infoSize} + (infoSize == 40 ? masksLen : 0);
  // Covers the mask reads below and keeps the palette's size - paletteOffset from wrapping round.
  if (l->paletteOffset > size) return "colour masks run past the end";
  if (bitfields) {
    for (std::size_t i = 0; i < masksLen / 4; ++i) l->masks[i] = U32(d + masksAt + 4 * i);
  } else if (bpp == 16) {
    l->masks[0] = 0x7C00, l->masks[1] = 0x03E0, l->masks[2] = 0x001F;
  } else if (bpp == 32) {
    // The alpha mask stays 0, so the fourth byte of such pixels is ignored and the picture is
    // opaque.
    l->masks[0] = 0xFF0000, l->masks[1] = 0xFF00, l->masks[2] = 0xFF;
  }
  if (bpp <= 8) {
    const std::size_t full = std::size_t{1} << bpp;
    l->paletteCount = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
    // Entries that the file does not hold read as black.
    l->paletteCount = std::min(l->paletteCount, (size - l->paletteOffset) / l->paletteEntry);
  }

  l->pixelOffset = U32(d + 10);
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(l->width) * bpp + 31) / 32 * 4;
  l->stride = static_cast<std::size_t>(stride);
  // The offset is tested first, because size - pixelOffset would wrap round if it lay beyond the
  // end.
  if (l->pixelOffset >= size || stride * static_cast<std::uint64_t>(l->height) > size - l->pixelOffset) {
    return "pixel rows run past the end of the file";
  }
  return nullptr;
}

void PaletteRow(const BmpLayout& l, const std::uint8_t* palette, const std::uint8_t* row, std::uint8_t* out) {
  const unsigned bpp = l.bitsPerPixel;
  const unsigned indexMask = (1u << bpp) - 1;
  for (std::int64_t x = 0; x < l.width; ++x, out += 4) {
    const std::uint64_t bit = static_cast<std::uint64_t>(x) * bpp;
    // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted by 4 and pixel 1
    // by 0.
    const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & indexMask;
    if (index < l.paletteCount) {
      const std::uint8_t* entry = palette + index * l.paletteEntry;
      // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
      out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
    } else {
      out[0] = out[1] = out[2] = 0;
    }
  }
}

void MaskedRow(const BmpLayout& l, const Field (&fields)[4], const std::uint8_t* row, std::uint8_t* out) {
  const bool wide = l.bitsPerPixel == 32;
  for (std::int64_t x = 0; x < l.width; ++x, out += 4) {
    const std::uint32_t pixel = wide ? U32(row + 4 * x) : U16(row + 2 * x);
    out[0] = fields[0].Get(pixel);
    out[1] = fields[1].Get(pixel);
    out[2] = fields[2].Get(pixel);
    if (fields[3].mask != 0) out[3] = fields[3].Get(pixel);
  }
}

void BgrRow(const BmpLayout& l, const std::uint8_t* row, std::uint8_t* out) {
  for (std::int64_t x = 0; x < l.width; ++x, out += 4, row += 3) {
    out[0] = row[2], out[1] = row[1], out[2] = row[0];
  }
}

}  // namespace

std::string DecodeBmp(const std::uint8_t* data, std::size_t size, Pixels* out, const Request& request) {
  BmpLayout l;
  if (const char* why = ReadLayout(data, size, &l)) return why;
  RowSink sink;
  if (const char* why = sink.Start(l.width, l.height, request)) return why;
  // Opaque unless an alpha mask says otherwise: the row functions write colour only.
  std::vector<std::uint8_t> line(static_cast<std::size_t>(l.width) * 4, 0xFF);
  std::uint8_t* target = line.data();
  // Built once for the picture, so the divisions are not repeated for each pixel.
  const Field fields[4] = {Field(l.masks[0]), Field(l.masks[1]), Field(l.masks[2]), Field(l.masks[3])};
  for (std::int64_t y = 0; y < l.height; ++y) {
    // Bottom-up files store the last row first: with 10 rows, output row 0 is stored row 9.
    const std::int64_t stored = l.topDown ? y : l.height - 1 - y;
    const std::uint8_t* row = data + l.pixelOffset + static_cast<std::size_t>(stored) * l.stride;
    if (l.bitsPerPixel <= 8) {
      PaletteRow(l, data + l.paletteOffset, row, target);
    } else if (l.bitsPerPixel == 24) {
      BgrRow(l, row, target);
    } else {
      MaskedRow(l, fields, row, target);
    }
    sink.Put(y, target, l.width);
  }
  if (!sink.Finish(out)) return "out of memory for the pixels";
  return {};
}

}  // namespace pictures::detail
