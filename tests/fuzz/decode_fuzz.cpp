// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for one picture format (ORVENNE_FUZZ_FORMAT names it): any
// input of that format is decoded as the photo preview decodes it. Inputs of
// other formats are left alone, so that each target spends its time on one
// decoder. A decoded preview must be whole and no larger than it may be.
//
// Inputs of odd length are previewed at a thumbnail's size rather than the
// form's. The ways a decoder takes to a small preview (a progressive JPEG
// read from its DC terms alone, a JPEG 2000 picture at a lower resolution)
// open at eight times the size asked for: at the form's size only a picture
// of several megapixels reaches them, and decoding one costs a hundred
// milliseconds, which a fuzzer pays again at each input made from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pictures/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (pictures::Sniff(data, size) != pictures::Format::ORVENNE_FUZZ_FORMAT &&
      pictures::Sniff(data, size) != pictures::Format::ORVENNE_FUZZ_FORMAT2) {
    return -1;  // not kept in the corpus
  }
  const bool thumbnail = size % 2 == 1;
  const int width = thumbnail ? 40 : 315, height = thumbnail ? 30 : 290;
  pictures::Pixels out;
  const pictures::Outcome r = pictures::Decode(data, size, out, width, height);
  if (!r) {
    if (r.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::size_t pixels = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
  if (out.width <= 0 || out.height <= 0 || out.rgba.size() != pixels * 4) std::abort();
  // Whatever the picture claims, the preview holds a few megapixels at most.
  if (pixels > 4'000'000) std::abort();
  return 0;
}
