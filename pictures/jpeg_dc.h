// SPDX-License-Identifier: GPL-3.0-or-later
// Coefficient storage for decoding a progressive JPEG at 1/8 scale, where each
// block's output is its DC term alone: libjpeg's whole-picture coefficient
// arrays (128 bytes a block) are replaced by one JCOEF a block plus a window of
// the few block rows libjpeg works on. Only valid when the data holds no AC
// scans (see SurveyJpeg), so that no AC coefficient is ever needed.
#pragma once
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <cstddef>

namespace pictures::detail {

struct DcArray;

struct DcOnlyStore {
  // The memory manager's own methods, for everything but the block arrays.
  void (*realize)(j_common_ptr) = nullptr;
  // Refusal; must not return (it ends the decode by longjmp).
  void (*refuse)(j_decompress_ptr, const char*) = nullptr;
  std::size_t limitBytes = 0;  // the arrays and windows together; past it the picture is refused
  DcArray* arrays = nullptr;
};

// Installs the store into cinfo's memory manager; call after jpeg_read_header
// and before jpeg_start_decompress. cinfo->client_data must point at store,
// which must outlive the decompressor's image. Memory comes from libjpeg's
// image pool, so it is freed with the decompressor, also when a jump ends it.
void UseDcOnlyStore(j_decompress_ptr cinfo, DcOnlyStore* store);

}  // namespace pictures::detail
