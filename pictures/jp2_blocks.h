// SPDX-License-Identifier: GPL-3.0-or-later
// How many code-blocks OpenJPEG sets up for a JPEG 2000 picture, read from a
// coding style marker segment (COD or COC): it does so for the whole picture
// at full resolution, even when asked for a reduced one, and each costs a few
// hundred bytes. Not for use outside pictures/.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pictures::detail {

// What the SIZ marker says about the picture's grid.
struct Grid {
  std::uint64_t x0, y0, x1, y1;  // picture area on the reference grid
  std::uint64_t tilesAcross, tilesDown;
  std::uint32_t components;
  const std::uint8_t* subsampling;  // per component: precision, XRsiz, YRsiz (SIZ's 3 bytes)
};

// Roughly what OpenJPEG needs per code-block, measured on 2.5.
constexpr std::uint64_t kBytesPerCodeBlock = 300;

// An upper bound of the code-blocks of all components, had every component
// the coding style of this marker segment (body: what follows the marker's
// length field, `length` bytes of it). False when the segment is malformed.
bool CodeBlocksOf(const Grid& grid, bool coc, const std::uint8_t* body, std::size_t length, std::uint64_t* blocks);

}  // namespace pictures::detail
