// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the draft file: any bytes are decoded as a draft found
// at start-up. A refusal leaves the draft given untouched; what is decoded
// comes back the same when encoded and decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/draft_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  ui::Draft marker;
  marker.sheetId = -7;
  ui::Draft draft = marker;
  if (!ui::DecodeDraft(bytes, draft)) {
    if (!(draft == marker)) std::abort();
    return 0;
  }
  if (draft.sheetId < 0) std::abort();
  const std::vector<unsigned char> encoded = ui::EncodeDraft(draft);
  ui::Draft again;
  if (!ui::DecodeDraft(encoded, again) || !(again == draft)) std::abort();
  if (ui::EncodeDraft(again) != encoded) std::abort();
  return 0;
}
