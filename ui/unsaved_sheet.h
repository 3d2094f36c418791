// SPDX-License-Identifier: GPL-3.0-or-later
// The form's unsaved edits: what the form is compared with, the draft file
// that keeps them through a crash, and offering that draft at the next start.
#pragma once
#include <string>

#include "ui/draft_format.h"
#include "ui/form_state.h"

namespace ui {

class SheetPresenter;
class Session;

// The draft file that goes with a database file.
std::string DraftPathFor(const std::string& databasePath);

// Compares the form with what it was last emptied to or loaded from; the
// sheet presenter tells which sheet is loaded and where the database is.
class EditsPresenter {
 public:
  EditsPresenter(SheetPresenter& sheets, const Session& session) : sheets_(sheets), session_(session) {}
  EditsPresenter(const EditsPresenter&) = delete;
  EditsPresenter& operator=(const EditsPresenter&) = delete;

  // The form was just emptied: it compares with the empty form from now on, and
  // the draft goes.
  void FormEmptied();
  // The form now shows what the database holds for its sheet (loaded, updated).
  void FormMatchesStoredSheet();
  // The form was just started from the one before it (same night, same
  // place): what it carried over is not new work; only changes from here are.
  void FormCarriedOver();
  // The user gave up the edits: the draft goes; the form is left to the caller.
  void EditsAbandoned();
  bool FormHasUnsavedEdits() const;

  // Every 2 s on WindowMain: writes the draft when the form holds edits not yet
  // in it, removes it when the form holds none. A draft that cannot be written
  // (a full disk) is said in the status bar until one can again.
  void StartDraftTimer();
  void DraftTimerTick();

  // At start, with the database open and the list filled: a draft left by a
  // run that did not end is offered back. A damaged draft is removed silently.
  void OfferDraft();

 private:
  FormSnapshot CurrentForm() const;
  std::string DraftPath() const;
  void RemoveDraft();
  Draft DraftOf(const FormSnapshot& form) const;
  void Restore(Draft& draft);

  SheetPresenter& sheets_;
  const Session& session_;
  FormBaseline baseline_;
  void ShowDraftFailure(const std::string& text);
  void ClearDraftFailure();

  // What the draft on disk holds, when this run wrote it.
  FormSnapshot written_;
  bool draftWritten_ = false;
  // The status bar's sentence while drafts cannot be written, and what the
  // bar said before it.
  std::string failureShown_;
  std::string statusBefore_;
};

}  // namespace ui
