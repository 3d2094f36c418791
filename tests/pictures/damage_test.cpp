// SPDX-License-Identifier: GPL-3.0-or-later
// Recognition by magic bytes, and files that are cut short, damaged, hostile
// or not pictures at all: every one gives a clean false (run under ASan too).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/pictures/fixtures.h"
#include "pictures/decode.h"

using namespace decode_fixtures;
using pictures::Format;
using pictures::Pixels;

namespace {

// Each test here starts from small valid pictures, copies their bytes, damages the copy and
// expects a refusal with a reason, or at least a decoder that survives. A sample pairs the encoded
// file with the offset that splits header from data. The truncation test cuts on both sides of
// that offset, and the flip test visits each byte before it but only strides through those after
// it.
struct Sample {
  const char* name;
  Bytes bytes;
  long dataStart;  // first byte of compressed or pixel data
};

// Noise makes the data the larger part of each file, so cuts land inside it.
std::vector<Sample> Samples() {
  const PixelFn noise = Noise(7);
  J2kOptions raw;
  raw.jp2 = false;
  // Tests pick samples by position: 0 png, 1 jpeg, 2 progressive, 3 jp2, 4 j2k, 5 bmp. Add new
  // ones at the end, or the patches land in the wrong format.
  std::vector<Sample> s;
  // The offset is 0 for now, because it can only be searched for once the encoded bytes are in the
  // list.
  s.push_back({"png", EncodePng(64, 48, noise, {PNG_COLOR_TYPE_RGB, 8, true}), 0});
  // Chunk data begins right after the four letters of the chunk type.
  s.back().dataStart = Find(s.back().bytes, {'I', 'D', 'A', 'T'}) + 4;
  s.push_back({"jpeg", EncodeJpeg(64, 48, noise, {JpegKind::YCbCr, 90}), 0});
  // A scan header with three components takes 14 bytes: marker 2, length 2, count 1, two for each
  // component, and 3 closing parameters.
  s.back().dataStart = Find(s.back().bytes, {0xFF, 0xDA}) + 14;
  s.push_back({"jpeg progressive", EncodeJpeg(64, 48, noise, {JpegKind::YCbCr, 90, true}), 0});
  s.back().dataStart = Find(s.back().bytes, {0xFF, 0xDA}) + 14;
  s.push_back({"jp2", EncodeJ2k(64, 48, noise, {}), 0});
  // FF 93 is the start-of-data marker, so the packets follow its two bytes.
  s.back().dataStart = Find(s.back().bytes, {0xFF, 0x93}) + 2;
  s.push_back({"j2k", EncodeJ2k(64, 48, noise, raw), 0});
  s.back().dataStart = Find(s.back().bytes, {0xFF, 0x93}) + 2;
  // The 14-byte file header and a 40-byte info header put the first pixel at 54.
  s.push_back({"bmp", EncodeBmp(64, 48, noise, {}), 54});
  return s;
}

// For callers that need only the outcome: the pixels are dropped. Minimums of 0 ask for the full
// size.
pictures::Outcome DecodeBytes(const Bytes& b, int minWidth = 0, int minHeight = 0) {
  Pixels out;
  return pictures::Decode(b.data(), b.size(), out, minWidth, minHeight);
}

// A refusal must come with its reason; a success is reported with its size.
::testing::AssertionResult Refused(const Bytes& b, int minWidth = 0, int minHeight = 0) {
  Pixels out;
  const pictures::Outcome r = pictures::Decode(b.data(), b.size(), out, minWidth, minHeight);
  if (r.ok) return ::testing::AssertionFailure() << "decoded as " << out.width << "x" << out.height;
  if (r.error.empty()) return ::testing::AssertionFailure() << "refused without a reason";
  return ::testing::AssertionSuccess() << "refused: " << r.error;
}

// Overwrites four bytes in place, highest first, as PNG and JPEG 2000 store them: 100000 becomes
// 00 01 86 A0. The caller must keep at + 3 inside the buffer.
void Put32Be(Bytes& b, long at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
// The two-byte form, for JPEG sizes and the JPEG 2000 component count: 65000 becomes FD E8. Bits
// above the lowest 16 are dropped.
void Put16Be(Bytes& b, long at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8), b[at + 1] = static_cast<std::uint8_t>(v);
}
// BMP stores the lowest byte first: 4000 becomes A0 0F 00 00.
void Put32Le(Bytes& b, long at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// PNG header fields are guarded by a CRC; patched headers get a fresh one so
// that the field itself is what is refused.
void FixIhdrCrc(Bytes& b) {
  // The CRC covers the chunk type and its 13 data bytes, 17 in all from offset 12, but not the
  // length before them. It is stored right behind, at 12 + 17 = 29, so this must run after the
  // last change to the header.
  Put32Be(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
}

TEST(DecodeSniff, RecognisesMagicBytesOnly) {
  // The near misses matter as much as the hits: a PNG signature one byte short, a JPEG whose third
  // byte is not FF, and text that merely begins with BM. That text is 18 bytes long, enough to
  // fill the header size field at offset 14, so the value of that field has to be judged too.
  const struct {
    Bytes bytes;
    Format format;
  } cases[] = {
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Format::Png},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, Format::Unknown},
      {{0xFF, 0xD8, 0xFF, 0xE0}, Format::Jpeg},
      {{0xFF, 0xD8, 0x00}, Format::Unknown},
      {{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}, Format::Jp2},
      {{0xFF, 0x4F, 0xFF, 0x51}, Format::J2k},
      {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0}, Format::Bmp},
      {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 64, 0, 0, 0}, Format::Unknown},  // OS/2 v2
      {{'B', 'M', 'W', ' ', 'i', 's', ' ', 'a', ' ', 'c', 'a', 'r', ' ', 'm', 'a', 'k', 'e', 'r'}, Format::Unknown},
      {{'G', 'I', 'F', '8', '9', 'a'}, Format::Unknown},
      {{}, Format::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pictures::Sniff(c.bytes.data(), c.bytes.size()), c.format) << c.bytes.size() << " bytes";
  }
  // A null pointer with a length that claims bytes must be caught before anything is read.
  EXPECT_EQ(pictures::Sniff(nullptr, 8), Format::Unknown);
}

TEST(DecodeDamage, NotAPictureGivesFalseAndLeavesTheOutputAlone) {
  const std::string text = "Messier 42, nebuleuse d'Orion, vue au Dobson 200 mm.\n";
  Bytes garbage(4096);
  // A fixed pattern, the same on every run. It starts 07 8A 0D, which is no signature in the table
  // above.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
  // The last three inputs are bare signatures that Sniff accepts, so their refusal has to come
  // from further on than recognition.
  const Bytes inputs[] = {Bytes(text.begin(), text.end()), garbage, {}, {0xFF, 0xD8, 0xFF},
                          {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
                          {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}, {0xFF, 0x4F, 0xFF, 0x51}};
  for (const Bytes& input : inputs) {
    // A recognisable 1x1 picture, so that a decoder which resizes or clears its output before it
    // fails is noticed below.
    Pixels out{1, 1, {1, 2, 3, 4}};
    const pictures::Outcome r = pictures::Decode(input.data(), input.size(), out, 315, 290);
    EXPECT_FALSE(r) << input.size() << " bytes";
    EXPECT_FALSE(r.error.empty()) << input.size() << " bytes";
    EXPECT_EQ(out.width, 1);
    EXPECT_EQ(out.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  }
  Pixels out;
  EXPECT_FALSE(pictures::Decode(nullptr, 0, out));
}

TEST(DecodeDamage, TruncatedFilesGiveFalse) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    // Without this check a sample that was broken from the start would pass every refusal below.
    const pictures::Outcome intact = DecodeBytes(s.bytes);
    ASSERT_TRUE(intact) << "the intact file must decode: " << intact.error;
    const std::size_t n = s.bytes.size();
    const std::size_t data = static_cast<std::size_t>(s.dataStart);
    // Keeps data - 1 in the list of cuts from wrapping round, as the type is unsigned.
    ASSERT_GT(data, 4u);
    // The cuts fall in the signature, in the headers, just before and just after the data begin,
    // and then ever later. In a PNG the last one removes the 12-byte end chunk and the CRC of the
    // chunk before it.
    for (std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{20}, data - 1, data + 10, n / 4, n / 2,
                            n * 3 / 4, n * 9 / 10, n - 16}) {
      // A cut at or past the end would leave the file whole, and it would rightly decode.
      if (cut >= n) continue;
      const Bytes part(s.bytes.begin(), s.bytes.begin() + static_cast<long>(cut));
      EXPECT_TRUE(Refused(part)) << "cut at " << cut << " of " << n;
      EXPECT_TRUE(Refused(part, 16, 16)) << "reduced, cut at " << cut << " of " << n;
    }
  }
}

// Every variant is still recognised by its magic bytes, then refused.
TEST(DecodeDamage, CorruptOrHostileHeadersGiveFalse) {
  std::vector<Sample> s = Samples();
  // These are references into s, and the table keeps pointers to them, so s must not grow or be
  // reordered while the cases run.
  const Bytes& png = s[0].bytes;
  const Bytes& jpeg = s[1].bytes;
  const Bytes& progressive = s[2].bytes;
  const Bytes& bmp = s[5].bytes;
  using Patch = std::function<void(Bytes&)>;
  // Counted from the marker, the frame header holds the precision at 4, the height at 5, the width
  // at 7 and the number of components at 9. The progressive frame has another marker but the same
  // layout.
  const long sof0 = Find(jpeg, {0xFF, 0xC0});
  const long sof2 = Find(progressive, {0xFF, 0xC2});
  // Byte 4 after this marker holds the precision in its high half and the table number in its low
  // half. JPEG has tables 0 to 3, so 7 is out of range.
  const long dqt = Find(jpeg, {0xFF, 0xDB});
  // PNG patches use the fixed places of the first chunk: width 16, height 20, bit depth 24, colour
  // type 25. BMP patches use pixel offset 10, width 18, height 22, planes 26, bits 28 and
  // compression 30. BMP sizes are signed: 0xFFFFFFC0 reads as -64, and 0x80000000 has no positive
  // counterpart in 32 bits.
  const struct {
    const char* name;
    const Bytes* base;
    // Works on a copy of the base. PNG patches end with a new CRC, except the two cases that are
    // about a checksum that no longer matches.
    Patch patch;
    // 315x290 sends the same bad header through the reduced decode, where a size limit could
    // otherwise be applied to the small result alone.
    int minWidth, minHeight;
  } cases[] = {
      {"png 100000x100000", &png, [](Bytes& b) { Put32Be(b, 16, 100000), Put32Be(b, 20, 100000), FixIhdrCrc(b); }, 0, 0},
      {"png 2000x2000 without its data", &png, [](Bytes& b) { Put32Be(b, 16, 2000), Put32Be(b, 20, 2000), FixIhdrCrc(b); }, 0, 0},
      {"png zero width", &png, [](Bytes& b) { Put32Be(b, 16, 0), FixIhdrCrc(b); }, 0, 0},
      {"png bit depth 3", &png, [](Bytes& b) { b[24] = 3, FixIhdrCrc(b); }, 0, 0},
      {"png colour type 5", &png, [](Bytes& b) { b[25] = 5, FixIhdrCrc(b); }, 0, 0},
      {"png header crc", &png, [](Bytes& b) { b[20] ^= 0x01; }, 0, 0},
      {"png data byte", &png, [&](Bytes& b) { b[s[0].dataStart + 40] ^= 0x10; }, 0, 0},
      {"jpeg zero height", &jpeg, [=](Bytes& b) { Put16Be(b, sof0 + 5, 0); }, 0, 0},
      {"jpeg zero width", &jpeg, [=](Bytes& b) { Put16Be(b, sof0 + 7, 0); }, 0, 0},
      {"jpeg 65000x65000", &jpeg, [=](Bytes& b) { Put16Be(b, sof0 + 5, 65000), Put16Be(b, sof0 + 7, 65000); }, 0, 0},
      {"jpeg 65000x65000 reduced", &jpeg, [=](Bytes& b) { Put16Be(b, sof0 + 5, 65000), Put16Be(b, sof0 + 7, 65000); }, 315, 290},
      {"progressive 65000x65000 reduced", &progressive, [=](Bytes& b) { Put16Be(b, sof2 + 5, 65000), Put16Be(b, sof2 + 7, 65000); }, 315, 290},
      {"jpeg 12-bit", &jpeg, [=](Bytes& b) { b[sof0 + 4] = 12; }, 0, 0},
      {"jpeg no components", &jpeg, [=](Bytes& b) { b[sof0 + 9] = 0; }, 0, 0},
      {"jpeg quantisation table 7", &jpeg, [=](Bytes& b) { b[dqt + 4] = 0x07; }, 0, 0},
      {"bmp 100000x100000", &bmp, [](Bytes& b) { Put32Le(b, 18, 100000), Put32Le(b, 22, 100000); }, 0, 0},
      {"bmp 4000x4000 without its data", &bmp, [](Bytes& b) { Put32Le(b, 18, 4000), Put32Le(b, 22, 4000); }, 0, 0},
      {"bmp zero width", &bmp, [](Bytes& b) { Put32Le(b, 18, 0); }, 0, 0},
      {"bmp zero height", &bmp, [](Bytes& b) { Put32Le(b, 22, 0); }, 0, 0},
      {"bmp height INT_MIN", &bmp, [](Bytes& b) { Put32Le(b, 22, 0x80000000u); }, 0, 0},
      {"bmp negative width", &bmp, [](Bytes& b) { Put32Le(b, 18, 0xFFFFFFC0u); }, 0, 0},
      {"bmp 7 bits", &bmp, [](Bytes& b) { b[28] = 7; }, 0, 0},
      {"bmp two planes", &bmp, [](Bytes& b) { b[26] = 2; }, 0, 0},
      {"bmp run-length", &bmp, [](Bytes& b) { b[28] = 8, b[30] = 1; }, 0, 0},
      {"bmp bitfields at 24 bits", &bmp, [](Bytes& b) { b[30] = 3; }, 0, 0},
      {"bmp pixels past the end", &bmp, [](Bytes& b) { Put32Le(b, 10, 0x7FFFFFF0u); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = *c.base;
    c.patch(b);
    // If the patch had spoiled the signature, the refusal would say nothing about the header field
    // under test.
    ASSERT_NE(pictures::Sniff(b.data(), b.size()), Format::Unknown);
    EXPECT_TRUE(Refused(b, c.minWidth, c.minHeight));
  }
}

// The reason of a failure is the library's own message where the library
// refused the file, and ours where our checks did.
TEST(DecodeDamage, FailureKeepsItsReason) {
  std::vector<Sample> s = Samples();
  const Bytes& png = s[0].bytes;
  const Bytes& jpeg = s[1].bytes;
  const Bytes& j2k = s[4].bytes;
  const Bytes& bmp = s[5].bytes;
  const long sof0 = Find(jpeg, {0xFF, 0xC0});
  // The search matches the start-of-codestream marker together with the size marker, and the 2
  // steps over the first of them.
  const long siz = Find(j2k, {0xFF, 0x4F, 0xFF, 0x51}) + 2;
  // Each damaged file is built on the spot from its own copy, so the samples stay intact for the
  // rows after it.
  const struct {
    const char* name;
    Bytes bytes;
    const char* reason;  // a part of the message
  } cases[] = {
      {"png header crc (libpng)", [&] { Bytes b = png; b[20] ^= 0x01; return b; }(), "IHDR: CRC error"},
      {"png cut in the header (ours)", Bytes(png.begin(), png.begin() + 20), "file ends before the picture does"},
      {"jpeg 12-bit (libjpeg)", [&] { Bytes b = jpeg; b[sof0 + 4] = 12; return b; }(), "Unsupported JPEG data precision 12"},
      {"jpeg cut in the data (libjpeg)", Bytes(jpeg.begin(), jpeg.end() - 200), "Premature end of JPEG file"},
      {"j2k 38-bit samples (OpenJPEG)", [&] { Bytes b = j2k; b[siz + 40] = 37; return b; }(), "OpenJPEG: "},
      {"j2k 100000x100000 (ours)", [&] { Bytes b = j2k; Put32Be(b, siz + 6, 100000), Put32Be(b, siz + 10, 100000); return b; }(),
       "SIZ marker: picture size refused"},
      {"bmp run-length (ours)", [&] { Bytes b = bmp; b[28] = 8, b[30] = 1; return b; }(), "unsupported compression"},
      {"plain text (ours)", {'M', '4', '2', ' ', 'O', 'r', 'i', 'o', 'n'}, "not a picture format"},
  };
  for (const auto& c : cases) {
    const pictures::Outcome r = DecodeBytes(c.bytes);
    EXPECT_FALSE(r) << c.name;
    // Looks for a part of the message, so the text around it may vary. For OpenJPEG only our
    // prefix is required, not the library's wording.
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": reason \"" << r.error << "\", want \""
                                                         << c.reason << "\"";
  }
}

// The codestream's size marker, in a raw codestream and inside a JP2 file.
TEST(DecodeDamage, CorruptJpeg2000SizeMarkersGiveFalse) {
  std::vector<Sample> s = Samples();
  // From the marker, the size is at 6 and 10, the picture's origin at 14 and 18, the tile size at
  // 22 and 26, and the component count at 38. For the first component, byte 40 holds the bit depth
  // less one, so 37 means 38 bits, and byte 41 the horizontal subsampling. An origin of 64,48 in a
  // 64x48 grid leaves 64 - 64 = 0 columns.
  const struct {
    const char* name;
    std::function<void(Bytes&, long)> patch;  // long: offset of SIZ
    int minWidth, minHeight;
  } cases[] = {
      {"100000x100000", [](Bytes& b, long p) { Put32Be(b, p + 6, 100000), Put32Be(b, p + 10, 100000); }, 0, 0},
      {"100000x100000 one tile, reduced", [](Bytes& b, long p) {
         // Size and tile size grow together, so the huge picture is a single tile and cannot be
         // refused for its number of tiles.
         for (long f : {6, 10, 22, 26}) Put32Be(b, p + f, 100000);
       }, 315, 290},
      {"empty: origin at the far corner", [](Bytes& b, long p) { Put32Be(b, p + 14, 64), Put32Be(b, p + 18, 48); }, 0, 0},
      {"zero components", [](Bytes& b, long p) { Put16Be(b, p + 38, 0); }, 0, 0},
      {"38-bit samples", [](Bytes& b, long p) { b[p + 40] = 37; }, 0, 0},
      {"zero subsampling", [](Bytes& b, long p) { b[p + 41] = 0; }, 0, 0},
      {"tiny tiles", [](Bytes& b, long p) { Put32Be(b, p + 22, 1), Put32Be(b, p + 26, 1); }, 0, 0},
  };
  for (const Sample* sample : {&s[3], &s[4]}) {
    // In a JP2 file the codestream lies behind the container's boxes, so the offset is found for
    // each sample and handed to the patch.
    const long siz = Find(sample->bytes, {0xFF, 0x4F, 0xFF, 0x51}) + 2;
    // Anything above 1 means that the search gave an offset of 0 or more; a raw codestream gives
    // exactly 2.
    ASSERT_GT(siz, 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(sample->name) + " " + c.name);
      Bytes b = sample->bytes;
      c.patch(b, siz);
      EXPECT_TRUE(Refused(b, c.minWidth, c.minHeight));
    }
  }
}

// Flipping bytes one at a time: whatever the decoder makes of it, it must not
// crash, and a picture it accepts must be whole.
TEST(DecodeDamage, FlippedBytesNeverBreakTheDecoder) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    // Every header byte, then a few hundred spread over the data.
    const std::size_t n = s.bytes.size();
    const std::size_t header = static_cast<std::size_t>(s.dataStart);
    // About 300 positions whatever the file size: 9000 bytes of data give a step of 30. The lower
    // bound of 1 keeps the loop moving when there are fewer than 300 bytes.
    const std::size_t step = std::max<std::size_t>(1, (n - header) / 300);
    int accepted = 0;
    for (std::size_t i = 0; i < n; i += (i < header ? 1 : step)) {
      Bytes b = s.bytes;
      // The mask changes with the offset, 0x5A at 0 and 0x5B at 1, so neighbouring bytes are not
      // all damaged in the same way.
      b[i] ^= static_cast<std::uint8_t>(0x5A ^ i);
      Pixels out;
      // Even offsets decode at full size and odd ones ask for a reduced picture, so flips in the
      // header reach both paths.
      const int minSide = (i % 2 == 0) ? 0 : 16;
      // A refusal is a good answer here; only accepted pictures have more to prove.
      if (!pictures::Decode(b.data(), b.size(), out, minSide, minSide)) continue;
      ++accepted;
      ASSERT_GT(out.width, 0) << "flip at " << i;
      ASSERT_GT(out.height, 0) << "flip at " << i;
      // Widened before multiplying, so that a huge size cannot overflow and slip under the limit.
      ASSERT_LE(std::int64_t{out.width} * out.height, pictures::kMaxPixels);
      ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(out.width) * out.height * 4) << "flip at " << i;
    }
    // The count goes into the test report and is not checked, since how many flips go unnoticed is
    // up to the formats and their libraries.
    RecordProperty(std::string(s.name) + "_accepted", accepted);
  }
}

}  // namespace
