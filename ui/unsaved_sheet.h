// The form's unsaved edits: what the form is compared with, the draft file
// that keeps them through a crash, and offering that draft at the next start.
#pragma once
#include <string>

namespace app {

// The draft file that goes with a database file.
std::string DraftPathFor(const std::string& databasePath);

// Forgets everything of an earlier run in this process (start-up calls it).
void ResetUnsavedTracking();

// The form was just emptied: it compares with the empty form from now on, and
// the draft goes.
void FormEmptied();
// The form now shows what the database holds for its sheet (loaded, updated).
void FormMatchesStoredSheet();
// The user gave up the edits: the draft goes; the form is left to the caller.
void EditsAbandoned();
bool FormHasUnsavedEdits();

// Every 2 s on WindowMain: writes the draft when the form holds edits not yet
// in it, removes it when the form holds none.
void StartDraftTimer();
void DraftTimerTick();

// At start, with the database open and the list filled: a draft left by a
// run that did not end is offered back. A damaged draft is removed silently.
void OfferDraft();

}  // namespace app
