// SPDX-License-Identifier: GPL-3.0-or-later
// Looks over a JPEG 2000 codestream before OpenJPEG is given it. OpenJPEG
// sizes its bookkeeping from the size marker alone (per tile, per component,
// per code-block of the full picture, even when decoding reduced), so a tiny
// hostile file could make it claim gigabytes; and it quietly leaves missing
// tiles black. Both are caught here from the markers, without decoding.
#include <algorithm>
#include <bitset>

#include "pictures/detail.h"
#include "pictures/jp2_blocks.h"

namespace pictures::detail {
namespace {

// OpenJPEG needs a few kilobytes per tile and component before any decoding.
constexpr std::uint64_t kMaxTileComponents = 16384;
// Its code-block bookkeeping follows the full-resolution area.
constexpr std::uint64_t kMaxFullPixels = 4 * static_cast<std::uint64_t>(kMaxPixels);

std::uint32_t Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
std::uint64_t Be64(const std::uint8_t* p) { return (std::uint64_t{Be32(p)} << 32) | Be32(p + 4); }

// The contiguous codestream box of a JP2 file, or false.
bool FindCodestream(const std::uint8_t* d, std::size_t size, std::size_t* begin, std::size_t* end) {
  std::size_t pos = 0;
  while (size - pos >= 8) {
    std::uint64_t length = Be32(d + pos);
    const std::uint32_t type = Be32(d + pos + 4);
    std::size_t header = 8;
    if (length == 1) {
      if (size - pos < 16) return false;
      length = Be64(d + pos + 8);
      header = 16;
    } else if (length == 0) {
      length = size - pos;  // the last box runs to the end of the file
    }
    if (length < header || length > size - pos) return false;
    if (type == 0x6A703263) {  // 'jp2c'
      *begin = pos + header;
      *end = pos + static_cast<std::size_t>(length);
      return true;
    }
    pos += static_cast<std::size_t>(length);
  }
  return false;
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Walks the marker segments from pos up to (not including) the one whose
// code is `until`, keeping the largest code-block count any COD or COC gives.
// Returns the position of `until`, or 0 when the segments are damaged.
std::size_t WalkHeader(const std::uint8_t* d, std::size_t pos, std::size_t end, std::uint32_t until, const Grid& grid,
                       std::uint64_t* blocks) {
  while (true) {
    if (end < 4 || pos > end - 4 || d[pos] != 0xFF) return 0;
    const std::uint32_t marker = Be16(d + pos);
    if (marker == until) return pos;
    const std::size_t length = Be16(d + pos + 2);
    if (length < 2 || length > end - pos - 2) return 0;
    if (marker == 0xFF52 || marker == 0xFF53) {
      std::uint64_t here = 0;
      if (!CodeBlocksOf(grid, marker == 0xFF53, d + pos + 4, length - 2, &here)) return 0;
      *blocks = std::max(*blocks, here);
    }
    pos += 2 + length;
  }
}

}  // namespace

std::string CodestreamPlausible(const std::uint8_t* data, std::size_t size, bool rawCodestream,
                                std::uint64_t* codeBlocks) {
  std::size_t begin = 0, end = size;
  if (!rawCodestream && !FindCodestream(data, size, &begin, &end)) return "no codestream box in the JP2 file";
  const std::uint8_t* d = data + begin;
  const std::size_t n = end - begin;
  // SOC, then SIZ: Lsiz Rsiz Xsiz Ysiz XOsiz YOsiz XTsiz YTsiz XTOsiz YTOsiz Csiz.
  if (n < 4 + 38 || Be16(d) != 0xFF4F || Be16(d + 2) != 0xFF51) return "codestream does not start with SOC and SIZ";
  const std::uint8_t* siz = d + 2;
  const std::uint32_t lsiz = Be16(siz + 2);
  const std::uint64_t x1 = Be32(siz + 6), y1 = Be32(siz + 10), x0 = Be32(siz + 14), y0 = Be32(siz + 18);
  const std::uint64_t tw = Be32(siz + 22), th = Be32(siz + 26), tx0 = Be32(siz + 30), ty0 = Be32(siz + 34);
  const std::uint32_t components = Be16(siz + 38);
  if (components < 1 || components > 4 || lsiz != 38 + 3 * components || n < 4 + std::size_t{lsiz}) {
    return "SIZ marker: unsupported component count or length";
  }
  for (std::uint32_t c = 0; c < components; ++c) {
    if (siz[40 + 3 * c + 1] == 0 || siz[40 + 3 * c + 2] == 0) return "SIZ marker: zero subsampling";
  }
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > kMaxFullPixels) return "SIZ marker: picture size refused";
  if (tw == 0 || th == 0 || tx0 > x0 || ty0 > y0 || tx0 + tw <= x0 || ty0 + th <= y0) {
    return "SIZ marker: tiles do not cover the picture";
  }
  const std::uint64_t tiles = CeilDiv(x1 - tx0, tw) * CeilDiv(y1 - ty0, th);
  if (tiles * components > kMaxTileComponents) return "SIZ marker: too many tiles";

  // Main header markers up to the first tile-part, then tile-part to tile-part
  // by their lengths: every tile needs at least one. Coding styles may be set
  // in either header.
  const Grid grid{x0, y0, x1, y1, CeilDiv(x1 - tx0, tw), CeilDiv(y1 - ty0, th), components, siz + 40};
  std::uint64_t blocks = 0;
  std::size_t pos = WalkHeader(d, 4 + std::size_t{lsiz}, n, 0xFF90, grid, &blocks);  // to SOT
  if (pos == 0) return "damaged main header";
  std::bitset<kMaxTileComponents> seen;
  while (pos < n) {
    if (n - pos < 2 || Be16(d + pos) == 0xFFD9) break;  // EOC
    if (n - pos < 12 || Be16(d + pos) != 0xFF90 || Be16(d + pos + 2) != 10) return "damaged tile-part header";
    const std::uint32_t tile = Be16(d + pos + 4);
    const std::uint32_t length = Be32(d + pos + 6);
    if (tile >= tiles) return "tile-part of a tile the picture does not have";
    seen[tile] = true;
    if (length != 0 && (length < 14 || length > n - pos)) return "tile-part length runs past the end";
    const std::size_t partEnd = length == 0 ? n : pos + length;
    if (WalkHeader(d, pos + 12, partEnd, 0xFF93, grid, &blocks) == 0) return "damaged tile-part header";  // to SOD
    if (length == 0) break;  // the last tile-part, running to the end
    pos += length;
  }
  if (seen.count() != tiles) return "tiles are missing";
  if (blocks == 0) return "no coding style";
  *codeBlocks = blocks;
  return {};
}

}  // namespace pictures::detail
