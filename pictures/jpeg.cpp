// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG through libjpeg(-turbo). libjpeg reports errors by longjmp, so all
// calls into it happen in RunJpeg, which keeps only plain C data across the
// jump. EXIF orientation is deliberately ignored: the picture shows as stored.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "pictures/detail.h"
#include "pictures/jpeg_dc.h"
#include "pictures/jpeg_scans.h"
#include "pictures/sink.h"

namespace pictures::detail {
namespace {

// Bounds libjpeg's own working memory (the whole-image coefficient buffers of
// progressive files, 2 bytes a pixel and component, whatever the scale):
// past it, decoding fails instead of growing, so a small hostile file cannot
// make it claim gigabytes. A preview gets much less, which is what keeps it
// within its 64 MB. Baseline files, as most cameras write them, need no such
// buffers; a progressive one previewed at 1/8 scale (or too big for these
// buffers) is read from its DC scans alone into a store of 2 bytes a block.
constexpr long kJpegWorkMemory = 1L << 30;
constexpr long kJpegPreviewWorkMemory = 56L << 20;
// The DC store and its windows: a 24 megapixel 4:2:0 picture needs about 1 MB.
constexpr std::size_t kDcStoreMemory = 24u << 20;
// Blocks visited by all DC scans together. Huffman-coded scans cost at least a
// bit a block, but arithmetic-coded ones next to nothing, so a small file could
// otherwise ask for a long walk over a big picture, scan after scan. Cameras
// write two DC scans: 1.1 M blocks at 24 megapixels.
constexpr std::int64_t kMaxDcScanBlocks = 24'000'000;
// Every scan of a progressive file runs over the whole picture, and a scan
// can cost a few bytes: more than this many are a hostile file's way to take
// seconds. Encoders write about ten.
constexpr int kMaxScans = 100;

struct JpegFailure {
  jpeg_error_mgr base;  // first, so that cinfo->err points at the whole struct
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];  // libjpeg's text for the error that ended the decode
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* failure = reinterpret_cast<JpegFailure*>(cinfo->err);
  cinfo->err->format_message(cinfo, failure->message);
  std::longjmp(failure->jump, 1);
}

// Our own checks end the decode the same way, with their own reason.
[[noreturn]] void Refuse(j_decompress_ptr cinfo, const char* why) {
  auto* failure = reinterpret_cast<JpegFailure*>(cinfo->err);
  std::snprintf(failure->message, sizeof failure->message, "%s", why);
  std::longjmp(failure->jump, 1);
}

// Damaged entropy data only earns warnings and is shown as well as it can be,
// but data that ends (at the end of the file or at a marker) before the
// picture does means a truncated file: that is refused, and at once, before
// a huge declared picture is filled with nothing.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  const int code = cinfo->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) OnJpegError(cinfo);
}

void OnJpegOutput(j_common_ptr) {}

struct JpegJob {
  const std::uint8_t* data;
  std::size_t size;
  Request request;
  bool dcOnly;  // data holds no AC scans: decode at 1/8 scale into a DC store
  RowSink* sink;
};

// Called by libjpeg between pieces of input: the place to stop a file whose
// scans never end.
void OnProgress(j_common_ptr common) {
  auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (cinfo->input_scan_number > kMaxScans) Refuse(cinfo, "too many scans");
}

// A view takes the largest n/8 DCT scale that stays within its pixels (1/8
// when none does: the sink averages the rest).
void ChooseViewScale(j_decompress_ptr cinfo, std::int64_t maxPixels) {
  for (unsigned num = 8; num >= 1; --num) {
    cinfo->scale_num = num;
    cinfo->scale_denom = 8;
    jpeg_calc_output_dimensions(cinfo);
    if (std::int64_t{cinfo->output_width} * cinfo->output_height <= maxPixels) return;
  }
}

// Picks the smallest n/8 DCT scale that still covers the wanted size.
void ChooseScale(j_decompress_ptr cinfo, const Request& request) {
  if (request.View()) {
    ChooseViewScale(cinfo, request.maxPixels);
    return;
  }
  const int minWidth = request.minWidth, minHeight = request.minHeight;
  if (minWidth <= 0 && minHeight <= 0) return;
  const JDIMENSION wantW = minWidth > 0 ? static_cast<JDIMENSION>(minWidth) : 1;
  const JDIMENSION wantH = minHeight > 0 ? static_cast<JDIMENSION>(minHeight) : 1;
  for (unsigned num = 1; num <= 8; ++num) {
    cinfo->scale_num = num;
    cinfo->scale_denom = 8;
    jpeg_calc_output_dimensions(cinfo);
    if (cinfo->output_width >= wantW && cinfo->output_height >= wantH) break;
  }
  // A preview is resized again afterwards: speed matters more than the last
  // bit of accuracy, and both stay within what the standard allows.
  cinfo->dct_method = JDCT_IFAST;
  cinfo->do_fancy_upsampling = FALSE;
}

inline std::uint8_t Mul255(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// libjpeg leaves CMYK as it is. Files carrying an Adobe marker (Photoshop's)
// store the inks inverted, 255 meaning none.
void CmykRowToRgba(std::uint8_t* row, JDIMENSION width, bool adobeInverted) {
  for (JDIMENSION x = 0; x < width; ++x, row += 4) {
    unsigned c = row[0], m = row[1], y = row[2], k = row[3];
    if (!adobeInverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    row[0] = Mul255(c, k);
    row[1] = Mul255(m, k);
    row[2] = Mul255(y, k);
    row[3] = 0xFF;
  }
}

// The only function holding a jump target. Returns true with job->out filled.
bool RunJpeg(JpegJob* job, JpegFailure* failure) {
  jpeg_decompress_struct cinfo{};  // zeroed: a failing create must not leave garbage to destroy
  cinfo.err = jpeg_std_error(&failure->base);
  failure->base.error_exit = OnJpegError;
  failure->base.emit_message = OnJpegMessage;
  failure->base.output_message = OnJpegOutput;
  if (setjmp(failure->jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = job->request.Bounded() ? kJpegPreviewWorkMemory : kJpegWorkMemory;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&cinfo, TRUE);

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  DcOnlyStore store;
  if (job->dcOnly) {
    if (!cinfo.progressive_mode) Refuse(&cinfo, "not the progressive file it looked like");
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    // Smoothing guesses AC terms from neighbouring blocks, and reads more rows
    // at a time than the store's window needs to hold otherwise.
    cinfo.do_block_smoothing = FALSE;
    store.refuse = Refuse;
    store.limitBytes = kDcStoreMemory;
    UseDcOnlyStore(&cinfo, &store);
  } else {
    ChooseScale(&cinfo, job->request);
  }
  jpeg_calc_output_dimensions(&cinfo);
  if (!SizeAcceptable(cinfo.output_width, cinfo.output_height)) Refuse(&cinfo, "picture size refused");

  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) Refuse(&cinfo, "unexpected number of output components");
  if (const char* why = job->sink->Start(cinfo.output_width, cinfo.output_height, job->request)) {
    Refuse(&cinfo, why);
  }
  // Freed with the decompressor, also when a jump ends the decode.
  JSAMPROW row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                            cinfo.output_width * 4, 1)[0];
  while (cinfo.output_scanline < cinfo.output_height) {
    const JDIMENSION y = cinfo.output_scanline;
    // From memory libjpeg never suspends, so no rows means no progress.
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) Refuse(&cinfo, "no rows came out of the data");
    if (cmyk) CmykRowToRgba(row, cinfo.output_width, cinfo.saw_Adobe_marker != FALSE);
    job->sink->Put(y, row, cinfo.output_width);
  }
  // Not jpeg_finish_decompress: what follows the last scan (even a missing
  // EOI) does not change the picture.
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// A progressive preview is read from the DC scans alone when 1/8 scale gives
// the size wanted (all the 1x1 inverse DCT uses is the DC term) or when the
// whole-picture coefficient buffers would not fit the preview's memory (the
// toolkit then enlarges what comes out a little). A view only in the latter
// case: it is shown smaller than it could be rather than not at all.
bool FromDcScans(const JpegSurvey& survey, const Request& request) {
  if (!survey.progressive || !request.Bounded()) return false;
  const bool tooBig = survey.blocks * static_cast<std::int64_t>(sizeof(JBLOCK)) > kJpegPreviewWorkMemory;
  if (request.View()) return tooBig;
  const bool eighthIsEnough =
      (survey.width + 7) / 8 >= request.minWidth && (survey.height + 7) / 8 >= request.minHeight;
  return eighthIsEnough || tooBig;
}

}  // namespace

std::string DecodeJpeg(const std::uint8_t* data, std::size_t size, Pixels* out, const Request& request) {
  const JpegSurvey survey = SurveyJpeg(data, size, nullptr);
  if (survey.scans > kMaxScans) return "too many scans";
  const bool dcOnly = FromDcScans(survey, request);
  std::vector<std::uint8_t> dcScans;
  if (dcOnly) {
    if (survey.dcScans * survey.blocks > kMaxDcScanBlocks) return "too big to preview";
    SurveyJpeg(data, size, &dcScans);
    data = dcScans.data();
    size = dcScans.size();
  }
  RowSink sink;
  JpegJob job{data, size, request, dcOnly, &sink};
  JpegFailure failure{};
  if (!RunJpeg(&job, &failure)) return failure.message[0] != '\0' ? failure.message : "libjpeg error";
  if (!sink.Finish(out)) return "out of memory for the pixels";
  return {};
}

}  // namespace pictures::detail
