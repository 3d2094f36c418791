// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-block averaging is done on alpha-weighted colour, so that the colour
// of fully transparent pixels does not bleed into a block's average.
#include "pictures/sink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pictures/detail.h"

namespace pictures::detail {

// Takes a picture's decoded RGBA rows and builds the output, full size or reduced. Start picks a
// mode and gets memory, Put handles each row, and Finish completes and hands over the result, in
// that order. Whole copies pixels into out_; Averaged keeps sums for the entire output until
// Finish; Banded keeps one block row of sums and writes it out when a row of another arrives;
// Sampled copies single pixels and needs no sums.
const char* RowSink::Start(std::int64_t width, std::int64_t height, const Request& request,
                           bool rowsInOrder) noexcept {
  out_ = Pixels{};
  sums_.clear();
  band_ = -1;
  mode_ = Mode::Whole;
  if (!SizeAcceptable(width, height)) return "picture size refused";
  width_ = width;
  height_ = height;
  factorX_ = factorY_ = 1;
  if (request.View()) return StartView(request.maxPixels, rowsInOrder);
  // Each axis has its own factor: 6000 x 4000 with a minimum of 1000 x 1000 gives 6 and 4. A side
  // already below its minimum keeps factor 1.
  if (request.Preview() && width * height > kMaxPreviewPixels) {
    // The largest whole factors that still leave at least the size asked for.
    factorX_ = std::max<std::int64_t>(1, width / std::max(request.minWidth, 1));
    factorY_ = std::max<std::int64_t>(1, height / std::max(request.minHeight, 1));
  }
  if (!Shrinking()) {
    return AllocatePixels(&out_, width, height) != nullptr ? nullptr : "out of memory for the pixels";
  }
  // Rounded up so that a partial block at the edge still gets an output pixel: 10 columns by 4
  // give 3.
  const std::int64_t w = (width + factorX_ - 1) / factorX_;
  const std::int64_t h = (height + factorY_ - 1) / factorY_;
  if (!SizeAcceptable(w, h)) return "picture size refused";
  // Rows in order need the sums of one block row only, as a view's do: eight
  // times less memory than the preview, and no megabytes to clear for a file
  // that ends after its header.
  mode_ = rowsInOrder ? Mode::Banded : Mode::Averaged;
  try {
    sums_.assign(static_cast<std::size_t>(rowsInOrder ? w : w * h) * 4, 0);
  } catch (...) {
    return "out of memory for the preview";
  }
  if (rowsInOrder) return AllocatePixels(&out_, w, h) != nullptr ? nullptr : "out of memory for the preview";
  // Only the size is set here, as Put needs the width to find its cell in sums_; Finish allocates
  // the pixels.
  out_.width = static_cast<int>(w);
  out_.height = static_cast<int>(h);
  return nullptr;
}

// A view's output is its whole cost, so it is allocated at once; only one
// block row of sums comes on top of it.
const char* RowSink::StartView(std::int64_t maxPixels, bool rowsInOrder) noexcept {
  factorX_ = factorY_ = WholeReduction(width_, height_, maxPixels);
  const std::int64_t w = (width_ + factorX_ - 1) / factorX_;
  const std::int64_t h = (height_ + factorY_ - 1) / factorY_;
  if (AllocatePixels(&out_, w, h) == nullptr) return "out of memory for the pixels";
  // With factor 1 the mode stays Whole and rows go straight into the picture just allocated.
  if (!Shrinking()) return nullptr;
  mode_ = rowsInOrder ? Mode::Banded : Mode::Sampled;
  if (mode_ == Mode::Banded) {
    try {
      sums_.assign(static_cast<std::size_t>(w) * 4, 0);
    } catch (...) {
      out_ = Pixels{};
      return "out of memory for a row";
    }
  }
  return nullptr;
}

// Adds one row's pixels to their cells, s being the cell of column x0. With x0 4, step 8, three
// pixels and factor 10, columns 4, 12 and 20 go to three successive cells. A step wider than the
// factor passes over cells that get no pixel.
void RowSink::Accumulate(std::uint64_t* s, const std::uint8_t* rgba, std::int64_t count, std::int64_t x0,
                         std::int64_t step) const noexcept {
  std::int64_t x = x0;
  const std::int64_t end = x0 + (count - 1) * step + 1;
  // Block by block, so that the inner loop does nothing but add.
  for (std::int64_t cellEnd = (x0 / factorX_ + 1) * factorX_; x < end; cellEnd += factorX_, s += 4) {
    const std::int64_t stop = std::min(cellEnd, end);
    std::uint64_t r = 0, g = 0, b = 0, a = 0;
    for (; x < stop; x += step, rgba += 4) {
      const std::uint32_t alpha = rgba[3];
      r += rgba[0] * alpha;
      g += rgba[1] * alpha;
      b += rgba[2] * alpha;
      a += alpha;
    }
    s[0] += r;
    s[1] += g;
    s[2] += b;
    s[3] += a;
  }
}

void RowSink::Put(std::int64_t y, const std::uint8_t* rgba, std::int64_t count, std::int64_t x0,
                  std::int64_t step) noexcept {
  if (y < 0 || y >= height_ || x0 < 0 || x0 >= width_ || step < 1 || count <= 0) return;
  // Drops pixels past the right edge: width 10, x0 4 and step 8 leave (10 - 1 - 4) / 8 + 1 = 1.
  count = std::min(count, (width_ - 1 - x0) / step + 1);
  switch (mode_) {
    case Mode::Whole: {
      std::uint8_t* row = out_.rgba.data() + static_cast<std::size_t>(y * width_ + x0) * 4;
      if (step == 1) {
        std::memcpy(row, rgba, static_cast<std::size_t>(count) * 4);
        return;
      }
      for (std::int64_t i = 0; i < count; ++i, rgba += 4, row += 4 * step) std::memcpy(row, rgba, 4);
      return;
    }
    case Mode::Averaged:
      Accumulate(sums_.data() + static_cast<std::size_t>((y / factorY_) * out_.width + x0 / factorX_) * 4, rgba,
                 count, x0, step);
      return;
    case Mode::Banded:
      // Rows of one block row must arrive together: returning to a flushed one would start from
      // zero sums and overwrite its output.
      if (y / factorY_ != band_) {
        FlushBand();
        band_ = y / factorY_;
      }
      Accumulate(sums_.data() + static_cast<std::size_t>(x0 / factorX_) * 4, rgba, count, x0, step);
      return;
    case Mode::Sampled: {
      if (y % factorY_ != 0) return;
      std::uint8_t* row = out_.rgba.data() + static_cast<std::size_t>((y / factorY_) * out_.width) * 4;
      for (std::int64_t i = 0, x = x0; i < count; ++i, x += step, rgba += 4) {
        if (x % factorX_ == 0) std::memcpy(row + (x / factorX_) * 4, rgba, 4);
      }
      return;
    }
  }
}

void RowSink::Average(std::int64_t row, const std::uint64_t* s) noexcept {
  std::uint8_t* px = out_.rgba.data() + static_cast<std::size_t>(row * out_.width) * 4;
  // The last block row may be short: height 10 by factor 4 leaves 2 rows for output row 2.
  const std::int64_t rows = std::min(factorY_, height_ - row * factorY_);
  for (std::int64_t cx = 0; cx < out_.width; ++cx, px += 4, s += 4) {
    const std::uint64_t n = static_cast<std::uint64_t>(rows * std::min(factorX_, width_ - cx * factorX_));
    const std::uint64_t alpha = s[3];
    // Dividing by the alpha sum keeps the colour: red 200 opaque beside a transparent pixel sums
    // to 51000 over 255, so 200 again, while alpha becomes (255 + 1) / 2 = 128.
    for (int c = 0; c < 3; ++c) px[c] = alpha == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>((s[c] + alpha / 2) / alpha);
    px[3] = static_cast<std::uint8_t>((alpha + n / 2) / n);
  }
}

void RowSink::FlushBand() noexcept {
  if (band_ < 0) return;
  Average(band_, sums_.data());
  std::fill(sums_.begin(), sums_.end(), 0);
  band_ = -1;
}

bool RowSink::Finish(Pixels* out) noexcept {
  if (mode_ == Mode::Averaged) {
    if (AllocatePixels(&out_, out_.width, out_.height) == nullptr) return false;
    for (std::int64_t cy = 0; cy < out_.height; ++cy) {
      Average(cy, sums_.data() + static_cast<std::size_t>(cy * out_.width) * 4);
    }
  } else if (mode_ == Mode::Banded) {
    // No further row will push out the last block row, so it is written here.
    FlushBand();
  }
  std::vector<std::uint64_t>().swap(sums_);
  *out = std::move(out_);
  out_ = Pixels{};
  return true;
}

}  // namespace pictures::detail
