// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the form holds edits that are stored nowhere, decided from plain
// values: what the form shows now against what it showed when it last matched
// the database (a loaded or updated sheet) or was emptied.
#pragma once
#include <cstdint>
#include <string>

#include "store/sheet.h"

namespace ui {

// The form as the user sees it: the eleven texts as the controls give them
// (the date as displayed) and which photo it holds.
struct FormSnapshot {
  store::SheetTexts texts;
  bool hasPhoto = false;
  std::uint64_t photoRevision = 0;  // changes whenever the photo is replaced

  bool operator==(const FormSnapshot&) const = default;
};

struct FormBaseline {
  enum class Kind { Empty, Stored };
  Kind kind = Kind::Empty;
  // Stored: the form right after the sheet was loaded or written.
  // Empty: the form right after it was emptied (only its date counts).
  FormSnapshot snapshot;
};

FormBaseline EmptyBaseline(const FormSnapshot& emptied);
FormBaseline StoredBaseline(const FormSnapshot& shown);

// An emptied form counts as unchanged while every text but the date is empty,
// it has no photo, and its date is today's or the one it kept when emptied.
// A stored sheet's form counts as unchanged while texts and photo are the same.
bool HasUnsavedEdits(const FormSnapshot& now, const FormBaseline& baseline, const std::string& today);

}  // namespace ui
