// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the format decoders behind pictures::Decode: the size gate, the one
// way pixel memory is obtained, and the per-format entry points. Not for use
// outside pictures/.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/decode.h"

namespace pictures::detail {

// What a decode is for. A preview wants at least minWidth x minHeight and may
// be squeezed; a view wants at most maxPixels with the picture's proportions;
// neither means the whole picture. Previews and views are held to the same
// working memory, since both may come from any file a user picks.
struct Request {
  int minWidth = 0;
  int minHeight = 0;
  std::int64_t maxPixels = 0;
  bool Preview() const { return minWidth > 0 || minHeight > 0; }
  bool View() const { return !Preview() && maxPixels > 0; }
  bool Bounded() const { return Preview() || View(); }
};

// True when width x height is positive and at most kMaxPixels, so that a row
// of width*4 bytes and the whole picture fit comfortably in size_t and int.
bool SizeAcceptable(std::int64_t width, std::int64_t height);

// Sizes out to width x height RGBA (alpha 255) and returns its first byte, or
// nullptr when the size is refused or memory is short. Never throws, so it may
// be called from the decoders' setjmp-guarded functions.
std::uint8_t* AllocatePixels(Pixels* out, std::int64_t width, std::int64_t height) noexcept;

// Each returns the empty string with `out` filled, or the reason it failed
// (possibly leaving `out` partly written); Decode only hands `out` over on
// success. The request says what size is wanted (see RowSink).
std::string DecodePng(const std::uint8_t* data, std::size_t size, Pixels* out, const Request& request);
std::string DecodeJpeg(const std::uint8_t* data, std::size_t size, Pixels* out, const Request& request);
std::string DecodeJp2(const std::uint8_t* data, std::size_t size, bool rawCodestream, Pixels* out,
                      const Request& request);
// Checks a JPEG 2000 file's size marker against what may be decoded, and that
// every tile is present, from the markers alone. Empty when plausible (with
// codeBlocks an upper bound of the code-blocks OpenJPEG will set up), else why not.
std::string CodestreamPlausible(const std::uint8_t* data, std::size_t size, bool rawCodestream,
                                std::uint64_t* codeBlocks);

std::string DecodeBmp(const std::uint8_t* data, std::size_t size, Pixels* out, const Request& request);

}  // namespace pictures::detail
