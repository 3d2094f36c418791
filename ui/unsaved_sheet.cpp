// Unsaved edits of the form and their draft file; see unsaved_sheet.h.
#include "ui/unsaved_sheet.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "ui/draft_format.h"
#include "ui/form_state.h"
#include "ui/session.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_list.h"
#include "ui/sheet_form.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

constexpr int kDraftPeriodMs = 2000;
constexpr const char* kAskRestore = "Une fiche non enregistrée a été retrouvée. La restaurer ?";

FormBaseline baseline;
// What the draft on disk holds, when this run wrote it.
FormSnapshot written;
bool draftWritten = false;

FormSnapshot CurrentForm() {
  FormSnapshot form;
  for (std::size_t i = 0; i < form.texts.size(); ++i) form.texts[i] = tk::ControlText(form::SheetFields[i]);
  form.hasPhoto = !store::CurrentPhoto().empty();
  form.photoRevision = store::PhotoRevision();
  return form;
}

std::string DraftPath() { return DraftPathFor(store::DatabasePath()); }

void RemoveDraft() {
  tk::RemoveFile(DraftPath());
  draftWritten = false;
}

Draft DraftOf(const FormSnapshot& form) {
  Draft draft;
  draft.texts = form.texts;
  const bool stored = baseline.kind == FormBaseline::Kind::Stored;
  const int row = store::LastLoadedRow();
  if (stored && store::IsValidRow(row)) draft.sheetId = store::SheetIdOfRow(row);
  // A stored sheet's own photo comes back with the sheet; only a photo chosen
  // since has to travel in the draft.
  if (form.hasPhoto && (!stored || form.photoRevision != baseline.snapshot.photoRevision))
    draft.photo = store::CurrentPhoto();
  return draft;
}

int RowOfSheet(std::int64_t id) {
  const int rows = tk::ListRowCount(form::ListSheets);
  for (int row = 0; row < rows; ++row)
    if (store::SheetIdOfRow(row) == id) return row;
  return -1;
}

void Restore(Draft& draft) {
  const int row = draft.sheetId > 0 ? RowOfSheet(draft.sheetId) : -1;
  if (row >= 0) {
    // The sheet first, so that the edits count against it and an update can
    // store them where they belong.
    tk::SelectListRow(form::ListSheets, row);
    store::SetLastLoadedRow(row);
    store::DB_SelectOrvenne(row);
    baseline = StoredBaseline(CurrentForm());
  }
  for (std::size_t i = 0; i < draft.texts.size(); ++i) {
    const tk::Control control = form::SheetFields[i];
    if (control == form::FieldDate) {
      std::int64_t date = 0;
      if (tk::ParseDate(kDateMask, draft.texts[i], date)) tk::SetDate(control, date);
    } else {
      tk::SetControlText(control, draft.texts[i]);
    }
  }
  if (!draft.photo.empty()) store::RestorePhoto(std::move(draft.photo));
}

}  // namespace

std::string DraftPathFor(const std::string& databasePath) { return databasePath + ".brouillon"; }

void ResetUnsavedTracking() {
  baseline = FormBaseline{};
  written = FormSnapshot{};
  draftWritten = false;
}

void FormEmptied() {
  baseline = EmptyBaseline(CurrentForm());
  RemoveDraft();
}

void FormMatchesStoredSheet() {
  baseline = StoredBaseline(CurrentForm());
  RemoveDraft();
}

void EditsAbandoned() { RemoveDraft(); }

bool FormHasUnsavedEdits() { return HasUnsavedEdits(CurrentForm(), baseline, StartDateText()); }

void StartDraftTimer() { tk::StartTimer(form::WindowMain, form::TimerDraft, kDraftPeriodMs, DraftTimerTick); }

void DraftTimerTick() {
  const FormSnapshot now = CurrentForm();
  if (!HasUnsavedEdits(now, baseline, StartDateText())) {
    if (draftWritten) RemoveDraft();
    return;
  }
  if (draftWritten && now == written) return;
  // A failed write is tried again on the next tick; the form is untouched.
  if (tk::WriteFileAtomically(DraftPath(), EncodeDraft(DraftOf(now)))) {
    written = now;
    draftWritten = true;
  }
}

void OfferDraft() {
  const std::string path = DraftPath();
  if (tk::FileSize(path) < 0) return;
  std::vector<unsigned char> bytes;
  Draft draft;
  bool read = false;
  try {
    read = tk::ReadWholeFile(path, bytes) && DecodeDraft(bytes, draft);
  } catch (const std::bad_alloc&) {
    read = false;
  }
  if (!read) {
    tk::RemoveFile(path);
    return;
  }
  if (tk::MessageRequester("Information:", kAskRestore, tk::MessageYesNo) != tk::AnswerYes) {
    tk::RemoveFile(path);
    return;
  }
  Restore(draft);
}

}  // namespace app
