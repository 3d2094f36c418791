// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-block averaging is done on alpha-weighted colour, so that the colour
// of fully transparent pixels does not bleed into a block's average.
#include "pictures/sink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pictures/detail.h"

namespace pictures::detail {

const char* RowSink::Start(std::int64_t width, std::int64_t height, int minWidth, int minHeight) noexcept {
  out_ = Pixels{};
  sums_.clear();
  if (!SizeAcceptable(width, height)) return "picture size refused";
  width_ = width;
  height_ = height;
  factorX_ = factorY_ = 1;
  const bool preview = minWidth > 0 || minHeight > 0;
  if (preview && width * height > kMaxPreviewPixels) {
    // The largest whole factors that still leave at least the size asked for.
    factorX_ = std::max<std::int64_t>(1, width / std::max(minWidth, 1));
    factorY_ = std::max<std::int64_t>(1, height / std::max(minHeight, 1));
  }
  if (!Shrinking()) {
    return AllocatePixels(&out_, width, height) != nullptr ? nullptr : "out of memory for the pixels";
  }
  const std::int64_t w = (width + factorX_ - 1) / factorX_;
  const std::int64_t h = (height + factorY_ - 1) / factorY_;
  if (!SizeAcceptable(w, h)) return "picture size refused";
  try {
    sums_.assign(static_cast<std::size_t>(w * h) * 4, 0);
  } catch (...) {
    return "out of memory for the preview";
  }
  out_.width = static_cast<int>(w);
  out_.height = static_cast<int>(h);
  return nullptr;
}

void RowSink::Put(std::int64_t y, const std::uint8_t* rgba, std::int64_t count, std::int64_t x0,
                  std::int64_t step) noexcept {
  if (y < 0 || y >= height_ || x0 < 0 || x0 >= width_ || step < 1 || count <= 0) return;
  count = std::min(count, (width_ - 1 - x0) / step + 1);
  if (!Shrinking()) {
    std::uint8_t* row = out_.rgba.data() + static_cast<std::size_t>(y * width_ + x0) * 4;
    if (step == 1) {
      std::memcpy(row, rgba, static_cast<std::size_t>(count) * 4);
      return;
    }
    for (std::int64_t i = 0; i < count; ++i, rgba += 4, row += 4 * step) std::memcpy(row, rgba, 4);
    return;
  }
  std::uint64_t* s = sums_.data() + static_cast<std::size_t>((y / factorY_) * out_.width + x0 / factorX_) * 4;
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

bool RowSink::Finish(Pixels* out) noexcept {
  if (Shrinking()) {
    if (AllocatePixels(&out_, out_.width, out_.height) == nullptr) return false;
    std::uint8_t* px = out_.rgba.data();
    const std::uint64_t* s = sums_.data();
    for (std::int64_t cy = 0; cy < out_.height; ++cy) {
      const std::int64_t rows = std::min(factorY_, height_ - cy * factorY_);
      for (std::int64_t cx = 0; cx < out_.width; ++cx, px += 4, s += 4) {
        const std::uint64_t n = static_cast<std::uint64_t>(rows * std::min(factorX_, width_ - cx * factorX_));
        const std::uint64_t alpha = s[3];
        for (int c = 0; c < 3; ++c) px[c] = alpha == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>((s[c] + alpha / 2) / alpha);
        px[3] = static_cast<std::uint8_t>((alpha + n / 2) / n);
      }
    }
    std::vector<std::uint64_t>().swap(sums_);
  }
  *out = std::move(out_);
  out_ = Pixels{};
  return true;
}

}  // namespace pictures::detail
