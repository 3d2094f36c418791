// SPDX-License-Identifier: GPL-3.0-or-later
// Only the segment lengths and the entropy-coded data's byte stuffing are
// interpreted; nothing here trusts a length without checking it against the
// bytes that are really there.
#include "pictures/jpeg_scans.h"

#include <algorithm>

namespace pictures::detail {
namespace {

constexpr std::uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kTem = 0x01;

bool IsRestart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Frame headers: C0-CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The blocks every component holds, rounded to whole MCUs as the decoder stores them.
void ReadFrame(const std::uint8_t* segment, std::size_t length, std::uint8_t marker, JpegSurvey* survey) {
  // length counts itself: P, Y, X, Nf, then three bytes a component.
  if (length < 8) return;
  const int components = segment[7];
  if (components < 1 || length < 8 + 3 * static_cast<std::size_t>(components)) return;
  survey->progressive = marker == 0xC2 || marker == 0xCA;
  survey->height = segment[3] << 8 | segment[4];
  survey->width = segment[5] << 8 | segment[6];
  int maxH = 1, maxV = 1;
  for (int c = 0; c < components; ++c) {
    maxH = std::max(maxH, segment[9 + 3 * c] >> 4);
    maxV = std::max(maxV, segment[9 + 3 * c] & 15);
  }
  std::int64_t blocks = 0;
  for (int c = 0; c < components; ++c) {
    const int h = std::max(1, segment[9 + 3 * c] >> 4), v = std::max(1, segment[9 + 3 * c] & 15);
    const std::int64_t across = CeilDiv(CeilDiv(survey->width * h, maxH), 8);
    const std::int64_t down = CeilDiv(CeilDiv(survey->height * v, maxV), 8);
    blocks += CeilDiv(across, h) * h * CeilDiv(down, v) * v;
  }
  survey->blocks = blocks;
}

// The end of the entropy-coded data starting at `at`: the next 0xFF that
// begins a marker other than a restart (0xFF00 is a stuffed data byte, and
// 0xFF may be repeated as fill before a marker).
std::size_t EndOfScanData(const std::uint8_t* data, std::size_t size, std::size_t at) {
  while (at + 1 < size) {
    if (data[at] != 0xFF) {
      ++at;
      continue;
    }
    const std::uint8_t next = data[at + 1];
    if (next == 0x00 || IsRestart(next)) {
      at += 2;
    } else if (next == 0xFF) {
      ++at;
    } else {
      return at;
    }
  }
  return size;
}

}  // namespace

JpegSurvey SurveyJpeg(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* dcOnly) {
  JpegSurvey survey;
  if (dcOnly != nullptr) dcOnly->clear();
  auto keep = [&](std::size_t from, std::size_t to) {
    if (dcOnly != nullptr && to > from) dcOnly->insert(dcOnly->end(), data + from, data + to);
  };
  if (size < 2 || data[0] != 0xFF || data[1] != kSoi) {
    keep(0, size);
    return survey;
  }
  bool sawFrame = false;
  std::size_t at = 2;
  keep(0, 2);
  while (at + 1 < size) {
    if (data[at] != 0xFF) break;
    std::size_t markerAt = at;
    while (markerAt + 1 < size && data[markerAt + 1] == 0xFF) ++markerAt;  // fill bytes
    if (markerAt + 1 >= size) break;
    const std::uint8_t marker = data[markerAt + 1];
    if (marker == kEoi) {
      keep(at, markerAt + 2);
      return survey;
    }
    if (marker == kTem || IsRestart(marker) || marker == kSoi || marker == 0x00) break;
    if (markerAt + 4 > size) break;
    const std::size_t length = static_cast<std::size_t>(data[markerAt + 2] << 8 | data[markerAt + 3]);
    if (length < 2 || markerAt + 2 + length > size) break;
    const std::uint8_t* segment = data + markerAt + 2;
    const std::size_t segmentEnd = markerAt + 2 + length;
    if (IsFrameHeader(marker) && !sawFrame) {
      sawFrame = true;
      ReadFrame(segment, length, marker, &survey);
    }
    if (marker != kSos) {
      keep(at, segmentEnd);
      at = segmentEnd;
      continue;
    }
    ++survey.scans;
    // Ns, then two bytes a component, then Ss, Se, Ah/Al.
    const std::size_t components = length >= 3 ? segment[2] : 0;
    const std::size_t ssAt = 3 + 2 * components;
    const bool acScan = length >= ssAt + 3 && segment[ssAt] > 0;
    const std::size_t scanEnd = EndOfScanData(data, size, segmentEnd);
    if (!acScan) {
      ++survey.dcScans;
      keep(at, scanEnd);
    }
    at = scanEnd;
  }
  keep(at, size);
  return survey;
}

}  // namespace pictures::detail
