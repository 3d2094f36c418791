// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "ui/sheet_form.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

constexpr int kDraftPeriodMs = 2000;
constexpr const char* kAskRestore = "Une fiche non enregistrée a été retrouvée. La restaurer ?";

}  // namespace

FormSnapshot EditsPresenter::CurrentForm() const {
  FormSnapshot form;
  for (std::size_t i = 0; i < form.texts.size(); ++i) form.texts[i] = tk::ControlText(form::SheetFields[i]);
  form.hasPhoto = !sheets_.CurrentPhoto().empty();
  form.photoRevision = sheets_.PhotoRevision();
  return form;
}

std::string EditsPresenter::DraftPath() const { return DraftPathFor(sheets_.DatabasePath()); }

void EditsPresenter::RemoveDraft() {
  tk::RemoveFile(DraftPath());
  draftWritten_ = false;
}

Draft EditsPresenter::DraftOf(const FormSnapshot& form) const {
  Draft draft;
  draft.texts = form.texts;
  const bool stored = baseline_.kind == FormBaseline::Kind::Stored;
  const int row = sheets_.LastLoadedRow();
  if (stored && sheets_.IsValidRow(row)) draft.sheetId = sheets_.SheetIdOfRow(row);
  // A stored sheet's own photo comes back with the sheet; only a photo chosen
  // since has to travel in the draft.
  if (form.hasPhoto && (!stored || form.photoRevision != baseline_.snapshot.photoRevision))
    draft.photo = sheets_.CurrentPhoto();
  // Without a word about it, the restored sheet would bring its photo back.
  draft.photoRemoved = stored && !form.hasPhoto && baseline_.snapshot.hasPhoto;
  return draft;
}

namespace {

int RowOfSheet(const SheetPresenter& sheets, std::int64_t id) {
  const int rows = tk::ListRowCount(form::ListSheets);
  for (int row = 0; row < rows; ++row)
    if (sheets.SheetIdOfRow(row) == id) return row;
  return -1;
}

}  // namespace

void EditsPresenter::Restore(Draft& draft) {
  const int row = draft.sheetId > 0 ? RowOfSheet(sheets_, draft.sheetId) : -1;
  if (row >= 0) {
    // The sheet first, so that the edits count against it and an update can
    // store them where they belong.
    tk::SelectListRow(form::ListSheets, row);
    sheets_.SetLastLoadedRow(row);
    sheets_.DB_SelectOrvenne(row);
    baseline_ = StoredBaseline(CurrentForm());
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
  if (!draft.photo.empty()) sheets_.RestorePhoto(std::move(draft.photo));
  else if (draft.photoRemoved && row >= 0) sheets_.RemovePhoto();
}

std::string DraftPathFor(const std::string& databasePath) { return databasePath + ".brouillon"; }

void EditsPresenter::FormEmptied() {
  baseline_ = EmptyBaseline(CurrentForm());
  RemoveDraft();
}

void EditsPresenter::FormMatchesStoredSheet() {
  baseline_ = StoredBaseline(CurrentForm());
  RemoveDraft();
}

// Compared like a stored sheet: no row is loaded, so a draft of later edits
// still goes back as a new sheet.
void EditsPresenter::FormCarriedOver() {
  baseline_ = StoredBaseline(CurrentForm());
  RemoveDraft();
}

void EditsPresenter::EditsAbandoned() { RemoveDraft(); }

bool EditsPresenter::FormHasUnsavedEdits() const { return HasUnsavedEdits(CurrentForm(), baseline_, session_.StartDateText()); }

void EditsPresenter::StartDraftTimer() { tk::StartTimer(form::WindowMain, form::TimerDraft, kDraftPeriodMs, [this] { DraftTimerTick(); }); }

void EditsPresenter::DraftTimerTick() {
  const FormSnapshot now = CurrentForm();
  if (!HasUnsavedEdits(now, baseline_, session_.StartDateText())) {
    if (draftWritten_) RemoveDraft();
    return;
  }
  if (draftWritten_ && now == written_) return;
  // A failed write is tried again on the next tick; the form is untouched and
  // the draft already on disk stays as it was.
  const common::FileStatus written = WriteDraftFile(DraftPath(), DraftOf(now));
  if (!written.ok()) {
    ShowDraftFailure(DraftNotKeptText(written));
    return;
  }
  written_ = now;
  draftWritten_ = true;
  ClearDraftFailure();
}

void EditsPresenter::ShowDraftFailure(const std::string& text) {
  if (!tk::IsStatusBar(form::StatusBarMain)) return;
  const std::string shown = tk::StatusText(form::StatusBarMain, form::StatusWide);
  if (shown == text) return;
  if (shown != failureShown_) statusBefore_ = shown;
  failureShown_ = text;
  tk::SetStatusText(form::StatusBarMain, form::StatusWide, text, tk::TextLeft);
}

void EditsPresenter::ClearDraftFailure() {
  if (failureShown_.empty()) return;
  // Whatever came to the bar since stays; only our own sentence is taken back.
  if (tk::IsStatusBar(form::StatusBarMain) && tk::StatusText(form::StatusBarMain, form::StatusWide) == failureShown_)
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, statusBefore_, tk::TextLeft);
  failureShown_.clear();
  statusBefore_.clear();
}

void EditsPresenter::OfferDraft() {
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

}  // namespace ui
