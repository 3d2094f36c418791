// Shared by the format decoders behind tk::decode::Decode: the size gate and
// the one way pixel memory is obtained. Not for use outside toolkit/decode_*.
#pragma once
#include <cstddef>
#include <cstdint>

#include "toolkit/decode.h"

namespace tk::decode::detail {

// True when width x height is positive and at most kMaxPixels, so that a row
// of width*4 bytes and the whole picture fit comfortably in size_t and int.
bool SizeAcceptable(std::int64_t width, std::int64_t height);

// Sizes out to width x height RGBA (alpha 255) and returns its first byte, or
// nullptr when the size is refused or memory is short. Never throws, so it may
// be called from the decoders' setjmp-guarded functions.
std::uint8_t* AllocatePixels(Pixels* out, std::int64_t width, std::int64_t height) noexcept;

// Each returns false and may leave `out` partly written on any fault; Decode
// only hands the result over on success.
bool DecodePng(const std::uint8_t* data, std::size_t size, Pixels* out);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Pixels* out, int minWidth, int minHeight);
bool DecodeJp2(const std::uint8_t* data, std::size_t size, bool rawCodestream, Pixels* out, int minWidth,
               int minHeight);
// Checks a JPEG 2000 file's size marker against what may be decoded, and that
// every tile is present, from the markers alone.
bool CodestreamPlausible(const std::uint8_t* data, std::size_t size, bool rawCodestream);

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Pixels* out);

}  // namespace tk::decode::detail
