// SPDX-License-Identifier: GPL-3.0-or-later
// A JPEG file's marker structure, read without decoding any picture data:
// enough to tell a progressive file, size it, count its scans and make the
// DC-only copy a preview of a large progressive picture is decoded from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures::detail {

struct JpegSurvey {
  bool progressive = false;  // the first frame header is SOF2 or SOF10
  std::int64_t width = 0, height = 0;
  std::int64_t blocks = 0;  // 8x8 blocks of all components together, from the frame header
  int scans = 0;            // start-of-scan markers seen
  int dcScans = 0;          // of which those with no AC coefficients (all of a baseline file's)
};

// Walks the markers up to the end of the image or the first thing that is not
// a well-formed marker. With dcOnly, also fills it with the file minus every
// scan whose spectral selection starts above 0 (the AC scans of a progressive
// file); whatever follows a malformed spot is copied as it is, for libjpeg to
// judge.
JpegSurvey SurveyJpeg(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* dcOnly);

}  // namespace pictures::detail
