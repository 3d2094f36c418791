// SPDX-License-Identifier: GPL-3.0-or-later
// The draft file: the form's unsaved sheet as bytes and back. Every text and
// the photo are length-prefixed, so any byte may appear in them; a file that
// is cut short or altered anywhere does not decode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_status.h"
#include "store/sheet.h"

namespace ui {

struct Draft {
  std::int64_t sheetId = 0;  // the stored sheet being edited, 0 for a new one
  store::SheetTexts texts;   // as the form's controls give them
  std::vector<unsigned char> photo;  // a photo chosen since; empty for none
  bool photoRemoved = false;         // the stored sheet's own photo was taken off

  bool operator==(const Draft&) const = default;
};

std::vector<unsigned char> EncodeDraft(const Draft& draft);
// False (out unchanged) unless bytes are one whole draft.
bool DecodeDraft(const std::vector<unsigned char>& bytes, Draft& out);

// Replaces the draft file at path as a whole (common/atomic_file.h): on any
// failure the draft that was there stays byte for byte.
common::FileStatus WriteDraftFile(const std::string& path, const Draft& draft);
// The status bar's sentence for a draft that could not be written, e.g.
// "Brouillon non enregistré : disque plein".
std::string DraftNotKeptText(const common::FileStatus& status);

}  // namespace ui
