// SPDX-License-Identifier: GPL-3.0-or-later
// Upper bound, resolution by resolution: each band of a resolution is cut in
// code-blocks, made smaller where precincts are smaller, and every tile edge
// may cut a row or column of them in two.
#include "pictures/jp2_blocks.h"

#include <algorithm>

namespace pictures::detail {
namespace {

std::uint64_t CeilShift(std::uint64_t a, unsigned s) { return s >= 63 ? 1 : (a + (std::uint64_t{1} << s) - 1) >> s; }

}  // namespace

bool CodeBlocksOf(const Grid& grid, bool coc, const std::uint8_t* body, std::size_t length, std::uint64_t* blocks) {
  // COC: the component index (one byte, or two past 256 components) comes first.
  const std::size_t skip = coc ? (grid.components < 257 ? 1 : 2) : 0;
  // Scod/Scoc, then for COD progression, layers and transform (4 bytes), then
  // levels, code-block width and height exponents, style, wavelet.
  const std::size_t styleAt = coc ? skip + 1 : 5;
  if (length < styleAt + 5) return false;
  const bool precincts = (body[skip] & 0x01) != 0;
  const unsigned levels = body[styleAt];
  const unsigned xcb = body[styleAt + 1] + 2u, ycb = body[styleAt + 2] + 2u;
  if (levels > 32 || xcb > 12 || ycb > 12) return false;
  if (precincts && length < styleAt + 5 + levels + 1) return false;

  std::uint64_t total = 0;
  for (std::uint32_t c = 0; c < grid.components; ++c) {
    const std::uint64_t dx = grid.subsampling[3 * c + 1], dy = grid.subsampling[3 * c + 2];
    if (dx == 0 || dy == 0) return false;
    const std::uint64_t w = (grid.x1 - grid.x0 + dx - 1) / dx + 1;
    const std::uint64_t h = (grid.y1 - grid.y0 + dy - 1) / dy + 1;
    for (unsigned r = 0; r <= levels; ++r) {
      const unsigned shift = levels - r;
      std::uint64_t bw = CeilShift(w, shift), bh = CeilShift(h, shift);
      const std::uint64_t bands = r == 0 ? 1 : 3;
      if (r > 0) bw = CeilShift(bw, 1), bh = CeilShift(bh, 1);
      // A precinct of 2^PP samples holds bands of half that size above resolution 0.
      unsigned ex = xcb, ey = ycb;
      if (precincts) {
        const std::uint8_t pp = body[styleAt + 5 + r];
        const unsigned ppx = pp & 0x0F, ppy = pp >> 4;
        ex = std::min(ex, r > 0 ? (ppx > 0 ? ppx - 1 : 0) : ppx);
        ey = std::min(ey, r > 0 ? (ppy > 0 ? ppy - 1 : 0) : ppy);
      }
      total += bands * (CeilShift(bw, ex) + grid.tilesAcross) * (CeilShift(bh, ey) + grid.tilesDown);
    }
  }
  *blocks = total;
  return true;
}

}  // namespace pictures::detail
