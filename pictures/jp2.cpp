// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG 2000 (JP2 files and raw J2K codestreams) through OpenJPEG, read from
// memory through a stream with our own callbacks.
#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/detail.h"
#include "pictures/jp2_blocks.h"
#include "pictures/sink.h"

namespace pictures::detail {
namespace {

struct MemorySource {
  const std::uint8_t* data;
  OPJ_UINT64 size;
  OPJ_UINT64 position;
};

OPJ_SIZE_T ReadSource(void* target, OPJ_SIZE_T count, void* user) {
  auto* source = static_cast<MemorySource*>(user);
  const OPJ_UINT64 left = source->size - source->position;
  if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
  const OPJ_SIZE_T n = static_cast<OPJ_SIZE_T>(std::min<OPJ_UINT64>(count, left));
  std::memcpy(target, source->data + source->position, n);
  source->position += n;
  return n;
}

OPJ_OFF_T SkipSource(OPJ_OFF_T count, void* user) {
  auto* source = static_cast<MemorySource*>(user);
  const OPJ_UINT64 left = source->size - source->position;
  if (count < 0) return -1;
  if (static_cast<OPJ_UINT64>(count) > left) {
    source->position = source->size;
    return -1;
  }
  source->position += static_cast<OPJ_UINT64>(count);
  return count;
}

OPJ_BOOL SeekSource(OPJ_OFF_T position, void* user) {
  auto* source = static_cast<MemorySource*>(user);
  if (position < 0 || static_cast<OPJ_UINT64>(position) > source->size) return OPJ_FALSE;
  source->position = static_cast<OPJ_UINT64>(position);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// Keeps OpenJPEG's first error: later ones are mostly its consequences.
void KeepError(const char* message, void* user) {
  auto* error = static_cast<std::string*>(user);
  if (!error->empty() || message == nullptr) return;
  *error = message;
  while (!error->empty() && (error->back() == '\n' || error->back() == ' ')) error->pop_back();
}

// Owns what OpenJPEG hands out, released in reverse order of creation.
struct OpjSession {
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  OpjSession() = default;
  OpjSession(const OpjSession&) = delete;
  OpjSession& operator=(const OpjSession&) = delete;
  ~OpjSession() {
    if (image != nullptr) opj_image_destroy(image);
    if (codec != nullptr) opj_destroy_codec(codec);
    if (stream != nullptr) opj_stream_destroy(stream);
  }
};

OPJ_UINT32 CeilDiv(OPJ_UINT32 a, OPJ_UINT32 b) { return static_cast<OPJ_UINT32>((OPJ_UINT64{a} + b - 1) / b); }
std::int64_t CeilDivPow2(OPJ_UINT32 a, unsigned r) { return (std::int64_t{a} + (std::int64_t{1} << r) - 1) >> r; }

// The size the first component will have once decoded with reduction r,
// computed the way OpenJPEG does, from the reference grid.
void ReducedSize(const opj_image_t* image, unsigned r, std::int64_t* width, std::int64_t* height) {
  const opj_image_comp_t& c = image->comps[0];
  *width = CeilDivPow2(CeilDiv(image->x1, c.dx), r) - CeilDivPow2(CeilDiv(image->x0, c.dx), r);
  *height = CeilDivPow2(CeilDiv(image->y1, c.dy), r) - CeilDivPow2(CeilDiv(image->y0, c.dy), r);
}

// Each reduction halves the picture; it is limited by the resolutions that
// every component actually has.
OPJ_UINT32 Resolutions(opj_codec_t* codec) {
  opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
  if (info == nullptr) return 0;
  OPJ_UINT32 resolutions = 0;
  if (info->m_default_tile_info.tccp_info != nullptr && info->nbcomps > 0) {
    resolutions = info->m_default_tile_info.tccp_info[0].numresolutions;
    for (OPJ_UINT32 i = 1; i < info->nbcomps; ++i) {
      resolutions = std::min(resolutions, info->m_default_tile_info.tccp_info[i].numresolutions);
    }
  }
  opj_destroy_cstr_info(&info);
  return resolutions;
}

// OpenJPEG keeps every decoded sample as a 32-bit integer twice over (in the
// tile and in the picture it hands back), besides its code-block bookkeeping;
// a preview may not need more than this for both.
constexpr std::int64_t kPreviewDecodeBytes = 48 << 20;
// Bookkeeping allowed a full decode (the program's own pictures only).
constexpr std::int64_t kMaxBookkeepingBytes = std::int64_t{1} << 30;

std::int64_t DecodedBytes(const opj_image_t* image, unsigned r) {
  std::int64_t samples = 0;
  for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
    const opj_image_comp_t& c = image->comps[i];
    if (c.dx == 0 || c.dy == 0) return INT64_MAX;
    const std::int64_t w = CeilDivPow2(CeilDiv(image->x1, c.dx), r) - CeilDivPow2(CeilDiv(image->x0, c.dx), r);
    const std::int64_t h = CeilDivPow2(CeilDiv(image->y1, c.dy), r) - CeilDivPow2(CeilDiv(image->y0, c.dy), r);
    samples += w * h;
  }
  return samples * 2 * static_cast<std::int64_t>(sizeof(OPJ_INT32));
}

// A preview takes the largest reduction that still covers its size; a view
// the smallest that fits both its pixels and the memory a preview may take
// (the largest there is when none does: the sink averages further, or the
// memory check refuses).
unsigned ChooseReduction(opj_codec_t* codec, const opj_image_t* image, const Request& request,
                         std::int64_t budget) {
  if (!request.Bounded()) return 0;
  const OPJ_UINT32 resolutions = Resolutions(codec);
  auto viewFits = [&](unsigned r) {
    std::int64_t w = 0, h = 0;
    ReducedSize(image, r, &w, &h);
    return w * h <= request.maxPixels && DecodedBytes(image, r) <= budget;
  };
  unsigned best = 0;
  for (unsigned r = 1; r < resolutions && r < 32; ++r) {
    if (request.View()) {
      if (viewFits(best)) break;
    } else {
      std::int64_t w = 0, h = 0;
      ReducedSize(image, r, &w, &h);
      if (w < request.minWidth || h < request.minHeight) break;
    }
    best = r;
  }
  return best;
}

struct Channel {
  const OPJ_INT32* data;
  OPJ_UINT32 width, height, stepX, stepY;  // step: upsampling factor to the output grid
  std::int64_t offset, max;
  std::uint64_t scale;  // 255/max in 32.32 fixed point
};

// Checks one decoded component against the output grid before any use.
bool MakeChannel(const opj_image_comp_t& c, const opj_image_comp_t& first, OPJ_UINT32 outW, OPJ_UINT32 outH,
                 Channel* ch) {
  if (c.data == nullptr || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 16 || first.dx == 0 ||
      first.dy == 0 || c.dx % first.dx != 0 || c.dy % first.dy != 0) {
    return false;
  }
  ch->stepX = c.dx / first.dx;
  ch->stepY = c.dy / first.dy;
  // A subsampled component covers the grid once enlarged, give or take the
  // one sample lost to an odd origin.
  if (c.w > outW || c.h > outH || (std::uint64_t{c.w} + 1) * ch->stepX < outW ||
      (std::uint64_t{c.h} + 1) * ch->stepY < outH || (ch->stepX == 1 && c.w != outW) ||
      (ch->stepY == 1 && c.h != outH)) {
    return false;
  }
  ch->data = c.data;
  ch->width = c.w;
  ch->height = c.h;
  ch->max = (std::int64_t{1} << c.prec) - 1;
  ch->offset = c.sgnd != 0 ? (std::int64_t{1} << (c.prec - 1)) : 0;
  ch->scale = ((std::uint64_t{255} << 32) + static_cast<std::uint64_t>(ch->max) / 2) /
              static_cast<std::uint64_t>(ch->max);
  return true;
}

const OPJ_INT32* RowOf(const Channel& ch, OPJ_UINT32 y) {
  return ch.data + std::size_t{std::min(y / ch.stepY, ch.height - 1)} * ch.width;
}

inline std::uint8_t Sample(const Channel& ch, const OPJ_INT32* row, OPJ_UINT32 x) {
  const OPJ_INT32 raw = ch.stepX == 1 ? row[x] : row[std::min(x / ch.stepX, ch.width - 1)];
  const std::int64_t v = std::clamp<std::int64_t>(raw + ch.offset, 0, ch.max);
  return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * ch.scale + (std::uint64_t{1} << 31)) >> 32);
}

inline std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// sYCC (JP2 colour space 18) to RGB, on the 8-bit samples: a preview needs no more.
void YccToRgb(std::uint8_t* px, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, px += 4) {
    const int y = px[0], cb = px[1] - 128, cr = px[2] - 128;
    px[0] = Clamp8(y + ((91881 * cr + 32768) >> 16));
    px[1] = Clamp8(y - ((22554 * cb + 46802 * cr + 32768) >> 16));
    px[2] = Clamp8(y + ((116130 * cb + 32768) >> 16));
  }
}

// The first component sets the picture's grid; the others are enlarged to it.
// 1 component: gray; 2: gray and alpha; 3: colour; 4: colour and alpha.
std::string ToRgba(const opj_image_t* image, const Request& request, Pixels* out) {
  const OPJ_UINT32 count = image->numcomps;
  if (count < 1 || count > 4 || image->comps == nullptr) return "unsupported number of components";
  const opj_image_comp_t& first = image->comps[0];
  const OPJ_UINT32 w = first.w, h = first.h;
  Channel ch[4];
  for (OPJ_UINT32 i = 0; i < count; ++i) {
    if (!MakeChannel(image->comps[i], first, w, h, &ch[i])) return "a component does not fit the picture's grid";
  }
  RowSink sink;
  if (const char* why = sink.Start(w, h, request)) return why;
  std::vector<std::uint8_t> line;
  try {
    line.assign(std::size_t{w} * 4, 0xFF);
  } catch (...) {
    return "out of memory for a row";
  }
  const bool color = count >= 3;
  const bool alpha = count == 2 || count == 4;
  const bool sycc = color && image->color_space == OPJ_CLRSPC_SYCC;
  const OPJ_INT32* rows[4] = {};
  for (OPJ_UINT32 y = 0; y < h; ++y) {
    for (OPJ_UINT32 i = 0; i < count; ++i) rows[i] = RowOf(ch[i], y);
    std::uint8_t* px = line.data();
    for (OPJ_UINT32 x = 0; x < w; ++x, px += 4) {
      px[0] = Sample(ch[0], rows[0], x);
      px[1] = color ? Sample(ch[1], rows[1], x) : px[0];
      px[2] = color ? Sample(ch[2], rows[2], x) : px[0];
      if (alpha) px[3] = Sample(ch[count - 1], rows[count - 1], x);
    }
    if (sycc) YccToRgb(line.data(), w);
    sink.Put(y, line.data(), w);
  }
  if (!sink.Finish(out)) return "out of memory for the pixels";
  return {};
}

}  // namespace

std::string DecodeJp2(const std::uint8_t* data, std::size_t size, bool rawCodestream, Pixels* out,
                      const Request& request) {
  std::uint64_t codeBlocks = 0;
  if (std::string why = CodestreamPlausible(data, size, rawCodestream, &codeBlocks); !why.empty()) return why;
  const bool preview = request.Bounded();
  const std::int64_t bookkeeping = static_cast<std::int64_t>(std::min<std::uint64_t>(codeBlocks, 1ULL << 40) *
                                                             kBytesPerCodeBlock);
  if (bookkeeping > (preview ? kPreviewDecodeBytes : kMaxBookkeepingBytes)) {
    return "too many code-blocks for the memory a picture may take";
  }
  MemorySource source{data, size, 0};
  std::string error;  // OpenJPEG's own words, when it has any
  // Declared after `error`, so that OpenJPEG is gone before its handler's target.
  OpjSession s;
  s.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  s.codec = opj_create_decompress(rawCodestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  if (s.stream == nullptr || s.codec == nullptr) return "cannot create the OpenJPEG decoder";
  opj_stream_set_user_data(s.stream, &source, nullptr);
  opj_stream_set_user_data_length(s.stream, source.size);
  opj_stream_set_read_function(s.stream, ReadSource);
  opj_stream_set_skip_function(s.stream, SkipSource);
  opj_stream_set_seek_function(s.stream, SeekSource);
  opj_set_error_handler(s.codec, KeepError, &error);
  opj_set_warning_handler(s.codec, Quiet, nullptr);
  opj_set_info_handler(s.codec, Quiet, nullptr);
  auto failed = [&error](const char* ours) { return error.empty() ? std::string(ours) : "OpenJPEG: " + error; };

  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  // Strict: a codestream cut short is an error, not a partly grey picture.
  if (!opj_setup_decoder(s.codec, &parameters) || !opj_decoder_set_strict_mode(s.codec, OPJ_TRUE) ||
      !opj_read_header(s.stream, s.codec, &s.image)) {
    return failed("unreadable JPEG 2000 header");
  }
  if (s.image == nullptr || s.image->numcomps == 0 || s.image->comps == nullptr || s.image->comps[0].dx == 0 ||
      s.image->comps[0].dy == 0 || s.image->x1 <= s.image->x0 || s.image->y1 <= s.image->y0) {
    return "JPEG 2000 header describes no picture";
  }
  const unsigned reduction = ChooseReduction(s.codec, s.image, request, kPreviewDecodeBytes - bookkeeping);
  std::int64_t width = 0, height = 0;
  ReducedSize(s.image, reduction, &width, &height);
  if (!SizeAcceptable(width, height)) return "picture size refused";
  if (preview && bookkeeping + DecodedBytes(s.image, reduction) > kPreviewDecodeBytes) {
    return "too big to preview at the smallest resolution the file offers";
  }
  if (reduction > 0 && !opj_set_decoded_resolution_factor(s.codec, reduction)) {
    return failed("resolution reduction refused");
  }
  if (!opj_decode(s.codec, s.stream, s.image) || !opj_end_decompress(s.codec, s.stream)) {
    return failed("JPEG 2000 data could not be decoded");
  }
  if (s.image->comps[0].w != width || s.image->comps[0].h != height) return "decoded size differs from the header's";
  return ToRgba(s.image, request, out);
}

}  // namespace pictures::detail
