// SPDX-License-Identifier: GPL-3.0-or-later
// Where the decoders put their rows: straight into a picture of the full
// decoded size, or, for a preview of a picture too big to hold whole, averaged
// block by block into a smaller one as the rows arrive, so that the full
// picture never exists in memory. Never throws: decoders call it between
// setjmp and longjmp.
#pragma once
#include <cstdint>
#include <vector>

#include "pictures/decode.h"

namespace pictures::detail {

// A preview larger than this many pixels (after any reduction the codec did
// itself) is averaged down while decoding.
constexpr std::int64_t kMaxPreviewPixels = 2'000'000;

class RowSink {
 public:
  // Gets ready for a decoded picture of width x height. minWidth/minHeight > 0
  // ask for a preview: at least that size where the picture has it, and no
  // more than kMaxPreviewPixels if whole-block averaging can get there.
  // Returns nullptr, or why the picture cannot be taken (size, memory).
  const char* Start(std::int64_t width, std::int64_t height, int minWidth, int minHeight) noexcept;

  // Pixels of row y: count RGBA pixels, the i-th at column x0 + i * step
  // (step > 1 for the passes of an interlaced PNG). Rows may come in any order.
  void Put(std::int64_t y, const std::uint8_t* rgba, std::int64_t count, std::int64_t x0 = 0,
           std::int64_t step = 1) noexcept;

  // True when rows are averaged rather than kept.
  bool Shrinking() const { return factorX_ * factorY_ > 1; }
  int OutputWidth() const { return out_.width; }
  int OutputHeight() const { return out_.height; }

  // Hands the finished picture over (false when memory for it is short); the
  // sink is empty afterwards.
  bool Finish(Pixels* out) noexcept;

 private:
  Pixels out_;
  std::int64_t width_ = 0, height_ = 0;
  std::int64_t factorX_ = 1, factorY_ = 1;
  // Per output pixel: alpha-weighted red, green, blue, and alpha.
  std::vector<std::uint64_t> sums_;
};

}  // namespace pictures::detail
