// SPDX-License-Identifier: GPL-3.0-or-later
// Where the decoders put their rows: straight into a picture of the full
// decoded size, or, for a preview or a view of a picture too big to hold
// whole, averaged block by block into a smaller one as the rows arrive, so
// that the full picture never exists in memory. Never throws: decoders call it between
// setjmp and longjmp.
#pragma once
#include <cstdint>
#include <vector>

#include "pictures/decode.h"
#include "pictures/detail.h"

namespace pictures::detail {

// A preview larger than this many pixels (after any reduction the codec did
// itself) is averaged down while decoding.
constexpr std::int64_t kMaxPreviewPixels = 2'000'000;

class RowSink {
 public:
  // Gets ready for a decoded picture of width x height. A preview gets at
  // least its minimum size where the picture has it, and no more than
  // kMaxPreviewPixels if whole-block averaging can get there. A view gets at
  // most its maxPixels, by the same factor across and down; its rows are
  // averaged one block row at a time when they come in order (rowsInOrder),
  // else every f-th pixel of every f-th row is kept. Returns nullptr, or why
  // the picture cannot be taken (size, memory).
  const char* Start(std::int64_t width, std::int64_t height, const Request& request, bool rowsInOrder = true) noexcept;

  // Pixels of row y: count RGBA pixels, the i-th at column x0 + i * step
  // (step > 1 for the passes of an interlaced PNG). Rows may come in any order.
  void Put(std::int64_t y, const std::uint8_t* rgba, std::int64_t count, std::int64_t x0 = 0,
           std::int64_t step = 1) noexcept;

  // True when rows are averaged or sampled rather than kept.
  bool Shrinking() const { return factorX_ * factorY_ > 1; }
  int OutputWidth() const { return out_.width; }
  int OutputHeight() const { return out_.height; }

  // Hands the finished picture over (false when memory for it is short); the
  // sink is empty afterwards.
  bool Finish(Pixels* out) noexcept;

 private:
  enum class Mode { Whole, Averaged, Banded, Sampled };
  const char* StartView(std::int64_t maxPixels, bool rowsInOrder) noexcept;
  void Accumulate(std::uint64_t* s, const std::uint8_t* rgba, std::int64_t count, std::int64_t x0,
                  std::int64_t step) const noexcept;
  // Writes output row `row` from its sums, four per output pixel.
  void Average(std::int64_t row, const std::uint64_t* sums) noexcept;
  void FlushBand() noexcept;

  Mode mode_ = Mode::Whole;
  Pixels out_;
  std::int64_t width_ = 0, height_ = 0;
  std::int64_t factorX_ = 1, factorY_ = 1;
  // Per output pixel (Averaged: of the whole picture; Banded: of the block
  // row being read): alpha-weighted red, green, blue, and alpha.
  std::vector<std::uint64_t> sums_;
  std::int64_t band_ = -1;  // Banded: the output row sums_ holds, -1 for none
};

}  // namespace pictures::detail
