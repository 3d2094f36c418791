// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved-edits decision; see form_state.h.
#include "ui/form_state.h"

namespace ui {
namespace {

// Tells whether the form has drifted from its baseline: an emptied form is judged by LooksEmpty on
// its content, a stored one by comparing its texts and photo revision with the snapshot.
bool LooksEmpty(const FormSnapshot& now, const std::string& keptDate, const std::string& today) {
  if (now.hasPhoto) return false;
  for (const store::SheetField field : store::kSheetFields) {
    const std::string& text = now.texts[store::IndexOf(field)];
    if (field == store::SheetField::Date) {
      // Emptied on the 14th and checked on the 15th, the form passes with either date; the 13th
      // counts as an edit.
      if (text != today && text != keptDate) return false;
    } else if (!text.empty()) {
      return false;
    }
  }
  return true;
}

}  // namespace

FormBaseline EmptyBaseline(const FormSnapshot& emptied) { return {FormBaseline::Kind::Empty, emptied}; }

FormBaseline StoredBaseline(const FormSnapshot& shown) { return {FormBaseline::Kind::Stored, shown}; }

bool HasUnsavedEdits(const FormSnapshot& now, const FormBaseline& baseline, const std::string& today) {
  if (baseline.kind == FormBaseline::Kind::Empty) {
    const std::string& keptDate = baseline.snapshot.texts[store::IndexOf(store::SheetField::Date)];
    return !LooksEmpty(now, keptDate, today);
  }
  // Equal revisions stand for an unchanged photo.
  return now.texts != baseline.snapshot.texts || now.photoRevision != baseline.snapshot.photoRevision;
}

}  // namespace ui
